#include "pcg64/pcg64_ziggurat.h"

#include <cstring>

#include <vemo/distributions.h>
#include <vemo/ziggurat_tables.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define VEMO_ZIGGURAT_X86 1
#include <immintrin.h>
#endif

namespace {

namespace z = vemo::ziggurat;

// A word's layers, indexed by its low bits: for the normal bits 0-8, the
// layer (bits 0-7) and the sign (bit 8) together, the width then carrying
// the sign, since m * -w is exactly -(m * w); for the exponential bits 3-10.
struct Layers {
  uint64_t limit[512];
  double width[512];
};

constexpr Layers normal_layers() {
  Layers t{};
  for (int i = 0; i < 512; ++i) {
    t.limit[i] = z::ki[i & 0xFF];
    t.width[i] = i & 0x100 ? -z::wi[i & 0xFF] : z::wi[i & 0xFF];
  }
  return t;
}

constexpr Layers exponential_layers() {
  Layers t{};
  for (int i = 0; i < 256; ++i) {
    t.limit[i] = z::ke[i];
    t.width[i] = z::we[i];
  }
  return t;
}

constexpr Layers NORMAL_LAYERS = normal_layers();
constexpr Layers EXPONENTIAL_LAYERS = exponential_layers();

template <bool Normal>
inline const Layers& layers() {
  return Normal ? NORMAL_LAYERS : EXPONENTIAL_LAYERS;
}

template <bool Normal>
inline unsigned layer(uint64_t w) {
  return static_cast<unsigned>(Normal ? w & 0x1FFu : (w >> 3) & 0xFFu);
}

// The position within the layer, below 2^52 (2^53): it converts to a double
// exactly.
template <bool Normal>
inline uint64_t position(uint64_t w) {
  return Normal ? (w >> 9) & 0xFFFFFFFFFFFFFu : w >> 11;
}

// As ziggurat_finish(), with the kind known and the constants in registers.
template <ZigguratFinish F>
inline double finish(double a, double b, double x) {
  if constexpr (F == ZIG_AFFINE) return a + vemo::detail::rounded(b * x);
  if constexpr (F == ZIG_TIMES) return x * b;
  if constexpr (F == ZIG_DIVIDE) return x / b;
  return x;
}

// Values of the leading outputs of words[0..n) that are accepted as they
// are, one by one; returns how many.
template <bool Normal, ZigguratFinish F>
inline std::size_t run_scalar(const uint64_t* words, std::size_t n, double a, double b, double* out) {
  const Layers& t = layers<Normal>();
  for (std::size_t k = 0; k < n; ++k) {
    const uint64_t w = words[k];
    const unsigned at = layer<Normal>(w);
    const uint64_t m = position<Normal>(w);
    if (!(m < t.limit[at])) return k;
    out[k] = finish<F>(a, b, static_cast<double>(static_cast<int64_t>(m)) * t.width[at]);
  }
  return n;
}

// The same several at a time: stops at the first output not accepted, or
// where fewer outputs than a vector's lanes are left.
typedef std::size_t (*VectorRun)(const uint64_t* words, std::size_t n, double a, double b, double* out);

#ifdef VEMO_ZIGGURAT_X86
#define VEMO_AVX512 __attribute__((target("avx512f,avx512dq")))
#define VEMO_AVX2 __attribute__((target("avx2")))
// Helpers that take vectors by value are always inlined, so a vector never
// crosses a call compiled for another instruction set.
#define VEMO_AVX512_INLINE VEMO_AVX512 inline __attribute__((always_inline))
#define VEMO_AVX2_INLINE VEMO_AVX2 inline __attribute__((always_inline))

// The compiler's vector operators give the plain shifts, logic and
// arithmetic (GCC 12 warns under -Wall about the undefined operand of some
// unmasked AVX-512 intrinsics). The table entries are read one by one: on
// some processors (AMD's) a gather is slower than separate loads. Positions
// are below 2^53, so they convert to doubles exactly, as the scalar casts do.

typedef uint64_t v8u __attribute__((vector_size(64)));
typedef double v8d __attribute__((vector_size(64)));

// The finish lane by lane, the product kept apart from the sum (the scalar
// draw's barrier, on a 512-bit register).
template <ZigguratFinish F>
VEMO_AVX512_INLINE v8d finish8(v8d a, v8d b, v8d x) {
  if constexpr (F == ZIG_AFFINE) {
    v8d product = b * x;
    __asm__ volatile("" : "+v"(product));
    return a + product;
  }
  if constexpr (F == ZIG_TIMES) return x * b;
  if constexpr (F == ZIG_DIVIDE) return x / b;
  return x;
}

template <bool Normal, ZigguratFinish F>
VEMO_AVX512 std::size_t run_avx512(const uint64_t* words, std::size_t n, double a, double b, double* out) {
  const uint64_t* limits_ = layers<Normal>().limit;
  const double* widths_ = layers<Normal>().width;
  const v8d a8 = v8d{} + a, b8 = v8d{} + b;
  std::size_t k = 0;
  for (; n - k >= 8; k += 8) {
    v8u w;
    std::memcpy(&w, words + k, sizeof w);
    const v8u m = Normal ? (w >> 9) & 0xFFFFFFFFFFFFFu : w >> 11;
    // The layers again from the words in memory, as scalars: cheaper than
    // taking the lanes out of the vector.
    unsigned at[8];
    for (int i = 0; i < 8; ++i) at[i] = layer<Normal>(words[k + i]);
    const v8u limit = {limits_[at[0]], limits_[at[1]], limits_[at[2]], limits_[at[3]],
                       limits_[at[4]], limits_[at[5]], limits_[at[6]], limits_[at[7]]};
    const v8d width = {widths_[at[0]], widths_[at[1]], widths_[at[2]], widths_[at[3]],
                       widths_[at[4]], widths_[at[5]], widths_[at[6]], widths_[at[7]]};
    const __mmask8 accepted = _mm512_cmplt_epu64_mask(reinterpret_cast<__m512i>(m),
                                                      reinterpret_cast<__m512i>(limit));
    const v8d x = reinterpret_cast<v8d>(_mm512_cvtepi64_pd(reinterpret_cast<__m512i>(m))) * width;
    const v8d value = finish8<F>(a8, b8, x);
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

typedef uint64_t v4u __attribute__((vector_size(32)));
typedef int64_t v4i __attribute__((vector_size(32)));
typedef double v4d __attribute__((vector_size(32)));

template <ZigguratFinish F>
VEMO_AVX2_INLINE v4d finish4(v4d a, v4d b, v4d x) {
  if constexpr (F == ZIG_AFFINE) {
    v4d product = b * x;
    __asm__ volatile("" : "+x"(product));
    return a + product;
  }
  if constexpr (F == ZIG_TIMES) return x * b;
  if constexpr (F == ZIG_DIVIDE) return x / b;
  return x;
}

// AVX2 has no conversion of 64-bit integers to doubles. Set as the low
// mantissa bits of 2^52, m < 2^52 gives 2^52 + m, and subtracting 2^52
// leaves m exactly; m < 2^53 is split into its high and low 32 bits, placed
// in the mantissas of 2^84 and 2^52: (2^84 + high 2^32) - (2^84 + 2^52) and
// then + (2^52 + low) are exact, and give m.
template <bool Normal>
VEMO_AVX2_INLINE v4d exact_double(v4u m) {
  if constexpr (Normal) return reinterpret_cast<v4d>(m | 0x4330000000000000u) - 0x1p52;
  const v4d high = reinterpret_cast<v4d>((m >> 32) | 0x4530000000000000u);
  const v4d low = reinterpret_cast<v4d>((m & 0xFFFFFFFFu) | 0x4330000000000000u);
  return (high - 19342813118337666422669312.0) + low;  // 2^84 + 2^52
}

template <bool Normal, ZigguratFinish F>
VEMO_AVX2 std::size_t run_avx2(const uint64_t* words, std::size_t n, double a, double b, double* out) {
  const uint64_t* limits_ = layers<Normal>().limit;
  const double* widths_ = layers<Normal>().width;
  const v4d a4 = v4d{} + a, b4 = v4d{} + b;
  std::size_t k = 0;
  for (; n - k >= 4; k += 4) {
    v4u w;
    std::memcpy(&w, words + k, sizeof w);
    const v4u m = Normal ? (w >> 9) & 0xFFFFFFFFFFFFFu : w >> 11;
    unsigned at[4];
    for (int i = 0; i < 4; ++i) at[i] = layer<Normal>(words[k + i]);
    const v4u limit = {limits_[at[0]], limits_[at[1]], limits_[at[2]], limits_[at[3]]};
    const v4d width = {widths_[at[0]], widths_[at[1]], widths_[at[2]], widths_[at[3]]};
    // Positions and limits are below 2^63, so the signed comparison serves.
    const v4i accepted = reinterpret_cast<v4i>(limit) > reinterpret_cast<v4i>(m);
    const v4d x = exact_double<Normal>(m) * width;
    const v4d value = finish4<F>(a4, b4, x);
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(accepted)));
    if (mask == 0xF) {
      std::memcpy(out + k, &value, sizeof value);
      continue;
    }
    const unsigned lead = static_cast<unsigned>(__builtin_ctz(~mask));
    for (unsigned i = 0; i < lead; ++i) out[k + i] = value[i];
    return k + lead;
  }
  return k;
}
#endif

template <bool Normal, ZigguratFinish F>
VectorRun vector_run(Pcg64Path path) {
#ifdef VEMO_ZIGGURAT_X86
  if (path == PCG64_PATH_AVX512) return run_avx512<Normal, F>;
  if (path == PCG64_PATH_AVX2) return run_avx2<Normal, F>;
#endif
  (void)path;
  return nullptr;
}

// Each value still to draw takes one output at least, which bounds the
// outputs made ahead; a run ends at the end of the outputs made, or at one
// not accepted, which the scalar draw then takes from the start.
template <bool Normal, ZigguratFinish F>
void fill_span(Pcg64Path path, Pcg64Words& words, double a, double b, double* out, std::size_t n) {
  const VectorRun fast = vector_run<Normal, F>(path);
  for (std::size_t i = 0; i < n;) {
    words.expect(n - i);
    words.ensure();
    const std::size_t avail = words.available() < n - i ? words.available() : n - i;
    const uint64_t* w = words.peek();
    std::size_t run = fast != nullptr ? fast(w, avail, a, b, out + i) : 0;
    run += run_scalar<Normal, F>(w + run, avail - run, a, b, out + i + run);
    words.skip(run);
    i += run;
    if (run < avail) {
      const double x = Normal ? vemo::dist_normal(words) : vemo::dist_exponential(words);
      out[i++] = finish<F>(a, b, x);
    }
  }
}

template <bool Normal>
void fill(Pcg64Path path, Pcg64Words& words, const ZigguratMap& f, double* out, std::size_t n) {
  switch (f.finish) {
    case ZIG_AFFINE:
      return fill_span<Normal, ZIG_AFFINE>(path, words, f.a, f.b, out, n);
    case ZIG_TIMES:
      return fill_span<Normal, ZIG_TIMES>(path, words, f.a, f.b, out, n);
    case ZIG_DIVIDE:
      return fill_span<Normal, ZIG_DIVIDE>(path, words, f.a, f.b, out, n);
    default:
      return fill_span<Normal, ZIG_AS_IS>(path, words, f.a, f.b, out, n);
  }
}

}  // namespace

void pcg64_fill_normal(Pcg64Words& words, const ZigguratMap& f, double* out, std::size_t n) {
  fill<true>(pcg64_path(), words, f, out, n);
}

void pcg64_fill_exponential(Pcg64Words& words, const ZigguratMap& f, double* out, std::size_t n) {
  fill<false>(pcg64_path(), words, f, out, n);
}

void pcg64_fill_normal_via(Pcg64Path path, Pcg64Words& words, const ZigguratMap& f, double* out,
                           std::size_t n) {
  fill<true>(pcg64_path_available(path) ? path : PCG64_PATH_LANES, words, f, out, n);
}

void pcg64_fill_exponential_via(Pcg64Path path, Pcg64Words& words, const ZigguratMap& f, double* out,
                                std::size_t n) {
  fill<false>(pcg64_path_available(path) ? path : PCG64_PATH_LANES, words, f, out, n);
}
