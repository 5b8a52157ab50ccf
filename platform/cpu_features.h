// SPDX-License-Identifier: GPL-2.0-or-later
// What the processor offers beyond plain x86-64, for the computations that
// carry a build of their own for it.  Header only: the pure libraries use it
// without linking the platform layer.
#pragma once

namespace tw::platform {

// Whether the processor running the program executes AVX2 instructions
// (asked once; false off x86).
inline bool processor_has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

}  // namespace tw::platform
