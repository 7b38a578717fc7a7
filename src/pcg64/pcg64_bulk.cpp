// Bulk PCG64 draws. One step depends on the last through a 128-bit
// multiply-add, so a plain loop waits on the multiplier for every output.
// Here several copies of the generator run side by side: copy j holds the
// state of output i + j and jumps L steps at once (state * A^L + c_L, the L
// single steps composed into one affine map), which yields the same sequence
// with independent multiplies. On x86-64 the processor is asked at run time
// for AVX-512 (sixteen copies in two vectors of eight) or AVX2 (eight copies
// in two vectors of four), which run one body (pcg64_bulk_simd.h) over the
// vector width; elsewhere four copies run in general-purpose registers.
#include <cstring>

#include "pcg64/pcg64_bulk_common.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_words.h"
#include "simd.h"

// Not on Windows: GCC there cannot align the stack for spilled AVX registers.
#if defined(VEMO_PCG64_HAS_INT128) && defined(__x86_64__) && \
    (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define VEMO_PCG64_SIMD 1
#include <immintrin.h>
#endif

#ifdef VEMO_PCG64_SIMD
#include "pcg64/pcg64_bulk_simd.h"
#endif

namespace {

using namespace pcg64_bulk;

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

#ifdef VEMO_PCG64_SIMD
#define VEMO_AVX512 __attribute__((target("avx512f,avx512dq")))
#define VEMO_AVX2 __attribute__((target("avx2")))

// GCC 12's unmasked forms of some AVX-512 intrinsics pass a deliberately
// undefined operand and then warn about it under -Wall; the zero-masking
// forms with every lane selected are the same instructions.
constexpr __mmask8 ALL8 = 0xFF;

// Eight 64-bit lanes; the compiler's vector operators give the plain
// shifts, adds and products.
struct Avx512Ops {
  typedef uint64_t vec __attribute__((vector_size(64)));
  static constexpr int LANES = 8;

  static VEMO_AVX512 void mul32(vec& r, const vec& a, const vec& b) {
    r = reinterpret_cast<vec>(_mm512_maskz_mul_epu32(ALL8, reinterpret_cast<__m512i>(a),
                                                     reinterpret_cast<__m512i>(b)));
  }

  static VEMO_AVX512 void output(vec& r, const vec& hi, const vec& lo) {
    r = reinterpret_cast<vec>(_mm512_maskz_rorv_epi64(ALL8, reinterpret_cast<__m512i>(hi ^ lo),
                                                      reinterpret_cast<__m512i>(hi >> 58)));
  }

  static VEMO_AVX512 void store_doubles(double* out, const vec& x) {
    const __m512d d = _mm512_cvtepi64_pd(reinterpret_cast<__m512i>(x >> 11));
    _mm512_storeu_pd(out, _mm512_mul_pd(d, _mm512_set1_pd(1.0 / 9007199254740992.0)));
  }

  // Leftovers in the low words of the products, results in the high words.
  static VEMO_AVX512 unsigned lemire_words(const vec& even, const vec& odd, uint32_t range, uint32_t low,
                                           int32_t* out) {
    const __mmask16 odd_words = 0xAAAA;
    const __m512i leftover = _mm512_mask_blend_epi32(odd_words, reinterpret_cast<__m512i>(even),
                                                     reinterpret_cast<__m512i>(odd << 32));
    const __m512i offset = _mm512_mask_blend_epi32(odd_words, reinterpret_cast<__m512i>(even >> 32),
                                                   reinterpret_cast<__m512i>(odd));
    _mm512_storeu_si512(out, _mm512_add_epi32(offset, _mm512_set1_epi32(static_cast<int>(low))));
    return _mm512_cmplt_epu32_mask(leftover, _mm512_set1_epi32(static_cast<int>(range)));
  }
};

// Four 64-bit lanes. AVX2 lacks a 64-bit multiply (the compiler builds it
// from 32-bit products), a rotate and a conversion of 64-bit integers to
// doubles, so those are spelled out.
struct Avx2Ops {
  typedef uint64_t vec __attribute__((vector_size(32)));
  static constexpr int LANES = 4;

  static VEMO_AVX2 void mul32(vec& r, const vec& a, const vec& b) {
    r = reinterpret_cast<vec>(_mm256_mul_epu32(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
  }

  // The variable shifts give 0 for a count of 64, so a rotation by 0 is exact.
  static VEMO_AVX2 void output(vec& r, const vec& hi, const vec& lo) {
    const __m256i x = reinterpret_cast<__m256i>(hi ^ lo);
    const vec by = hi >> 58;
    const vec back = 64 - by;
    r = reinterpret_cast<vec>(_mm256_or_si256(_mm256_srlv_epi64(x, reinterpret_cast<__m256i>(by)),
                                              _mm256_sllv_epi64(x, reinterpret_cast<__m256i>(back))));
  }

  // v = x >> 11 < 2^53 as a double, exactly: with its high and low 32-bit
  // words placed in the mantissas of 2^84 and 2^52, (2^84 + high * 2^32) -
  // (2^84 + 2^52) is exact, and adding 2^52 + low gives v.
  static VEMO_AVX2 __m256d unit_double(const vec& x) {
    const vec v = x >> 11;
    const vec high = (v >> 32) | 0x4530000000000000u;
    const vec low = (v & 0xFFFFFFFFu) | 0x4330000000000000u;
    const __m256d offset = _mm256_set1_pd(19342813118337666422669312.0);  // 2^84 + 2^52
    const __m256d whole = _mm256_add_pd(_mm256_sub_pd(reinterpret_cast<__m256d>(high), offset),
                                        reinterpret_cast<__m256d>(low));
    return _mm256_mul_pd(whole, _mm256_set1_pd(1.0 / 9007199254740992.0));
  }

  static VEMO_AVX2 void store_doubles(double* out, const vec& x) {
    _mm256_storeu_pd(out, unit_double(x));
  }

  // As Avx512Ops::lemire_words. AVX2 compares only signed words, so both
  // sides have their top bit flipped first.
  static VEMO_AVX2 unsigned lemire_words(const vec& even, const vec& odd, uint32_t range, uint32_t low,
                                         int32_t* out) {
    const __m256i leftover = _mm256_blend_epi32(reinterpret_cast<__m256i>(even),
                                                reinterpret_cast<__m256i>(odd << 32), 0xAA);
    const __m256i offset = _mm256_blend_epi32(reinterpret_cast<__m256i>(even >> 32),
                                              reinterpret_cast<__m256i>(odd), 0xAA);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_add_epi32(offset, _mm256_set1_epi32(static_cast<int>(low))));
    const __m256i flip = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i below =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(range ^ 0x80000000u)),
                           _mm256_xor_si256(leftover, flip));
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(below)));
  }
};

