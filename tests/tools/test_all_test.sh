#!/usr/bin/env bash
# tools/test-all.sh's last lines speak for every suite: a copy of the command in a
# scratch tree, with stand-ins for the set-up, CMake and CTest (each suite's CTest says
# what it would, writes its JUnit file and ends as CTest does), a display given so that
# no Xvfb starts, and a prefix of its own.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/test-all-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree/tools" "$scratch/bin"
cp "$root/tools/test-all.sh" "$root/tools/wine-env.sh" "$scratch/tree/tools/"
cp "$root/tools/test_summary.py" "$scratch/tree/tools/" 2>/dev/null
printf '#!/bin/sh\nexit 0\n' >"$scratch/tree/tools/setup.sh"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/cmake"
# SUITES="host:PASSED:FAILED:SKIPPED ..." says what each suite's CTest finds.
cat >"$scratch/bin/ctest" <<'STUB'
#!/usr/bin/env bash
preset="" junit=""
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) preset=$2; shift ;;
    --output-junit) junit=$2; shift ;;
  esac
  shift
done
for suite in $SUITES; do
  IFS=: read -r name passed failed skipped <<<"$suite"
  [ "$name" = "$preset" ] || continue
  total=$((passed + failed + skipped))
  if [ -n "$junit" ]; then
    {
      echo "<testsuite tests=\"$total\" failures=\"$failed\" skipped=\"$skipped\">"
      for i in $(seq 1 "$passed"); do echo "<testcase name=\"${name}_pass$i\" status=\"run\"/>"; done
      for i in $(seq 1 "$failed"); do
        echo "<testcase name=\"${name}_fail$i\" status=\"fail\"><failure message=\"Failed\"/></testcase>"
      done
      for i in $(seq 1 "$skipped"); do
        echo "<testcase name=\"${name}_skip$i\" status=\"notrun\"><skipped message=\"skipped\"/></testcase>"
      done
      echo "</testsuite>"
    } >"$junit"
  fi
  echo "$(( (passed + skipped) * 100 / total ))% tests passed, $failed tests failed out of $total"
  [ "$failed" -eq 0 ] && exit 0 || exit 8
done
exit 0
STUB
chmod +x "$scratch/bin/cmake" "$scratch/bin/ctest" "$scratch/tree/tools/setup.sh"

failures=0
# run SUITES EXPECTED_STATUS EXPECTED_LAST_LINE EXPECTED_SUITE_LINES...
run() {
  local suites=$1 status=$2 last=$3 output got
  shift 3
  output=$(cd "$scratch" && SUITES="$suites" PATH="$scratch/bin:$PATH" DISPLAY=:0 \
    WINEPREFIX_OVERRIDE="$scratch/prefix" bash tree/tools/test-all.sh 2>&1)
  got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAILED: with $suites the command ended with $got, not $status"
    failures=$((failures + 1))
  fi
  if [ "$(printf '%s\n' "$output" | tail -n 1)" != "$last" ]; then
    echo "FAILED: with $suites the last line is '$(printf '%s\n' "$output" | tail -n 1)', not '$last'"
    failures=$((failures + 1))
  fi
  local line
  for line in "$@"; do
    if ! printf '%s\n' "$output" | grep -qxF "$line"; then
      echo "FAILED: with $suites no line '$line' in:"
      printf '%s\n' "$output" | tail -n 6
      failures=$((failures + 1))
    fi
  done
}
# A host failure, then a clean Windows suite: the end still says so.
run "host:6:1:0 fuzz:3:0:0 windows:4:0:1" 1 "all 3 suites: 13 passed, 1 failed, 1 skipped" \
  "host: 6 passed, 1 failed (host_fail1)" "fuzz: 3 passed, 0 failed" \
  "windows: 4 passed, 0 failed, 1 skipped"
run "host:7:0:0 fuzz:3:0:0 windows:5:0:0" 0 "all 3 suites: 15 passed, 0 failed"
# A suite that writes no results (its CTest broke off) counts as failed.
run "host:7:0:0 fuzz:3:0:0" 1 "all 3 suites: 10 passed, 0 failed; no results from windows" \
  "windows: no results (its tests did not finish)"

[ "$failures" -eq 0 ] && echo "test command's summary: every check held"
[ "$failures" -eq 0 ]
