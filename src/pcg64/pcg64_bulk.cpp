// Bulk PCG64 draws. One step depends on the last through a 128-bit
// multiply-add, so a plain loop waits on the multiplier for every output.
// Here several copies of the generator run side by side: copy j holds the
// state of output i + j and jumps L steps at once (state * A^L + c_L, the L
// single steps composed into one affine map), which yields the same sequence
// with independent multiplies. On x86-64 processors with AVX-512 (checked at
// run time) sixteen copies run in two vectors of eight; elsewhere four run in
// general-purpose registers.
#include <cstring>

#include "pcg64/pcg64_core.h"

#if defined(VEMO_PCG64_HAS_INT128) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VEMO_PCG64_AVX512 1
#include <immintrin.h>
#endif

namespace {

struct U128 {
  uint64_t hi;
  uint64_t lo;
};

// x * m + c (mod 2^128), on the same two paths as pcg64_step.
inline U128 mul_add(U128 x, U128 m, U128 c) {
#ifdef VEMO_PCG64_HAS_INT128
  __extension__ typedef unsigned __int128 u128;
  u128 r = ((static_cast<u128>(x.hi) << 64) | x.lo) * ((static_cast<u128>(m.hi) << 64) | m.lo) +
           ((static_cast<u128>(c.hi) << 64) | c.lo);
  return {static_cast<uint64_t>(r >> 64), static_cast<uint64_t>(r)};
#else
  uint64_t lo = x.lo * m.lo;
  uint64_t hi = pcg64_mulhi_portable(x.lo, m.lo) + x.hi * m.lo + x.lo * m.hi + c.hi;
  uint64_t new_lo = lo + c.lo;
  hi += new_lo < lo;
  return {hi, new_lo};
#endif
}

const U128 MULT{PCG64_MULT_HI, PCG64_MULT_LO};

// L steps as one affine map: state * jump.mult + jump.inc.
struct Jump {
  U128 mult;
  U128 inc;
};

Jump jump_of(U128 inc, int steps) {
  Jump j{MULT, inc};
  for (int k = 1; k < steps; ++k) {
    j.mult = mul_add(j.mult, MULT, {0, 0});
    j.inc = mul_add(j.inc, MULT, inc);
  }
  return j;
}

// What the bulk draws write for output i.
enum Kind { NEXT64, DOUBLES, HALVES };

// x >> 11 < 2^53 converts exactly; through int64_t the compiler needs no
// fix-up for values at or above 2^63.
inline double unit_double(uint64_t x) {
  return static_cast<double>(static_cast<int64_t>(x >> 11)) * (1.0 / 9007199254740992.0);
}

template <Kind K, class T>
inline void put(T* out, std::size_t i, uint64_t x) {
  if constexpr (K == NEXT64) {
    out[i] = x;
  } else if constexpr (K == DOUBLES) {
    out[i] = unit_double(x);
  } else {
    out[2 * i] = static_cast<uint32_t>(x);
    out[2 * i + 1] = static_cast<uint32_t>(x >> 32);
  }
}

inline uint64_t output(U128 s) { return pcg64_output(s.hi, s.lo); }

// Four copies in general-purpose registers; below 16 outputs the set-up
// costs more than it saves.
template <Kind K, class T>
void fill_lanes(Pcg64State* state, T* out, std::size_t n) {
  if (n < 16) {
    for (std::size_t i = 0; i < n; ++i) put<K>(out, i, pcg64_next64(state));
    return;
  }
  const U128 inc{state->inc_hi, state->inc_lo};
  U128 s0 = mul_add({state->state_hi, state->state_lo}, MULT, inc);
  U128 s1 = mul_add(s0, MULT, inc);
  U128 s2 = mul_add(s1, MULT, inc);
  U128 s3 = mul_add(s2, MULT, inc);
  const Jump j = jump_of(inc, 4);

  std::size_t i = 0;
  for (; n - i > 4; i += 4) {
    put<K>(out, i, output(s0));
    put<K>(out, i + 1, output(s1));
    put<K>(out, i + 2, output(s2));
    put<K>(out, i + 3, output(s3));
    s0 = mul_add(s0, j.mult, j.inc);
    s1 = mul_add(s1, j.mult, j.inc);
    s2 = mul_add(s2, j.mult, j.inc);
    s3 = mul_add(s3, j.mult, j.inc);
  }
  // One to four outputs are left; the copies already hold their states, and
  // the record takes the state of the last output.
  std::size_t left = n - i;
  U128 last = s0;
  put<K>(out, i, output(s0));
  if (left > 1) {
    put<K>(out, i + 1, output(s1));
    last = s1;
  }
  if (left > 2) {
    put<K>(out, i + 2, output(s2));
    last = s2;
  }
  if (left > 3) {
    put<K>(out, i + 3, output(s3));
    last = s3;
  }
  state->state_hi = last.hi;
  state->state_lo = last.lo;
}

#ifdef VEMO_PCG64_AVX512
#define VEMO_AVX512 __attribute__((target("avx512f,avx512dq")))

// GCC 12 warns inside its own intrinsics (their deliberately undefined
// pass-through operand); the warning says nothing about this code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The run-time check reads what the compiler's runtime found at load,
// including whether the system saves the AVX-512 registers.
bool have_avx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
}

