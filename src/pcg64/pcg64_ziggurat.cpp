#include "pcg64/pcg64_ziggurat.h"

#include <vemo/distributions.h>
#include <vemo/ziggurat_tables.h>

namespace {

namespace z = vemo::ziggurat;

// A word's layers, indexed by its low bits: for the normal bits 0-8, the
// layer (bits 0-7) and the sign (bit 8) together, the width then carrying
// the sign, since m * -w is exactly -(m * w); for the exponential bits 3-10.
template <int N>
struct Layers {
  uint64_t limit[N];
  double width[N];
};

constexpr Layers<512> normal_layers() {
  Layers<512> t{};
  for (int i = 0; i < 512; ++i) {
    t.limit[i] = z::ki[i & 0xFF];
    t.width[i] = i & 0x100 ? -z::wi[i & 0xFF] : z::wi[i & 0xFF];
  }
  return t;
}

constexpr Layers<256> exponential_layers() {
  Layers<256> t{};
  for (int i = 0; i < 256; ++i) {
    t.limit[i] = z::ke[i];
    t.width[i] = z::we[i];
  }
  return t;
}

constexpr Layers<512> NORMAL_LAYERS = normal_layers();
constexpr Layers<256> EXPONENTIAL_LAYERS = exponential_layers();

template <bool Normal>
inline const auto& layers() {
  if constexpr (Normal) {
    return NORMAL_LAYERS;
  } else {
    return EXPONENTIAL_LAYERS;
  }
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
// are; returns how many.
template <bool Normal, ZigguratFinish F>
inline std::size_t run_accepted(const uint64_t* words, std::size_t n, double a, double b, double* out) {
  const auto& t = layers<Normal>();
  for (std::size_t k = 0; k < n; ++k) {
    const uint64_t w = words[k];
    const unsigned at = layer<Normal>(w);
    const uint64_t m = position<Normal>(w);
    if (!(m < t.limit[at])) return k;
    out[k] = finish<F>(a, b, static_cast<double>(static_cast<int64_t>(m)) * t.width[at]);
  }
  return n;
}

// Each value still to draw takes one output at least, which bounds the
// outputs made ahead; a run ends at the end of the outputs made, or at one
// not accepted, which the scalar draw then takes from the start.
template <bool Normal, ZigguratFinish F>
void fill_span(Pcg64Words& words, double a, double b, double* out, std::size_t n) {
  for (std::size_t i = 0; i < n;) {
    words.expect(n - i);
    words.ensure();
    const std::size_t avail = words.available() < n - i ? words.available() : n - i;
    const std::size_t run = run_accepted<Normal, F>(words.peek(), avail, a, b, out + i);
    words.skip(run);
    i += run;
    if (run < avail) {
      words.expect(n - i);  // the bound for the draw that takes over
      const double x = Normal ? vemo::dist_normal(words) : vemo::dist_exponential(words);
      out[i++] = finish<F>(a, b, x);
    }
  }
}

template <bool Normal>
void fill(Pcg64Words& words, const ZigguratMap& f, double* out, std::size_t n) {
  switch (f.finish) {
    case ZIG_AFFINE:
      return fill_span<Normal, ZIG_AFFINE>(words, f.a, f.b, out, n);
    case ZIG_TIMES:
      return fill_span<Normal, ZIG_TIMES>(words, f.a, f.b, out, n);
    case ZIG_DIVIDE:
      return fill_span<Normal, ZIG_DIVIDE>(words, f.a, f.b, out, n);
    default:
      return fill_span<Normal, ZIG_AS_IS>(words, f.a, f.b, out, n);
  }
}

}  // namespace

void pcg64_fill_normal(Pcg64Words& words, const ZigguratMap& f, double* out, std::size_t n) {
  fill<true>(words, f, out, n);
}

void pcg64_fill_exponential(Pcg64Words& words, const ZigguratMap& f, double* out, std::size_t n) {
  fill<false>(words, f, out, n);
}
