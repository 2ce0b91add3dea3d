#!/usr/bin/env bash
# Sets up the machine, builds the launcher, installs the demo game into the scratch
# Wine prefix, registers it, and starts the launcher from there. With a display it says
# so and ends when the launcher does. Without one it runs on a virtual one, waits for
# the panel, saves a screenshot to build/screenshots/demo.png and ends; it fails when no
# panel shows.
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
  echo "run-demo: the launcher runs on $DISPLAY; this waits until it is closed (Exit)"
  # The prefix's processes end with this script (wine_display's trap), after the launcher.
  "$WINE" Quorvex4Launcher.exe "$@"
  exit
fi
"$WINE" Quorvex4Launcher.exe "$@" &
launcher=$!
shown=no
for _ in $(seq 1 300); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Quorvex 4": ("quorvex4launcher.exe"'; then
    shown=yes
    break
  fi
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.2
done
mkdir -p "$LAUNCHER_ROOT/build/screenshots"
shot="$LAUNCHER_ROOT/build/screenshots/demo.png" next="$LAUNCHER_ROOT/build/screenshots/demo-next.png"
import -window root "$shot"
# The buttons paint after the panel appears: the screenshot is taken again until two in
# a row are alike.
if [ "$shown" = yes ]; then
  for _ in $(seq 1 50); do
    sleep 0.2
    import -window root "$next"
    cmp -s <(convert "$shot" rgb:-) <(convert "$next" rgb:-) && break
    mv "$next" "$shot"
  done
  rm -f "$next"
fi
echo "screenshot: build/screenshots/demo.png"
kill "$launcher" 2>/dev/null || true
wait "$launcher" 2>/dev/null || true
if [ "$shown" != yes ]; then
  echo "run-demo: the launcher showed no panel (see the screenshot)" >&2
  exit 1
fi
