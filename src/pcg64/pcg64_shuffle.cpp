#include "pcg64/pcg64_shuffle.h"

#include <cstddef>
#include <cstring>

#include "bits.h"
#include "pcg64/pcg64_words.h"
#include "shuffle_run.h"
#include "simd.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define VEMO_SHUFFLE_X86 1
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t SPAN = 64;  // draws settled at once
constexpr int PAD = 16;  // room for a vector's lanes past the last partner

// A span's draws settled on the assumption that each is tested against the
// span's first position: the candidates within it, in order, at j, and
// whether any fell among the positions the span's steps may pass, where the
// assumption may not hold.
struct Settled {
  uint32_t kept;
  bool unsure;
};

// One draw at a time, with no branch on the outcome (which follows no
// pattern) and no wait on the draws before it.
struct Scalar {
  static Settled settle(const uint32_t* h, uint32_t span, uint32_t mask, uint32_t i, uint32_t* j) {
    const uint32_t passed = i - span + 1;
    uint32_t kept = 0;
    bool unsure = false;
    for (uint32_t t = 0; t < span; ++t) {
      const uint32_t candidate = h[t] & mask;
      j[kept] = candidate;
      kept += candidate <= i;
      unsure |= candidate - passed < span;
    }
    return Settled{kept, unsure};
  }
};

#ifdef VEMO_SHUFFLE_X86
#define VEMO_AVX512 __attribute__((target("avx512f,popcnt")))
#define VEMO_AVX2 __attribute__((target("avx2,popcnt")))

typedef uint32_t v16u __attribute__((vector_size(64)));
typedef uint32_t v8u __attribute__((vector_size(32)));

// Sixteen draws at a time; the candidates kept are packed to the front of a
// vector (in a register: packing straight to memory is slow on some
// processors), which is stored whole.
struct Avx512 {
  static VEMO_AVX512 Settled settle(const uint32_t* h, uint32_t span,
                                                                          uint32_t mask, uint32_t i, uint32_t* j) {
    const v16u masks = v16u{} + mask, top = v16u{} + i, passed = v16u{} + (i - span + 1), width = v16u{} + span;
    uint32_t kept = 0;
    unsigned unsure = 0;
    for (uint32_t t = 0; t < span; t += 16) {
      const __mmask16 lanes = static_cast<__mmask16>(span - t >= 16 ? 0xFFFFu : (1u << (span - t)) - 1u);
      const v16u candidate = reinterpret_cast<v16u>(_mm512_maskz_loadu_epi32(lanes, h + t)) & masks;
      const __mmask16 within =
          _mm512_mask_cmple_epu32_mask(lanes, reinterpret_cast<__m512i>(candidate), reinterpret_cast<__m512i>(top));
      unsure |= _mm512_mask_cmplt_epu32_mask(lanes, reinterpret_cast<__m512i>(candidate - passed),
                                             reinterpret_cast<__m512i>(width));
      _mm512_storeu_si512(j + kept, _mm512_maskz_compress_epi32(within, reinterpret_cast<__m512i>(candidate)));
      kept += static_cast<uint32_t>(__builtin_popcount(within));
    }
    return Settled{kept, unsure != 0};
  }
};

// For each set of lanes (a byte of lane bits), the lanes in order, one per
// byte: the shuffle that packs them to the front.
struct PackTable {
  uint64_t lanes[256];
};

constexpr PackTable pack_table() {
  PackTable t{};
  for (int bits = 0; bits < 256; ++bits) {
    uint64_t order = 0;
    int at = 0;
    for (int lane = 0; lane < 8; ++lane) {
      if (bits >> lane & 1) order |= static_cast<uint64_t>(lane) << (8 * at++);
    }
    t.lanes[bits] = order;
  }
  return t;
}

constexpr PackTable PACK = pack_table();

