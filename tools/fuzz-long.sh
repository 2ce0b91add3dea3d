#!/usr/bin/env bash
# Longer fuzz runs (docs/fuzzing.md): tools/fuzz-long.sh SECONDS CORES [TARGET...]
# Each target in turn runs SECONDS on CORES worker processes that share one corpus in
# build/fuzz/long/<target>; then one line per target: the executions of all workers, the
# executions a second per worker (one core each), the coverage of the corpus left, and
# the failing inputs saved.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/fuzz-long.sh SECONDS CORES [TARGET...]}
cores=${2:?usage: tools/fuzz-long.sh SECONDS CORES [TARGET...]}
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target: one source file each, tests/fuzz/<target>_fuzz.cpp.
  for source in tests/fuzz/*_fuzz.cpp; do
    name=${source##*/}
    targets+=("${name%_fuzz.cpp}")
  done
fi
root=$PWD
for t in "${targets[@]}"; do
  work=$root/build/fuzz/long/$t
  mkdir -p "$work/corpus"
  rm -f "$work"/fuzz-*.log
  # libFuzzer writes each worker's log, fuzz-<n>.log, into the current folder.
  (cd "$work" && "$root/build/fuzz/tests/fuzz/fuzz_$t" -jobs="$cores" -workers="$cores" \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
    "$work/corpus" "$root/tests/fuzz/corpus/$t") >"$work/log" 2>&1 || true
  executions=$(cat "$work"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ s += $1 } END { print s + 0 }')
  speed=$(cat "$work"/fuzz-*.log | sed -n 's/^stat::average_exec_per_sec: *//p' |
    sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : 0 }')
  coverage=$("$root/build/fuzz/tests/fuzz/fuzz_$t" -runs=0 "$work/corpus" 2>&1 |
    sed -n 's/.*INITED cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/\1 edges, \2 features, \3 inputs/p')
  findings=$(find "$work" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' | wc -l)
  printf '%-14s %12s executions  %6s exec/s per core (median of %s)  %s  %s findings\n' \
    "$t" "$executions" "$speed" "$cores" "$coverage" "$findings"
done
