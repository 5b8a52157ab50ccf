#!/usr/bin/env bash
# Builds Tidewicker and runs the whole test suite twice: in a normal build
# and in a build with AddressSanitizer and UndefinedBehaviorSanitizer.  Any
# failure or sanitizer report fails the run.  The user profile reader is
# then fuzzed for 30 seconds with libFuzzer (skipped without clang); only a
# crash fails that step.  The benchmarks are run once, briefly, to show they
# work.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4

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

echo "== fuzzing the user profile reader (30 s)"
fuzz_probe=$(mktemp -d)
if command -v clang++ >/dev/null 2>&1 &&
   printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' >"$fuzz_probe/probe.cpp" &&
   clang++ -fsanitize=fuzzer "$fuzz_probe/probe.cpp" -o "$fuzz_probe/probe" 2>/dev/null; then
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTIDEWICKER_FUZZ=ON -DTIDEWICKER_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs" --target profile_fuzz >/dev/null
  mkdir -p build-fuzz/profile_corpus
  if ! ./build-fuzz/tests/profile_fuzz -max_total_time=30 -timeout=10 -artifact_prefix=build-fuzz/ \
      build-fuzz/profile_corpus tests/fuzz/profile_corpus 2>build-fuzz/profile_fuzz.log; then
    tail -n 40 build-fuzz/profile_fuzz.log
    echo "== the profile reader crashed under fuzzing; the input is saved as build-fuzz/crash-*"
    rm -rf "$fuzz_probe"
    exit 1
  fi
else
  echo "   skipped: clang with libFuzzer (clang, libclang-rt-14-dev) is not installed"
fi
rm -rf "$fuzz_probe"

if [ -x build/bench/tidewicker-bench ]; then
  echo "== benchmarks (short run)"
  ./build/bench/tidewicker-bench --benchmark_min_time=0.01 >/dev/null
fi
echo "== all tests passed"
