// The ziggurat's fast path over a run of PCG64 outputs already made, several
// values at once where the processor has wide vectors. Nearly every output
// is accepted as it is (its position lies inside its layer); a run stops at
// the first output that is not, which the caller then draws the whole way
// (vemo/distributions.h), so the values and the outputs they use are those
// of one draw after another. Plain C++; no R headers.
#ifndef VEMO_PCG64_ZIGGURAT_H
#define VEMO_PCG64_ZIGGURAT_H

#include <cstddef>
#include <cstdint>

// What becomes of each deviate x: a + b * x, x * b, x / b, or x itself,
// each operation rounded on its own.
enum ZigguratFinish { ZIG_AFFINE, ZIG_TIMES, ZIG_DIVIDE, ZIG_AS_IS };

struct ZigguratMap {
  ZigguratFinish finish;
  double a;
  double b;
};

inline double ziggurat_finish(const ZigguratMap& f, double x);

// Writes the finished values of the leading outputs of words[0..n) that the
// normal's (or the exponential's) fast path accepts, and returns how many
// there are: n, or the index of the first output it does not accept. May
// stop earlier, at a multiple of the vector width; 0 where the processor has
// no vector path.
std::size_t ziggurat_normal_run(const uint64_t* words, std::size_t n, const ZigguratMap& f,
                                double* out);
std::size_t ziggurat_exponential_run(const uint64_t* words, std::size_t n, const ZigguratMap& f,
                                     double* out);

#include <vemo/common.h>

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

#endif
