#!/usr/bin/env bash
# Screenshots of the panel, the Options dialog, both pages of the advanced sheet and the
# first start's messages in every language, into build/gallery/ (with index.md), on a
# virtual display of its own. Builds the Windows side first.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j 8
rm -rf build/gallery
# Without DISPLAY the harness starts its own virtual screen.
env -u DISPLAY python3 tests/e2e/gallery.py build/windows build/gallery