struct Jump8 {
  __m512i mult_lo;     // low half of the multiplier in every lane
  __m512i mult_lo_32;  // its top 32 bits, for the 32 x 32-bit products
  __m512i mult_hi;
  __m512i inc_lo;
  __m512i inc_hi;
};

// Eight lanes of state * mult + inc (mod 2^128). The full product of the low
// halves is built from four 32 x 32-bit products (no instruction gives the
// high 64 bits of a 64-bit product); the cross terms need only their low 64.
VEMO_AVX512 inline __attribute__((always_inline)) void step8(__m512i* hi, __m512i* lo, const Jump8& j) {
  const __m512i low32 = _mm512_set1_epi64(0xFFFFFFFF);
  const __m512i lo_32 = _mm512_srli_epi64(*lo, 32);
  const __m512i p00 = _mm512_mul_epu32(*lo, j.mult_lo);
  const __m512i p01 = _mm512_mul_epu32(*lo, j.mult_lo_32);
  const __m512i p10 = _mm512_mul_epu32(lo_32, j.mult_lo);
  const __m512i p11 = _mm512_mul_epu32(lo_32, j.mult_lo_32);
  // Partial sums that stay below 2^64: (2^32 - 1)^2 + 2^32 - 1 < 2^64.
  const __m512i t = _mm512_add_epi64(p10, _mm512_srli_epi64(p00, 32));
  const __m512i u = _mm512_add_epi64(p01, _mm512_and_si512(t, low32));
  __m512i prod_hi = _mm512_add_epi64(p11, _mm512_add_epi64(_mm512_srli_epi64(t, 32),
                                                           _mm512_srli_epi64(u, 32)));
  // (u << 32) | (p00 & low32)
  const __m512i prod_lo = _mm512_ternarylogic_epi64(_mm512_slli_epi64(u, 32), p00, low32, 0xF8);
  const __m512i cross = _mm512_add_epi64(_mm512_mullo_epi64(*hi, j.mult_lo),
                                         _mm512_mullo_epi64(*lo, j.mult_hi));
  const __m512i new_lo = _mm512_add_epi64(prod_lo, j.inc_lo);
  const __mmask8 carry = _mm512_cmplt_epu64_mask(new_lo, j.inc_lo);
  prod_hi = _mm512_add_epi64(_mm512_add_epi64(prod_hi, cross), j.inc_hi);
  *hi = _mm512_mask_add_epi64(prod_hi, carry, prod_hi, _mm512_set1_epi64(1));
  *lo = new_lo;
}

VEMO_AVX512 inline __attribute__((always_inline)) __m512i output8(__m512i hi, __m512i lo) {
  return _mm512_rorv_epi64(_mm512_xor_si512(hi, lo), _mm512_srli_epi64(hi, 58));
}

