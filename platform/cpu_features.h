// SPDX-License-Identifier: GPL-2.0-or-later
// What the processor offers beyond plain x86-64, for the computations that
// carry a build of their own for it.  Header only: the pure libraries use it
// without linking the platform layer.
//
// Asked with CPUID and XGETBV when first needed, not through the compiler's
// __builtin_cpu_supports: that links the C runtime's processor detection,
// which runs at the start of every program, and CPUID is slow under a
// hypervisor (some microseconds each, a dozen of them), a cost every start
// would pay for features most runs never ask about.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstdint>

namespace tw::platform {

namespace cpu_detail {

struct Features {
  bool avx2 = false;
  bool avx512 = false;  // the foundation and the doubleword and quadword instructions
};

#if defined(__x86_64__) || defined(__i386__)
inline std::uint64_t enabled_register_state() {
  std::uint32_t low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

// A feature counts only where the system also saves its registers.
inline Features detect() {
  Features f;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
  const bool osxsave = (c & bit_OSXSAVE) != 0, avx = (c & bit_AVX) != 0;
  if (!osxsave || !avx || __get_cpuid_max(0, nullptr) < 7) return f;
  const std::uint64_t state = enabled_register_state();
  constexpr std::uint64_t SSE_AVX_STATE = 0x6;   // XMM and YMM
  constexpr std::uint64_t AVX512_STATE = 0xE0;   // opmask, upper ZMM halves, ZMM16-31
  if ((state & SSE_AVX_STATE) != SSE_AVX_STATE) return f;
  __cpuid_count(7, 0, a, b, c, d);
  f.avx2 = (b & bit_AVX2) != 0;
  f.avx512 = (state & AVX512_STATE) == AVX512_STATE && (b & bit_AVX512F) != 0 && (b & bit_AVX512DQ) != 0;
  return f;
}
#else
inline Features detect() { return {}; }
#endif

inline const Features& features() {
  static const Features f = detect();
  return f;
}

}  // namespace cpu_detail

// Whether the processor running the program executes AVX2 instructions
// (asked once; false off x86).
inline bool processor_has_avx2() { return cpu_detail::features().avx2; }

// Whether it executes the AVX-512 foundation and its doubleword and
// quadword instructions (asked once; false off x86).
inline bool processor_has_avx512() { return cpu_detail::features().avx512; }

}  // namespace tw::platform
