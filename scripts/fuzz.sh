#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz) and runs each from its seed corpus in
# fuzz/corpus/, with ASan and UBSan:
#   scripts/fuzz.sh 10000000   that many executions of each target, spread over the cores
#   scripts/fuzz.sh 30s        thirty seconds of each target in one process (the CI run)
#   scripts/fuzz.sh 30s prep   only the targets named (here prep_fuzzer)
# KESTROVA_FUZZ_WORKERS=N runs N workers instead of one a core.
# Prints the executions of each target; any finding fails the run and leaves its input in
# build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-10000000}
[[ $budget =~ ^[0-9]+s?$ ]] || { echo "usage: scripts/fuzz.sh RUNS | SECONDSs [TARGET...]" >&2; exit 2; }
targets=("${@:2}")
[[ ${#targets[@]} -gt 0 ]] || targets=(subtitle_loader command_line prep text_decoding)
bash scripts/install-deps.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTROVA_FUZZ=ON -DKESTROVA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

# Sums the executions that libFuzzer reports at the end of each log ("Done N runs in T s").
count_runs() {
  awk '/^Done [0-9]+ runs/ {sum += $2} END {print sum + 0}' "$@"
}

# Runs the target NAME_fuzzer from the seeds in fuzz/corpus/NAME.
fuzz() {
  local target=$1_fuzzer
  local binary=$PWD/$build/fuzz/$target seeds=$PWD/fuzz/corpus/$1
  local work=$PWD/$build/work/$target findings=$PWD/$build/findings
  rm -rf "$work" && mkdir -p "$work/corpus" "$findings"
  # New inputs go to the work corpus; the seed corpus is only read.
  local options=(-timeout=10 -artifact_prefix="$findings/$target-" "$work/corpus" "$seeds")
  local status=0
  if [[ $budget == *s ]]; then
    "$binary" -max_total_time="${budget%s}" "${options[@]}" >"$work/fuzz-0.log" 2>&1 || status=$?
  else
    local workers
    workers=${KESTROVA_FUZZ_WORKERS:-$(nproc)}
    (cd "$work" && "$binary" -jobs="$workers" -workers="$workers" \
      -runs=$(((budget + workers - 1) / workers)) "${options[@]}" >/dev/null 2>&1) || status=$?
  fi
  if [[ $status -ne 0 ]] || grep -qE '^==[0-9]+==ERROR|runtime error|broke its promise' "$work"/fuzz-*.log; then
    tail -n 40 "$work"/fuzz-*.log >&2
    echo "$target: FAILED; a failing input is kept in $findings/" >&2
    return 1
  fi
  echo "$target: $(count_runs "$work"/fuzz-*.log) executions, no finding"
}

for target in "${targets[@]}"; do
  fuzz "$target"
done
