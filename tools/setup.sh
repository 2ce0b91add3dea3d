#!/usr/bin/env bash
# Installs what the build, the tests and the launcher's dialogs need on a Debian
# machine, only what is missing. Runs as root or through sudo; apt's output goes to
# build/setup.log and is shown only when apt fails.
#
#   tools/setup.sh          what the build and the tests need
#   tools/setup.sh --art    that, and what tools/make_art.sh needs besides
set -eu
cd "$(dirname "$0")/.."
packages=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev
  # clang and its runtime libraries for the libFuzzer build, clang-tidy for the checks.
  clang libclang-rt-14-dev clang-tidy
  g++-mingw-w64-x86-64-posix wine64 xvfb xdotool x11-utils imagemagick python3
  # The test desktop's window manager (tools/window-manager.sh).
  openbox
  # The faces the Wine prefix draws its dialogs in (tools/wine-env.sh copies them in):
  # Wine's own Tahoma and MS Sans Serif, Liberation Sans for the texts MS Sans Serif
  # has no glyphs for, and a font with Chinese and Japanese glyphs.
  fonts-wine fonts-liberation fonts-wqy-microhei)
# The art tool draws the Chinese button labels in Noto Sans CJK and the rest in DejaVu
# Sans, and reads its sizes with ImageMagick.
if [ "${1:-}" = --art ]; then
  packages+=(fonts-noto-cjk fonts-dejavu-core)
elif [ -n "${1:-}" ]; then
  echo "setup: unknown option $1 (the only one is --art)" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

say() { echo "setup: $*" >&2; }
if ! command -v apt-get >/dev/null 2>&1; then
  say "these packages are missing: ${missing[*]}"
  say "apt-get is not here: this set-up is for Debian. Install them with the system's package manager, then run the command again."
  exit 1
fi
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    say "these packages are missing: ${missing[*]}"
    say "not root and no sudo here. As root, run"
    say "  apt-get update && apt-get install ${missing[*]}"
    say "(or install sudo), then run the command again."
    exit 1
  fi
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
fi

mkdir -p build
log=build/setup.log
: >"$log"
# Another apt may hold the lock for a while (an unattended upgrade, another set-up).
apt_get() {
  local attempt
  for attempt in $(seq 1 60); do
    if "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=60 -q -y "$@" >>"$log" 2>&1; then
      return 0
    fi
    tail -n 5 "$log" | grep -qi "lock" || break
    [ "$attempt" -eq 1 ] && say "apt is busy elsewhere; waiting for it"
    sleep 10
  done
  say "apt-get $1 failed; the end of $log:"
  tail -n 20 "$log" >&2
  exit 1
}

say "installing ${missing[*]}"
apt_get update
apt_get install "${missing[@]}"
say "installed"
