#!/usr/bin/env bash
# Screenshots of the panel, the Options dialog, both pages of the advanced sheet and the
# first start's messages, into build/gallery/ (with index.md), in the languages named
# (the names of resources/languages.def's rows: english, latam, schinese, ...; none
# names every one). Reduced copies replace those in docs/gallery/, and docs/gallery.md
# is written afresh from the copies there. On the display there is, or on a virtual one
# of its own. Builds the Windows side first.
#
#   tools/gallery.sh                 every language
#   tools/gallery.sh polish russian  those two
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j 8
rm -rf build/gallery
python3 tests/e2e/gallery.py --docs docs build/windows build/gallery "$@"
