#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (fuzz/) with clang in a build folder of their
# own and runs each for a bounded time over a copy of its committed corpus
# (fuzz/corpus/<name>/). Any crash, leak, sanitizer report or slow input
# fails the run; the input that did it is left in <build>/fuzz-artifacts/.
#
#   scripts/run-fuzzers.sh [BUILD_DIR] [NAME...]
#
# BUILD_DIR defaults to build-fuzz; NAME (e.g. logreader) limits the run to
# those targets. FUZZ_SECONDS is the time per target (default 60).
# Exits 77 when clang's libFuzzer is not installed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-fuzz}
shift || true
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}

if ! command -v clang++ >/dev/null; then
  echo "run-fuzzers: clang++ is not installed; skipped"
  exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/err"; then
  echo "run-fuzzers: clang++ can't link libFuzzer (libclang-rt-dev missing?); skipped"
  cat "$probe/err"
  exit 77
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DLINKTALLY_FUZZ=ON -DBUILD_TESTING=OFF "${launcher[@]}" >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_all -j "$jobs"

names=("$@")
if ((${#names[@]} == 0)); then
  for source in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name#fuzz_}")
  done
fi

failed=()
for name in "${names[@]}"; do
  corpus=$build/fuzz-corpus/$name
  artifacts=$build/fuzz-artifacts/$name
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  if [[ -d $root/fuzz/corpus/$name ]]; then cp -r "$root/fuzz/corpus/$name/." "$corpus/"; fi
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  if [[ -f $root/fuzz/dict/$name.dict ]]; then options+=(-dict="$root/fuzz/dict/$name.dict"); fi
  echo "== fuzz_$name for ${seconds} s"
  if "$build/fuzz/fuzz_$name" "${options[@]}" "$corpus" >"$build/fuzz-$name.log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' "$build/fuzz-$name.log" || true
  else
    tail -n 60 "$build/fuzz-$name.log"
    echo "run-fuzzers: fuzz_$name failed; the input is in $artifacts"
    failed+=("$name")
  fi
done

if ((${#failed[@]} > 0)); then
  echo "run-fuzzers: failed: ${failed[*]}"
  exit 1
fi
echo "run-fuzzers: ${#names[@]} targets ran ${seconds} s each without a fault"
