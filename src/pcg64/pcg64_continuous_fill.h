// Logistic and Weibull values of single parameters from PCG64 outputs that
// Pcg64Words has made: the same values, and outputs taken, as one
// dist_logistic() (dist_weibull()) after another. Plain C++; no R headers.
//
// The uniforms (the exponentials) are made first, and the C library calls
// then run over them in tight loops. Nearly every logistic value takes
// exactly one output, a nonzero uniform: a run of those is read in place,
// and a zero uniform, which the rule draws again, is left to one whole draw.
#ifndef VEMO_PCG64_CONTINUOUS_FILL_H
#define VEMO_PCG64_CONTINUOUS_FILL_H

#include <cmath>
#include <cstddef>
#include <cstdint>

#include <vemo/continuous.h>

#include "pcg64/pcg64_bulk_common.h"
#include "pcg64/pcg64_words.h"
#include "pcg64/pcg64_ziggurat.h"

namespace pcg64_continuous {

// n values into out: run(words, k, out) writes the raw values of the leading
// outputs of words[0..k) it takes alone and returns how many; finish(out, m)
// turns m raw values into values; one(words) draws one whole value.
template <class Run, class Finish, class One>
void fill_in_runs(Pcg64Words& words, double* out, std::size_t n, Run run, Finish finish, One one) {
  for (std::size_t i = 0; i < n;) {
    const std::size_t left = n - i;
    words.expect(left);
    words.ensure();
    const std::size_t avail = words.available();
    const std::size_t taken = run(words.peek(), avail < left ? avail : left, out + i);
    words.skip(taken);
    finish(out + i, taken);
    i += taken;
    if (i == n) break;
    words.expect(n - i);
    out[i++] = one(words);
  }
}

// The uniforms of the leading outputs whose uniform is not 0 (which the
// rule draws again).
inline std::size_t positive_uniform_run(const uint64_t* words, std::size_t n, double* out) {
  std::size_t i = 0;
  for (; i < n && (words[i] >> 11) != 0; ++i) out[i] = pcg64_bulk::unit_double(words[i]);
  return i;
}

// location + scale log(u / (1 - u)), the logs in a tight loop.
inline void fill_logistic(Pcg64Words& words, double location, double scale, double* out, std::size_t n) {
  fill_in_runs(
      words, out, n, positive_uniform_run,
      [location, scale](double* v, std::size_t m) {
        for (std::size_t j = 0; j < m; ++j) v[j] = location + vemo::detail::rounded(scale * std::log(v[j] / (1.0 - v[j])));
      },
      [location, scale](Pcg64Words& w) { return vemo::dist_logistic(w, location, scale); });
}

// pow(E, 1 / shape) scale: the exponentials first, their powers then in a
// tight loop.
inline void fill_weibull(Pcg64Words& words, const vemo::InverseShape& shape, double scale, double* out,
                         std::size_t n) {
  pcg64_fill_exponential(words, ZIG_STANDARD, out, n);
  const double power = vemo::detail::opaque(shape.inv_a);
  for (std::size_t j = 0; j < n; ++j) out[j] = std::pow(out[j], power) * scale;
}

}  // namespace pcg64_continuous

#endif