// Eight outputs starting at output i. Halves are the 64-bit outputs stored
// as they are: x86 is little-endian, so each low half comes first.
template <Kind K, class T>
VEMO_AVX512 inline __attribute__((always_inline)) void put8(T* out, std::size_t i, __m512i x) {
  if constexpr (K == NEXT64) {
    _mm512_storeu_si512(out + i, x);
  } else if constexpr (K == DOUBLES) {
    const __m512d d = _mm512_cvtepi64_pd(_mm512_srli_epi64(x, 11));
    _mm512_storeu_pd(out + i, _mm512_mul_pd(d, _mm512_set1_pd(1.0 / 9007199254740992.0)));
  } else {
    _mm512_storeu_si512(out + 2 * i, x);
  }
}

// Sixteen copies, in two vectors so that one's multiplies overlap the
// other's; n must be at least 16.
template <Kind K, class T>
VEMO_AVX512 void fill_avx512(Pcg64State* state, T* out, std::size_t n) {
  const U128 inc{state->inc_hi, state->inc_lo};
  uint64_t his[16], los[16];
  U128 s{state->state_hi, state->state_lo};
  for (int k = 0; k < 16; ++k) {
    s = mul_add(s, MULT, inc);
    his[k] = s.hi;
    los[k] = s.lo;
  }
  const Jump jump = jump_of(inc, 16);
  const Jump8 j{_mm512_set1_epi64(static_cast<long long>(jump.mult.lo)),
                _mm512_set1_epi64(static_cast<long long>(jump.mult.lo >> 32)),
                _mm512_set1_epi64(static_cast<long long>(jump.mult.hi)),
                _mm512_set1_epi64(static_cast<long long>(jump.inc.lo)),
                _mm512_set1_epi64(static_cast<long long>(jump.inc.hi))};
  __m512i hi0 = _mm512_loadu_si512(his), lo0 = _mm512_loadu_si512(los);
  __m512i hi1 = _mm512_loadu_si512(his + 8), lo1 = _mm512_loadu_si512(los + 8);

  // Whole rounds of 16 that leave 1 to 16 outputs, taken from the copies.
  const std::size_t rounds = (n - 1) / 16;
  for (std::size_t r = 0; r < rounds; ++r) {
    put8<K>(out, 16 * r, output8(hi0, lo0));
    put8<K>(out, 16 * r + 8, output8(hi1, lo1));
    step8(&hi0, &lo0, j);
    step8(&hi1, &lo1, j);
  }
  _mm512_storeu_si512(his, hi0);
  _mm512_storeu_si512(los, lo0);
  _mm512_storeu_si512(his + 8, hi1);
  _mm512_storeu_si512(los + 8, lo1);
  const std::size_t done = 16 * rounds, left = n - done;
  for (std::size_t k = 0; k < left; ++k) put<K>(out, done + k, pcg64_output(his[k], los[k]));
  state->state_hi = his[left - 1];
  state->state_lo = los[left - 1];
}

// Integers from the draws h[0..run) for as long as each first draw is
// accepted (its leftover is not below range), sixteen at a time: products of
// the even and odd halves, leftovers in the low words, results in the high
// words. Returns how many were done; the rest, fewer than sixteen or starting
// at a draw that needs a closer look, are left to the caller.
VEMO_AVX512 std::size_t lemire_run_avx512(const uint32_t* h, std::size_t run, int32_t* out,
                                          uint32_t low, uint32_t range) {
  const __m512i range64 = _mm512_set1_epi64(range);
  const __m512i range32 = _mm512_set1_epi32(static_cast<int>(range));
  const __m512i low32 = _mm512_set1_epi32(static_cast<int>(low));
  const __mmask16 odd = 0xAAAA;
  std::size_t k = 0;
  for (; run - k >= 16; k += 16) {
    const __m512i x = _mm512_loadu_si512(h + k);
    const __m512i even = _mm512_mul_epu32(x, range64);
    const __m512i odd_products = _mm512_mul_epu32(_mm512_srli_epi64(x, 32), range64);
    const __m512i leftover = _mm512_mask_blend_epi32(odd, even, _mm512_slli_epi64(odd_products, 32));
    const __m512i offset = _mm512_mask_blend_epi32(odd, _mm512_srli_epi64(even, 32), odd_products);
    const __m512i value = _mm512_add_epi32(offset, low32);
    const unsigned below = _mm512_cmplt_epu32_mask(leftover, range32);
    if (below != 0) {
      // Keep the elements before the first one that needs a closer look.
      const unsigned first = static_cast<unsigned>(__builtin_ctz(below));
      _mm512_mask_storeu_epi32(out + k, static_cast<__mmask16>((1u << first) - 1u), value);
      return k + first;
    }
    _mm512_storeu_si512(out + k, value);
  }
  return k;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

template <Kind K, class T>
void fill(Pcg64State* state, T* out, std::size_t n) {
#ifdef VEMO_PCG64_AVX512
  if (n >= 64 && have_avx512()) {
    fill_avx512<K>(state, out, n);
    return;
  }
#endif
  fill_lanes<K>(state, out, n);
}

}  // namespace

