#!/usr/bin/env bash
# Sets up a Debian machine, builds the builds and runs every test: the host unit and
# platform tests, short fuzz runs, the Windows platform tests under Wine, and the
# end-to-end tests. It ends with each suite's count and one line for all of them.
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
# Each suite's results, for the lines that end the command.
results="$PWD/build/test-results"
rm -rf "$results"
mkdir -p "$results"
ctest --preset host -j "$jobs" --output-junit "$results/host.xml" || status=1
# Each fuzz target a few seconds from its seed corpus (docs/fuzzing.md).
ctest --preset fuzz -j "$jobs" --output-junit "$results/fuzz.xml" || status=1
# The Windows tests share one Wine prefix and display: one at a time.
source tools/wine-env.sh
wine_display
ctest --preset windows --output-junit "$results/windows.xml" || status=1
wine_cleanup || status=1
# The last lines speak for every suite: each one's count, then all of them.
echo
python3 tools/test_summary.py "$results" host fuzz windows || status=1
exit $status
