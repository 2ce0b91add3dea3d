#!/usr/bin/env bash
# tools/wine-env.sh's clean-up: wine_end ends this prefix's processes and no other's,
# a prefix with nothing running is no failure under set -e, and wine_cleanup ends the
# window manager and Xvfb whatever wine_end returns. Scratch prefixes of its own: no
# Wine program runs, only servers.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/wine-env-test.XXXXXX")
started=()
finish() {
  local pid
  for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap finish EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# A function of wine-env.sh in a shell of its own, as the scripts run it.
in_prefix() {
  WINEPREFIX_OVERRIDE="$1" bash -c "set -eu; source '$root/tools/wine-env.sh'; $2"
}

# This prefix, and another whose path begins with this one's.
mine="$scratch/prefix" other="$scratch/prefix-other"
mkdir -p "$mine" "$other"
# Started as the scripts start Wine: its socket goes where wine-env.sh puts the others.
in_prefix "$other" 'exec "$WINESERVER" -f -p' &
started+=("$!")
disown "$!"
other_server=""
for _ in $(seq 1 100); do
  other_server=$(in_prefix "$other" wine_processes)
  [ -n "$other_server" ] && break
  sleep 0.1
done
started+=($other_server)
case "$(readlink "/proc/$other_server/exe" 2>/dev/null)" in
  */wineserver*) ;;
  *) fail "wine_processes of the other prefix: '$other_server', not its one server" ;;
esac
[ -z "$(in_prefix "$mine" wine_processes)" ] ||
  fail "wine_processes of this prefix lists the other's: $(in_prefix "$mine" wine_processes)"

in_prefix "$mine" wine_end || fail "wine_end of a prefix with nothing running exited with $?"
kill -0 "$other_server" 2>/dev/null || fail "wine_end of $mine ended the server of $other"
in_prefix "$other" wine_end || fail "wine_end of the other prefix exited with $?"
kill -0 "$other_server" 2>/dev/null && fail "wine_end of $other left its server running"

# The window manager and Xvfb (stand-ins here) end even when wine_end fails, and the
# failure is reported.
in_prefix "$mine" "wine_end() { return 1; }
  sleep 600 & WINE_WM_PID=\$!
  sleep 600 & WINE_XVFB_PID=\$!
  echo \$WINE_WM_PID \$WINE_XVFB_PID >'$scratch/pids'
  wine_cleanup"
status=$?
read -r -a standins <"$scratch/pids"
started+=("${standins[@]}")
[ "$status" -ne 0 ] || fail "wine_cleanup hid wine_end's failure"
for pid in "${standins[@]}"; do
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "wine_cleanup left process $pid running after wine_end failed"
done

[ "$failures" -eq 0 ] && echo "wine-env clean-up: every check held"
[ "$failures" -eq 0 ]
