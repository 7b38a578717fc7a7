// What vemo's public headers share: the interface version and small helpers.
#ifndef VEMO_COMMON_H
#define VEMO_COMMON_H

#include <cmath>
#include <cstddef>
#include <cstdint>

// The version of vemo's C++ interface. It goes up by one whenever a public
// declaration changes in a way that existing code could notice; test it at
// compile time (#if VEMO_API_VERSION >= 2) or, against the installed vemo
// package, with vemo::r::api_version() at run time (vemo/r_api.h).
#define VEMO_API_VERSION 2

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
// (Also for a GCC/clang vector of doubles that fits a register, rounding each
// lane.)
template <class Value>
inline Value rounded(Value v) {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
  __asm__ volatile("" : "+x"(v));
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__aarch64__)
  __asm__ volatile("" : "+w"(v));
#else
  volatile Value slot = v;
  v = slot;
#endif
  return v;
}

// The smallest 2^k - 1 that is at least x: every bit below x's highest set
// bit set too. The mask of every masked-rejection draw.
inline uint64_t all_ones_at_least(uint64_t x) {
  x |= x >> 1;
  x |= x >> 2;
  x |= x >> 4;
  x |= x >> 8;
  x |= x >> 16;
  x |= x >> 32;
  return x;
}

// Masked rejection on 0..r: a word under the smallest all-ones mask covering
// r, drawn again until it is at most r; word32() while r fits in 32 bits,
// else word64(). r = 0 gives 0 without drawing. The generators differ only
// in where the words come from.
template <class Word32, class Word64>
inline uint64_t masked_rejection(uint64_t r, Word32 word32, Word64 word64) {
  if (r == 0) return 0;
  const uint64_t mask = all_ones_at_least(r);
  uint64_t v;
  if (r <= 0xFFFFFFFFu) {
    do {
      v = word32() & mask;
    } while (v > r);
  } else {
    do {
      v = word64() & mask;
    } while (v > r);
  }
  return v;
}

// n bytes from consecutive 32-bit outputs e(), each laid out least
// significant byte first. For the last n mod 4 bytes one more output is
// drawn and its low bytes taken, or its top bytes when TopOfLast: the one
// point where the draws that make bytes differ.
template <bool TopOfLast, class Engine>
inline void bytes_from_words(Engine& e, uint8_t* out, size_t n) {
  size_t i = 0;
  for (; n - i >= 4; i += 4) {
    const uint32_t w = static_cast<uint32_t>(e());
    out[i] = static_cast<uint8_t>(w);
    out[i + 1] = static_cast<uint8_t>(w >> 8);
    out[i + 2] = static_cast<uint8_t>(w >> 16);
    out[i + 3] = static_cast<uint8_t>(w >> 24);
  }
  if (i == n) return;
  const size_t rest = n - i;
  uint32_t w = static_cast<uint32_t>(e());
  if (TopOfLast) w >>= 32 - 8 * rest;
  for (size_t j = 0; j < rest; ++j) out[i + j] = static_cast<uint8_t>(w >> (8 * j));
}

}  // namespace detail

// A uniform double u in [0, 1) moved to the range from min to max:
// min + (max - min) * u, subtract, multiply, add, each rounded on its own.
// max < min is allowed. Both generators' uniform() draws use it.
inline double uniform_from(double u, double min, double max) {
  return min + detail::rounded((max - min) * u);
}

// A uniform double u in [0, 1) turned into an exponential deviate:
// -log(1 - u) / rate, rate > 0. No product feeds a sum here, and the
// division stays a division (multiplying by 1 / rate would round
// differently).
inline double exponential_from(double u, double rate) { return -std::log(1.0 - u) / rate; }

}  // namespace vemo

#endif