// Eight draws at a time. AVX2 compares only signed words: x <= y is
// min(x, y) == x for unsigned ones.
struct Avx2 {
  static VEMO_AVX2 inline __attribute__((always_inline)) v8u least(const v8u& a, const v8u& b) {
    return reinterpret_cast<v8u>(_mm256_min_epu32(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
  }

  static VEMO_AVX2 Settled settle(const uint32_t* h, uint32_t span,
                                                                        uint32_t mask, uint32_t i, uint32_t* j) {
    const v8u masks = v8u{} + mask, top = v8u{} + i, passed = v8u{} + (i - span + 1), last = v8u{} + (span - 1);
    const v8u lane = {0, 1, 2, 3, 4, 5, 6, 7};
    uint32_t kept = 0;
    unsigned unsure = 0;
    for (uint32_t t = 0; t < span; t += 8) {
      const v8u in_span = reinterpret_cast<v8u>(lane < span - t);
      const v8u candidate =
          reinterpret_cast<v8u>(_mm256_maskload_epi32(reinterpret_cast<const int*>(h + t),
                                                      reinterpret_cast<__m256i>(in_span))) & masks;
      const v8u below = candidate - passed;
      const v8u within = in_span & reinterpret_cast<v8u>(least(candidate, top) == candidate);
      const v8u among = in_span & reinterpret_cast<v8u>(least(below, last) == below);
      const unsigned bits = static_cast<unsigned>(_mm256_movemask_ps(reinterpret_cast<__m256>(within)));
      unsure |= static_cast<unsigned>(_mm256_movemask_ps(reinterpret_cast<__m256>(among)));
      const __m256i order = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(PACK.lanes[bits])));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(j + kept),
                          _mm256_permutevar8x32_epi32(reinterpret_cast<__m256i>(candidate), order));
      kept += static_cast<uint32_t>(__builtin_popcount(bits));
    }
    return Settled{kept, unsure != 0};
  }
};
#endif

// The partners j[0..count) of the steps whose positions are top, top - 1,
// ..., each drawn under the mask of its position (all positions are below
// 2^31): a candidate is kept, and the next step begun, only when it is
// within the position. `left` bounds the draws still to be taken: one at
// least for each step to come. A span is short enough that its steps stay
// under one mask and within `count`; when its quick settling is unsure, its
// draws are settled one after another.
template <class Quick>
inline void draw_partners(Pcg64Halves& draws, uint32_t top, uint32_t count, int64_t left, uint32_t* j) {
  uint32_t i = top;
  uint32_t k = 0;
  while (k < count) {
    draws.expect(static_cast<std::size_t>(left - k));
    draws.ensure();
    const uint32_t* h = draws.peek();
    const uint32_t mask = static_cast<uint32_t>(vemo_all_ones_at_least(i));
    const uint32_t lowest = (mask >> 1) + 1;  // the positions under this mask
    uint32_t span = SPAN;
    if (draws.available() < span) span = static_cast<uint32_t>(draws.available());
    if (count - k < span) span = count - k;
    if (i - lowest + 1 < span) span = i - lowest + 1;
    Settled s = Quick::settle(h, span, mask, i, j + k);
    if (s.unsure) {
      s.kept = 0;
      for (uint32_t t = 0, at = i; t < span; ++t) {
        const uint32_t candidate = h[t] & mask;
        const bool within = candidate <= at;
        j[k + s.kept] = candidate;
        s.kept += within;
        at -= within;
      }
    }
    i -= s.kept;
    k += s.kept;
    draws.skip(span);
  }
}

typedef void (*DrawPartners)(Pcg64Halves& draws, uint32_t top, uint32_t count, int64_t left, uint32_t* j);

void partners_scalar(Pcg64Halves& draws, uint32_t top, uint32_t count, int64_t left, uint32_t* j) {
  draw_partners<Scalar>(draws, top, count, left, j);
}

#ifdef VEMO_SHUFFLE_X86
VEMO_AVX512 __attribute__((flatten)) void partners_avx512(Pcg64Halves& draws, uint32_t top, uint32_t count,
                                                          int64_t left, uint32_t* j) {
  draw_partners<Avx512>(draws, top, count, left, j);
}

VEMO_AVX2 __attribute__((flatten)) void partners_avx2(Pcg64Halves& draws, uint32_t top, uint32_t count,
                                                      int64_t left, uint32_t* j) {
  draw_partners<Avx2>(draws, top, count, left, j);
}
#endif

DrawPartners partners_path() {
#ifdef VEMO_SHUFFLE_X86
  if (vemo_paths.avx512) return partners_avx512;
  if (vemo_paths.avx2) return partners_avx2;
#endif
  return partners_scalar;
}

}  // namespace

void pcg64_shuffle_steps(Pcg64State* state, int32_t* perm, int32_t length, int64_t from, int64_t to) {
  const DrawPartners partners = partners_path();
  Pcg64Halves draws(state, pcg64_path());
  vemo_swap_run<uint32_t, PAD>(
      perm, from, to,
      [&](int64_t start, int count, uint32_t* partner) {
        partners(draws, static_cast<uint32_t>(length - 1 - start), static_cast<uint32_t>(count), to - start,
                 partner);
      },
      [=](int64_t s) { return length - 1 - s; }, [](uint32_t p) { return p; });
  draws.close();
}
