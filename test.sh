#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds Tidewicker and runs the whole test suite twice: in a normal build
# and in a build with AddressSanitizer and UndefinedBehaviorSanitizer.  Any
# failure or sanitizer report fails the run.  The tests of many threads at
# once (label "threads") run a third time, under ThreadSanitizer, where any
# data race fails the run.  The user profile reader is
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

echo "== ThreadSanitizer build (the tests labelled threads)"
# ThreadSanitizer puts its shadow memory at fixed addresses, which a kernel
# with more than 28 bits of mmap randomisation may already have handed out
# ("unexpected memory mapping"): everything that runs a program of this
# build, the build itself included (it lists the tests), runs without
# address randomisation where the kernel allows it.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then no_aslr=(setarch "$(uname -m)" -R); fi
tsan_probe=$(mktemp -d)
printf '#include <thread>\nint main() { std::thread([] {}).join(); }\n' >"$tsan_probe/probe.cpp"
if "${CXX:-c++}" -fsanitize=thread "$tsan_probe/probe.cpp" -o "$tsan_probe/probe" 2>/dev/null &&
   "${no_aslr[@]}" "$tsan_probe/probe" 2>/dev/null; then
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan_suppressions.txt
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWICKER_TSAN=ON -DTIDEWICKER_BENCH=OFF >/dev/null
  "${no_aslr[@]}" cmake --build build-tsan -j"$jobs" --target tsan_tests >/dev/null
  (cd build-tsan && "${no_aslr[@]}" ctest --output-on-failure -j"$jobs" --timeout 300 -L threads)
else
  echo "   skipped: a ThreadSanitizer program does not build or run here (no libtsan, or mmap randomisation above 28 bits with setarch -R refused)"
fi
rm -rf "$tsan_probe"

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