void pcg64_fill_next64(Pcg64State* state, uint64_t* out, std::size_t n) {
  fill<NEXT64>(state, out, n);
}

void pcg64_fill_doubles(Pcg64State* state, double* out, std::size_t n) {
  fill<DOUBLES>(state, out, n);
}

void pcg64_fill_halves(Pcg64State* state, uint32_t* out, std::size_t n) {
  fill<HALVES>(state, out, n);
}

namespace {

// Outputs made at once for the integer draws: 4 KiB of halves on the stack.
constexpr std::size_t HALVES_BLOCK = 512;

// The two's-complement reading of a 32-bit word, without an
// implementation-defined narrowing conversion.
inline int32_t as_signed32(uint32_t u) {
  return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u) : -static_cast<int32_t>(~u) - 1;
}

}  // namespace

// The draws come from a block of outputs made in bulk. A block never holds
// more outputs than the remaining elements are sure to use (each takes one
// draw or more, and an output gives two), so every output made is drawn; only
// the high half of the last one may be left over, and it becomes the spare.
void pcg64_fill_lemire(Pcg64State* state, int32_t* out, std::size_t n, Pcg64Lemire* lemire) {
  if (n == 0) return;
  uint32_t halves[2 * HALVES_BLOCK];
  std::size_t pos = 0, avail = 0;
  bool made = false;  // whether halves[] holds outputs made here
  if (state->has_spare32) {
    halves[0] = state->spare32;
    avail = 1;
  }
  // Called when halves[] is used up and element i still needs a draw.
  auto refill = [&](std::size_t i) {
    std::size_t need = (n - i + 1) / 2;
    std::size_t outputs = need < HALVES_BLOCK ? need : HALVES_BLOCK;
    pcg64_fill_halves(state, halves, outputs);
    pos = 0;
    avail = 2 * outputs;
    made = true;
  };
  const uint32_t low = lemire->low;
  const uint32_t range = lemire->range;
#ifdef VEMO_PCG64_AVX512
  const bool wide = n >= 32 && have_avx512();
#endif
  std::size_t i = 0;
  while (i < n) {
    if (pos == avail) refill(i);
    // A run of elements whose first draw is accepted as it is.
    const std::size_t run = n - i < avail - pos ? n - i : avail - pos;
    const uint32_t* h = halves + pos;
    std::size_t k = 0;
#ifdef VEMO_PCG64_AVX512
    if (wide) k = lemire_run_avx512(h, run, out + i, low, range);
#endif
    for (; k < run; ++k) {
      uint64_t m = static_cast<uint64_t>(h[k]) * range;
      if (static_cast<uint32_t>(m) < range) break;
      out[i + k] = as_signed32(low + static_cast<uint32_t>(m >> 32));
    }
    i += k;
    pos += k;
    if (k == run) continue;

    // Element i's draw has a leftover below range: accepted only if it is
    // not below the threshold, else drawn again.
    uint64_t m = static_cast<uint64_t>(halves[pos++]) * range;
    if (!lemire->has_threshold) {
      lemire->threshold = (0u - range) % range;
      lemire->has_threshold = 1;
    }
    while (static_cast<uint32_t>(m) < lemire->threshold) {
      if (pos == avail) refill(i);
      m = static_cast<uint64_t>(halves[pos++]) * range;
    }
    out[i++] = as_signed32(low + static_cast<uint32_t>(m >> 32));
  }
  if (made) {
    // An odd position: the last output's high half was not drawn.
    state->has_spare32 = static_cast<uint32_t>(pos & 1u);
    state->spare32 = halves[avail - 1];
  } else {
    state->has_spare32 = 0;  // only the earlier spare was drawn
  }
}
