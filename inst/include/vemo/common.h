// What vemo's public headers share: the interface version and small helpers.
#ifndef VEMO_COMMON_H
#define VEMO_COMMON_H

#include <cstdint>

// The version of vemo's C++ interface. It goes up by one whenever a public
// declaration changes in a way that existing code could notice; test it at
// compile time (#if VEMO_API_VERSION >= 1) or, against the installed vemo
// package, with vemo::r::api_version() at run time (vemo/r_api.h).
#define VEMO_API_VERSION 1

namespace vemo {
namespace detail {

// The two's-complement reading of a 32-bit word, without an
// implementation-defined narrowing conversion.
inline int32_t as_signed32(uint32_t u) {
  return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u) : -static_cast<int32_t>(~u) - 1;
}

// Every deviate must be the same bits whatever the compiler flags. A product
// that feeds a sum could be fused into one multiply-add (g++ fuses by default
// in GNU mode, and -march=native gives it the instruction), rounding once
// instead of twice. Pragmas to switch contraction off are compiler-specific
// and have been lost across inlining, so each such product goes through an
// opaque barrier instead: an empty asm that claims to rewrite the register
// holding the rounded product, which the compiler cannot see through and so
// cannot fuse. Elsewhere a volatile round trip does the same (and also drops
// any excess precision of x87 arithmetic).
inline double rounded(double v) {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
  __asm__ volatile("" : "+x"(v));
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__aarch64__)
  __asm__ volatile("" : "+w"(v));
#else
  volatile double slot = v;
  v = slot;
#endif
  return v;
}

}  // namespace detail
}  // namespace vemo

#endif
