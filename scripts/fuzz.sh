#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: runs each fuzz target (all by default) for SECONDS
# (default 60) on its corpus and prints per target the executions, the coverage reached
# and the crashes found. New inputs go to build/fuzz/work/<target>, crashing inputs to
# build/fuzz/crashes/<target>/; the seed corpora in fuzz/corpus stay as they are.
# fuzz.sh --replay: runs every target once over each input of its corpus (what ./test does).
# fuzz.sh --seeds: writes the seed corpora anew from the seed maker (over the old seeds).
# Needs clang++ with libFuzzer (Debian: clang, libclang-rt-14-dev); without it this fails.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build/fuzz

fail() { echo "fuzz: $*" >&2; exit 1; }

command -v clang++ >/dev/null || fail "clang++ is missing: the fuzz targets cannot be built (install clang)"
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>"$probe/err" ||
  fail "clang++ cannot link libFuzzer (install libclang-rt-14-dev): $(head -3 "$probe/err")"

if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$src" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALTO_FUZZ=ON -DKALTO_WITH_GUI=OFF -DKALTO_WITH_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target kalto_fuzz -j"$(nproc)" >"$probe/build.log" 2>&1 ||
  { tail -40 "$probe/build.log"; fail "the fuzz targets do not build"; }
mapfile -t all <"$build/fuzz_targets.txt"

# The dictionary of a target, where its format has magic numbers or codes.
dictionary() {
  case $1 in
    data_file_* | open_bt_file | open_hkd_file | ascii_export) echo "$src/fuzz/dict/data_files.dict" ;;
    *) [ -f "$src/fuzz/dict/$1.dict" ] && echo "$src/fuzz/dict/$1.dict" ;;
  esac
  return 0
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

case ${1:-} in
--seeds)
  cmake --build "$build" --target make_seeds -j"$(nproc)" >"$probe/build.log" 2>&1 ||
    { tail -40 "$probe/build.log"; fail "the seed maker does not build"; }
  "$build/fuzz/make_seeds" "$src/fuzz/corpus"
  echo "seed corpora written to fuzz/corpus (inputs kept there from found faults stay)"
  exit 0
  ;;
--replay)
  passed=0 failed=0
  for t in "${all[@]}"; do
    mapfile -t inputs < <(find "$src/fuzz/corpus/$t" -type f | sort)
    [ ${#inputs[@]} -gt 0 ] || fail "no corpus for $t"
    if "$build/fuzz/fuzz_$t" "${inputs[@]}" >"$probe/$t.log" 2>&1; then
      echo "fuzz corpus $t: ${#inputs[@]} inputs replayed"
      passed=$((passed + 1))
    else
      grep -E "ERROR|runtime error|Running:" "$probe/$t.log" | tail -20
      echo "fuzz corpus $t: FAILED"
      failed=$((failed + 1))
    fi
  done
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
  ;;
esac

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
printf '%-16s %12s %8s %8s\n' target executions cov: crashes
total_crashes=0
for t in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$t" ] || fail "no fuzz target $t"
  work=$build/work/$t crashes=$build/crashes/$t
  mkdir -p "$work" "$crashes"
  options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -artifact_prefix="$crashes/")
  dict=$(dictionary "$t")
  [ -z "$dict" ] || options+=(-dict="$dict")
  log=$build/work/$t.log
  "$build/fuzz/fuzz_$t" "${options[@]}" "$work" "$src/fuzz/corpus/$t" >"$log" 2>&1 || true
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "$crashes" -type f | wc -l)
  total_crashes=$((total_crashes + found))
  printf '%-16s %12s %8s %8s\n' "$t" "${executions:-?}" "${cov:-?}" "$found"
done
[ "$total_crashes" -eq 0 ] || fail "$total_crashes crashing inputs in $build/crashes"
