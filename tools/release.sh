#!/usr/bin/env bash
# The launcher as it ships: build/release/Quorvex4Launcher.exe, stripped, its debug
# information in Quorvex4Launcher.exe.debug beside it, and SHA256SUMS of the two. Built
# afresh every time; any clone of the same commit, in any folder, with Debian's
# toolchain of the same release, makes the same bytes (.ci/run builds it twice and
# compares), and they are the bytes of build/windows/Quorvex4Launcher.exe, which the
# end-to-end cases run.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
out=build/release
rm -rf "$out"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
(cd "$out" && sha256sum Quorvex4Launcher.exe Quorvex4Launcher.exe.debug >SHA256SUMS)
commit=$(git rev-parse --short HEAD 2>/dev/null || echo "no commit")
git diff --quiet HEAD 2>/dev/null || commit="$commit with changes not committed"
echo "release of $commit in $out:"
cat "$out/SHA256SUMS"
python3 tools/resource_sizes.py "$out/Quorvex4Launcher.exe"
