#!/usr/bin/env bash
# The launcher's everyday start against a program that only shows one 835 x 400 window,
# under Wine: medians of alternating starts and their ratio. After the windows build.
# Options go to tests/bench/measure_startup.py (--runs N, --direct3d double|wine).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 "$root/tests/bench/measure_startup.py" "$root/build/windows" "$@"
