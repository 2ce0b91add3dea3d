# Sourced by the Wine scripts: the scratch prefix under build/, the loader, quiet
# output, and a virtual display when there is none.
: "${LAUNCHER_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$LAUNCHER_ROOT/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Wine's menu builder would write menu entries and MIME types for the prefix's
# programs into the user's home; it stays off, and whatever else Wine keeps per user
# (those folders, font caches) stays in build/ with the prefix.
case ";$WINEDLLOVERRIDES;" in
  *";winemenubuilder.exe=d;"*) ;;
  *) WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d" ;;
esac
export XDG_CONFIG_HOME="$LAUNCHER_ROOT/build/xdg/config"
export XDG_DATA_HOME="$LAUNCHER_ROOT/build/xdg/data"
export XDG_CACHE_HOME="$LAUNCHER_ROOT/build/xdg/cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# So do the wine server's socket folder and the sound client's, which go to the
# temporary folder.
export TMPDIR="$LAUNCHER_ROOT/build/tmp"
mkdir -p "$TMPDIR"
# Wine names files in the locale's character set: without a UTF-8 locale (a bare
# environment has none) a name such as Café.esp cannot be made. One locale on every
# machine, whatever the user's.
export LC_ALL=C.UTF-8
export WINEARCH=win64
WINE=/usr/lib/wine/wine64
# The font files wine_prepare puts into the prefix (tools/setup.sh installs them).
LAUNCHER_FACE_FILES=(/usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf
  /usr/share/wine/fonts/sserife.fon /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc /usr/share/wine/fonts/marlett.ttf)
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver

# Whether an X server has display $1: its lock file or socket here, or its socket in the
# abstract namespace, which servers under another /tmp (other worktrees' sandboxes) share
# with this one, and which clients try first.
display_taken() {
  [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ] ||
    awk -v name="@/tmp/.X11-unix/X$1" '$8 == name { found = 1 } END { exit !found }' /proc/net/unix
}

# Xvfb and the window manager on a free display number when there is no display, and
# every process of the prefix, end when the sourcing shell exits.
wine_display() {
  trap 'wine_cleanup' EXIT
  [ -n "${DISPLAY:-}" ] && return 0
  local said="$TMPDIR/xvfb-ready.$$" n i
  for n in $(seq 90 129); do
    display_taken "$n" && continue
    # The server says in this file when it takes clients; one that finds the number
    # taken after all ends instead.
    : >"$said"
    Xvfb ":$n" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$said" >/dev/null 2>&1 &
    WINE_XVFB_PID=$!
    for i in $(seq 1 600); do
      [ -s "$said" ] && break
      kill -0 "$WINE_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if [ "$(tr -dc 0-9 <"$said")" != "$n" ]; then
      kill "$WINE_XVFB_PID" 2>/dev/null || true
      wait "$WINE_XVFB_PID" 2>/dev/null || true
      WINE_XVFB_PID=
      continue
    fi
    rm -f "$said"
    export DISPLAY=":$n"
    "$LAUNCHER_ROOT/tools/window-manager.sh" >/dev/null 2>&1 &
    WINE_WM_PID=$!
    "$LAUNCHER_ROOT/tools/window-manager.sh" --ready
    return
  done
  rm -f "$said"
  echo "no free X display" >&2
  return 1
}

# The window manager and Xvfb end whatever wine_end says, and its failure is the result.
wine_cleanup() {
  local status=0 pid
  wine_end || status=$?
  for pid in "${WINE_WM_PID:-}" "${WINE_XVFB_PID:-}"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  WINE_WM_PID= WINE_XVFB_PID=
  return "$status"
}

# The ids of the prefix's Wine processes that still run (not the shells and tools that
# only carry its WINEPREFIX in their environment).
wine_processes() {
  local environ pid
  for environ in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    case "$(readlink "/proc/$pid/exe" 2>/dev/null)" in
      /usr/lib/wine/*) echo "$pid" ;;
    esac
  done
}

# Ends every process of the prefix. The server's -k ends its programs and then itself;
# a server killed outright (by a script, or by -k itself when the server has not gone
# within about ten seconds) leaves the programs it had running for good, without a
# server: the prefix's services.exe, two winedevice.exe, plugplay.exe, svchost.exe,
# rpcss.exe and explorer.exe, and whatever else ran. Those end by their ids.
# Scripts that source this run with set -e: a prefix with no server left (its -k then
# fails) is no failure.
wine_end() {
  timeout 60 "$WINESERVER" -k >/dev/null 2>&1 || true
  timeout 60 "$WINESERVER" -w >/dev/null 2>&1 || true
  local left i
  for i in $(seq 1 50); do
    left=$(wine_processes) || true
    [ -z "$left" ] && return 0
    # shellcheck disable=SC2086
    kill -KILL $left 2>/dev/null || true
    sleep 0.1
  done
  echo "wine_end: processes of $WINEPREFIX still run: $left" >&2
  return 1
}

# Makes the prefix once; its user folders become real folders inside it, so that
# nothing the launcher writes lands in $HOME and two prefixes never share one.
wine_prepare() {
  wine_display || return 1
  if [ ! -f "$WINEPREFIX/.launcher-ready" ]; then
    mkdir -p "$WINEPREFIX"
    timeout --kill-after=10 300 "$WINE" wineboot --init >/dev/null 2>&1
    timeout 120 "$WINESERVER" -w
    local profile link
    for profile in "$WINEPREFIX"/drive_c/users/*; do
      for link in "$profile"/* "$profile"/AppData/*; do
        if [ -L "$link" ]; then
          rm -f "$link"
          mkdir -p "$link"
        fi
      done
    done
    touch "$WINEPREFIX/.launcher-ready"
  fi
  # The faces the dialogs are drawn and measured in live in the prefix itself, so that
  # every machine draws them alike whatever fonts it has: Wine's own Tahoma (this Wine
  # does not look where Debian puts it), Wine's MS Sans Serif for 8-point Western text,
  # Liberation Sans where that has no glyphs, and a font with Chinese and Japanese
  # glyphs, which the names of Windows' Japanese and Chinese fonts (where Wine's dialog
  # fonts fall back) stand for. All of them come from tools/setup.sh's packages.
  # The sheet's caption buttons draw their glyphs in Marlett, Wine's own face; without
  # it they show the letters that stand for them ("r" for the close box).
  # A prefix made before a face joined the list gets the new list.
  if [ "$(cat "$WINEPREFIX/.launcher-faces" 2>/dev/null)" != "${LAUNCHER_FACE_FILES[*]}" ]; then
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" file
    mkdir -p "$fonts"
    for file in "${LAUNCHER_FACE_FILES[@]}"; do
      cp "$file" "$fonts/" || return 1
    done
    local reg="$WINEPREFIX/launcher-faces.reg"
    cat >"$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"Tahoma (TrueType)"="tahoma.ttf"
"Tahoma Bold (TrueType)"="tahomabd.ttf"
"MS Sans Serif 8,10,12,14,18,24"="sserife.fon"
"Liberation Sans (TrueType)"="LiberationSans-Regular.ttf"
"WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)"="wqy-microhei.ttc"
"Marlett (TrueType)"="marlett.ttf"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg"="Tahoma"
"MS Shell Dlg 2"="Tahoma"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"MS UI Gothic"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
REG
    "$WINE" reg import "Z:${reg//\//\\}" >/dev/null 2>&1 || return 1
    rm -f "$reg"
    timeout 120 "$WINESERVER" -w
    echo "${LAUNCHER_FACE_FILES[*]}" >"$WINEPREFIX/.launcher-faces"
  fi
}
