// Normal and exponential deviates by the ziggurat, a span at a time, from
// PCG64 outputs that Pcg64Words makes: the values, and the outputs taken, of
// one vemo::dist_normal() (dist_exponential()) after another, each then
// finished by an affine map. For draws built on Z or E (gammas, the t, ...)
// as well as for the normal and exponential fills. Plain C++; no R headers.
//
// Nearly every output is accepted as it is (its position lies inside its
// layer): runs of such outputs are valued in a tight loop, with the finish's
// kind and constants fixed for the span; an output that is not accepted is
// drawn the whole way by the public header's draw. The outputs come from the
// bulk path the library chose at load (vector lanes where the processor has
// them). Valuing the runs in vector lanes too was slower than this loop on
// AMD's Zen 4, with AVX2 and with AVX-512 alike: the layers' limits and
// widths are looked up lane by lane, which costs more than the loop saves.
#ifndef VEMO_PCG64_ZIGGURAT_H
#define VEMO_PCG64_ZIGGURAT_H

#include <cstddef>
#include <cstdint>

#include <vemo/common.h>

#include "pcg64/pcg64_words.h"

// What becomes of each deviate x: a + b * x, x * b, x / b, or x itself,
// each operation rounded on its own.
enum ZigguratFinish { ZIG_AFFINE, ZIG_TIMES, ZIG_DIVIDE, ZIG_AS_IS };

struct ZigguratMap {
  ZigguratFinish finish;
  double a;
  double b;
};

constexpr ZigguratMap ZIG_STANDARD = {ZIG_AS_IS, 0.0, 1.0};

inline double ziggurat_finish(const ZigguratMap& f, double x) {
  switch (f.finish) {
    case ZIG_AFFINE:
      return f.a + vemo::detail::rounded(f.b * x);
    case ZIG_TIMES:
      return x * f.b;
    case ZIG_DIVIDE:
      return x / f.b;
    default:
      return x;
  }
}

// out[0..n): n deviates, each finished by f.
void pcg64_fill_normal(Pcg64Words& words, const ZigguratMap& f, double* out, std::size_t n);
void pcg64_fill_exponential(Pcg64Words& words, const ZigguratMap& f, double* out, std::size_t n);

#endif
