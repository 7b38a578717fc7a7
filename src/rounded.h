// Floating point in written order: each product rounded on its own.
// Plain C++, no R headers; shared by both generators' bulk paths.
#ifndef VEMO_ROUNDED_H
#define VEMO_ROUNDED_H

#include <cstdint>

#include <vemo/common.h>

// The barrier itself, for one double, is the public header's (see there why).
inline double vemo_rounded(double v) { return vemo::detail::rounded(v); }

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__aarch64__))
#define VEMO_ROUNDED_PAIRS 1
#include <cstring>

// Two doubles at once (SSE2 or NEON, present at the default flags): the same
// barrier on a vector register, with the same results lane by lane.
typedef double vemo_f64x2 __attribute__((vector_size(16)));

inline vemo_f64x2 vemo_rounded2(vemo_f64x2 v) {
#if defined(__x86_64__)
  __asm__ volatile("" : "+x"(v));
#else
  __asm__ volatile("" : "+w"(v));
#endif
  return v;
}
#endif

// Uniform doubles u in [0, 1) turned, in place, into min + (max - min) * u:
// subtract, multiply, add, each rounded. max < min is allowed.
inline void vemo_scale_to_range(double* u, int64_t count, double min, double max) {
  const double width = max - min;
  int64_t i = 0;
#ifdef VEMO_ROUNDED_PAIRS
  const vemo_f64x2 width2 = {width, width}, min2 = {min, min};
  for (; i + 2 <= count; i += 2) {
    vemo_f64x2 v;
    std::memcpy(&v, u + i, sizeof v);
    v = min2 + vemo_rounded2(width2 * v);
    std::memcpy(u + i, &v, sizeof v);
  }
#endif
  for (; i < count; ++i) u[i] = min + vemo_rounded(width * u[i]);
}

#endif
