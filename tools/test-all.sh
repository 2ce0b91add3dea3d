#!/usr/bin/env bash
# Sets up a Debian machine, builds the builds and runs every test: the host unit and
# platform tests, short fuzz runs, the Windows platform tests under Wine, and the
# end-to-end tests.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
cmake --preset host >/dev/null
cmake --build --preset host -j "$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
status=0
ctest --preset host -j "$jobs" || status=1
# Each fuzz target a few seconds from its seed corpus (docs/fuzzing.md).
ctest --preset fuzz -j "$jobs" || status=1
# The Windows tests share one Wine prefix and display: one at a time.
source tools/wine-env.sh
wine_display
ctest --preset windows || status=1
wine_cleanup
exit $status
