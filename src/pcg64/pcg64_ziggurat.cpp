// The ziggurat's fast path eight outputs at a time with AVX-512 (asked of
// the processor at run time): the layers' thresholds and widths looked up by
// index, the positions converted and scaled, each lane exactly as the scalar
// draw computes it. Elsewhere the runs are empty and every value is drawn
// one at a time.
#include "pcg64/pcg64_ziggurat.h"

#include <cstring>

#include <vemo/ziggurat_tables.h>

#include "pcg64/pcg64_core.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define VEMO_ZIGGURAT_AVX512 1
#include <immintrin.h>
#endif

namespace {

#ifdef VEMO_ZIGGURAT_AVX512
#define VEMO_AVX512 __attribute__((target("avx512f,avx512dq")))
#define VEMO_AVX512_INLINE VEMO_AVX512 inline __attribute__((always_inline))

namespace z = vemo::ziggurat;

// GCC 12 warns under -Wall about the undefined operand its unmasked AVX-512
// shift and logic intrinsics pass; the compiler's vector operators give the
// same instructions.
typedef uint64_t v8u __attribute__((vector_size(64)));
typedef double v8d __attribute__((vector_size(64)));

// The rounded result of a vector operation, kept from being fused with the
// next one (the scalar draw's barrier, on a 512-bit register).
VEMO_AVX512_INLINE v8d kept(v8d v) {
  __asm__ volatile("" : "+v"(v));
  return v;
}

VEMO_AVX512_INLINE v8d finish(const ZigguratMap& f, v8d x) {
  const v8d a = v8d{} + f.a, b = v8d{} + f.b;
  switch (f.finish) {
    case ZIG_AFFINE:
      return a + kept(b * x);
    case ZIG_TIMES:
      return x * b;
    case ZIG_DIVIDE:
      return x / b;
    default:
      return x;
  }
}

template <bool Normal>
inline unsigned layer(uint64_t word) {
  return static_cast<unsigned>(Normal ? word & 0xFFu : (word >> 3) & 0xFFu);
}

// Positions below 2^53 convert to doubles exactly, as the scalar casts do.
// The table entries are read one by one: on some processors with AVX-512
// (AMD's) a gather is slower than eight loads.
template <bool Normal>
VEMO_AVX512 std::size_t run_avx512(const uint64_t* words, std::size_t n, const ZigguratMap& f,
                                   double* out) {
  const double* widths = Normal ? z::wi : z::we;
  const uint64_t* limits = Normal ? z::ki : z::ke;
  std::size_t k = 0;
  for (; n - k >= 8; k += 8) {
    v8u w;
    std::memcpy(&w, words + k, sizeof w);
    const v8u m = Normal ? (w >> 9) & 0xFFFFFFFFFFFFFu : w >> 11;
    // The layers again from the words in memory, as scalars: cheaper than
    // taking the lanes out of the vector.
    unsigned at[8];
    for (int i = 0; i < 8; ++i) at[i] = layer<Normal>(words[k + i]);
    const v8u limit = {limits[at[0]], limits[at[1]], limits[at[2]], limits[at[3]],
                       limits[at[4]], limits[at[5]], limits[at[6]], limits[at[7]]};
    const v8d width = {widths[at[0]], widths[at[1]], widths[at[2]], widths[at[3]],
                       widths[at[4]], widths[at[5]], widths[at[6]], widths[at[7]]};
    const __mmask8 accepted = _mm512_cmplt_epu64_mask(reinterpret_cast<__m512i>(m),
                                                      reinterpret_cast<__m512i>(limit));
    v8d x = reinterpret_cast<v8d>(_mm512_cvtepi64_pd(reinterpret_cast<__m512i>(m))) * width;
    if (Normal) {
      // Bit 8 of the word is the sign: moved to bit 63 and flipped in.
      x = reinterpret_cast<v8d>(reinterpret_cast<v8u>(x) ^ ((w & 0x100u) << 55));
    }
    const v8d value = finish(f, kept(x));
    if (accepted == 0xFF) {
      std::memcpy(out + k, &value, sizeof value);
      continue;
    }
    const unsigned lead = static_cast<unsigned>(__builtin_ctz(~static_cast<unsigned>(accepted)));
    for (unsigned i = 0; i < lead; ++i) out[k + i] = value[i];
    return k + lead;
  }
  return k;
}
#endif

// Asked at each run, which is dozens of values long.
bool have_avx512() { return pcg64_path_available(PCG64_PATH_AVX512); }

}  // namespace

std::size_t ziggurat_normal_run(const uint64_t* words, std::size_t n, const ZigguratMap& f,
                                double* out) {
#ifdef VEMO_ZIGGURAT_AVX512
  if (have_avx512()) return run_avx512<true>(words, n, f, out);
#endif
  (void)words, (void)n, (void)f, (void)out;
  return 0;
}

std::size_t ziggurat_exponential_run(const uint64_t* words, std::size_t n, const ZigguratMap& f,
                                     double* out) {
#ifdef VEMO_ZIGGURAT_AVX512
  if (have_avx512()) return run_avx512<false>(words, n, f, out);
#endif
  (void)words, (void)n, (void)f, (void)out;
  return 0;
}
