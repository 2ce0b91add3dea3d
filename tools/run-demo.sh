#!/usr/bin/env bash
# Sets up the machine, builds the launcher, installs the demo game into the scratch
# Wine prefix, registers it, and starts the launcher from there. Without a display it
# runs on a virtual one, saves a screenshot to build/screenshots/demo.png and ends.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
had_display=${DISPLAY:-}
source tools/wine-env.sh
wine_prepare
install="$WINEPREFIX/drive_c/Games/Quorvex4"
rm -rf "$install"
mkdir -p "$install"
cp -r demo/. "$install/"
rm -f "$install/README.md"
cp build/windows/Quorvex4Launcher.exe build/windows/tests/doubles/Quorvex4.exe "$install/"
"$WINE" reg add 'HKLM\Software\Wow6432Node\Veldmoor Softworks\Quorvex4' /v 'Installed Path' \
  /t REG_SZ /d 'C:\Games\Quorvex4\' /f >/dev/null
cd "$install"
if [ -n "$had_display" ]; then
  exec "$WINE" Quorvex4Launcher.exe "$@"
fi
"$WINE" Quorvex4Launcher.exe "$@" &
launcher=$!
sleep "${DEMO_SECONDS:-8}"
mkdir -p "$LAUNCHER_ROOT/build/screenshots"
import -window root "$LAUNCHER_ROOT/build/screenshots/demo.png"
echo "screenshot: build/screenshots/demo.png"
kill "$launcher" 2>/dev/null || true
wait "$launcher" 2>/dev/null || true
