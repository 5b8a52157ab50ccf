#!/usr/bin/env bash
# Builds Tidewicker and runs the whole test suite twice: in a normal build
# and in a build with AddressSanitizer and UndefinedBehaviorSanitizer.  Any
# failure or sanitizer report fails the run.  The benchmarks are run once,
# briefly, to show they work.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
jobs=$(nproc)

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" >/dev/null
(cd build && ctest --output-on-failure -j"$jobs" --timeout 300)

echo "== sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTIDEWICKER_SANITIZE=ON -DTIDEWICKER_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs" >/dev/null
(cd build-sanitize && ctest --output-on-failure -j"$jobs" --timeout 600)

if [ -x build/bench/tidewicker-bench ]; then
  echo "== benchmarks (short run)"
  ./build/bench/tidewicker-bench --benchmark_min_time=0.01 >/dev/null
fi
echo "== all tests passed"