// Each width's entry points: compiled for its instruction set, with the body
// and the operations inlined into them (see pcg64_bulk_simd.h).
#define VEMO_SIMD_ENTRIES(TARGET, OPS)                                                   \
  template <Kind K, class T>                                                             \
  TARGET __attribute__((flatten)) void fill(Pcg64State* state, T* out, std::size_t n) { \
    Simd<OPS>::fill<K>(state, out, n);                                                  \
  }                                                                                      \
  TARGET __attribute__((flatten)) std::size_t lemire_run(                               \
      const uint32_t* h, std::size_t run, int32_t* out, uint32_t low, uint32_t range) { \
    return Simd<OPS>::lemire_run(h, run, out, low, range);                              \
  }

namespace avx512 {
VEMO_SIMD_ENTRIES(VEMO_AVX512, Avx512Ops)
}  // namespace avx512

namespace avx2 {
VEMO_SIMD_ENTRIES(VEMO_AVX2, Avx2Ops)
}  // namespace avx2
#undef VEMO_SIMD_ENTRIES
#endif

// The vector paths take over from 64 outputs on.
template <Kind K, class T>
void fill(Pcg64Path path, Pcg64State* state, T* out, std::size_t n) {
#ifdef VEMO_PCG64_SIMD
  if (n >= 64 && path == PCG64_PATH_AVX512) {
    avx512::fill<K>(state, out, n);
    return;
  }
  if (n >= 64 && path == PCG64_PATH_AVX2) {
    avx2::fill<K>(state, out, n);
    return;
  }
#endif
  (void)path;
  fill_lanes<K>(state, out, n);
}

// A path the processor lacks falls back to the general one.
Pcg64Path usable(Pcg64Path path) { return pcg64_path_available(path) ? path : PCG64_PATH_LANES; }

}  // namespace

