#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's scratch prefix (used by CTest as
# the cross-compiling emulator). Exit code is the program's; a hung program is ended.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
wine_prepare || exit 1
timeout --kill-after=10 "${WINE_RUN_TIMEOUT:-240}" "$WINE" "$@"