Pcg64Path pcg64_path() {
#ifdef VEMO_PCG64_SIMD
  if (vemo_paths.avx512) return PCG64_PATH_AVX512;
  if (vemo_paths.avx2) return PCG64_PATH_AVX2;
#endif
  return PCG64_PATH_LANES;
}

bool pcg64_path_available(Pcg64Path path) {
  switch (path) {
    case PCG64_PATH_LANES:
      return true;
#ifdef VEMO_PCG64_SIMD
    case PCG64_PATH_AVX2:
      return vemo_paths_present.avx2;
    case PCG64_PATH_AVX512:
      return vemo_paths_present.avx512;
#endif
    default:
      return false;
  }
}

void pcg64_fill_next64_via(Pcg64Path path, Pcg64State* state, uint64_t* out, std::size_t n) {
  fill<NEXT64>(usable(path), state, out, n);
}

void pcg64_fill_doubles_via(Pcg64Path path, Pcg64State* state, double* out, std::size_t n) {
  fill<DOUBLES>(usable(path), state, out, n);
}

void pcg64_fill_halves_via(Pcg64Path path, Pcg64State* state, uint32_t* out, std::size_t n) {
  fill<HALVES>(usable(path), state, out, n);
}

void pcg64_fill_next64(Pcg64State* state, uint64_t* out, std::size_t n) {
  fill<NEXT64>(pcg64_path(), state, out, n);
}

void pcg64_fill_doubles(Pcg64State* state, double* out, std::size_t n) {
  fill<DOUBLES>(pcg64_path(), state, out, n);
}

void pcg64_fill_halves(Pcg64State* state, uint32_t* out, std::size_t n) {
  fill<HALVES>(pcg64_path(), state, out, n);
}

namespace {

// The two's-complement reading of a 32-bit word, without an
// implementation-defined narrowing conversion.
inline int32_t as_signed32(uint32_t u) {
  return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u) : -static_cast<int32_t>(~u) - 1;
}

}  // namespace

// The draws come from outputs made in bulk (Pcg64Halves); each element takes
// one draw or more, which bounds the outputs made ahead.
void pcg64_fill_lemire_via(Pcg64Path path, Pcg64State* state, int32_t* out, std::size_t n,
                           Pcg64Lemire* lemire) {
  if (n == 0) return;
  path = usable(path);
  Pcg64Halves halves(state, path);
  const uint32_t low = lemire->low;
  const uint32_t range = lemire->range;

  std::size_t i = 0;
  while (i < n) {
    halves.expect(n - i);
    halves.ensure();
    // A run of elements whose first draw is accepted as it is.
    const std::size_t run = n - i < halves.available() ? n - i : halves.available();
    const uint32_t* h = halves.peek();
    std::size_t k = 0;
#ifdef VEMO_PCG64_SIMD
    if (path == PCG64_PATH_AVX512) k = avx512::lemire_run(h, run, out + i, low, range);
    if (path == PCG64_PATH_AVX2) k = avx2::lemire_run(h, run, out + i, low, range);
#endif
    for (; k < run; ++k) {
      uint64_t m = static_cast<uint64_t>(h[k]) * range;
      if (static_cast<uint32_t>(m) < range) break;
      out[i + k] = as_signed32(low + static_cast<uint32_t>(m >> 32));
    }
    i += k;
    halves.skip(k);
    if (k == run) continue;

    // Element i's draw has a leftover below range: accepted only if it is
    // not below the threshold, else drawn again.
    uint64_t m = static_cast<uint64_t>(halves.next32()) * range;
    if (!lemire->has_threshold) {
      lemire->threshold = (0u - range) % range;
      lemire->has_threshold = 1;
    }
    while (static_cast<uint32_t>(m) < lemire->threshold) {
      halves.expect(n - i);
      m = static_cast<uint64_t>(halves.next32()) * range;
    }
    out[i++] = as_signed32(low + static_cast<uint32_t>(m >> 32));
  }
  halves.close();
}

void pcg64_fill_lemire(Pcg64State* state, int32_t* out, std::size_t n, Pcg64Lemire* lemire) {
  pcg64_fill_lemire_via(n >= 32 ? pcg64_path() : PCG64_PATH_LANES, state, out, n, lemire);
}
