/*
 * Builds the tables for weighted draws in order: running sums, bucket starts, then the padded copy
 * that mt_weighted_index() reads.
 */
#include "mt/mt_sample.h"

#include <limits>

MtWeighted mt_weighted_prepare(const double* prob, int64_t n, double* cum, int64_t* first) {
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    sum += prob[i];
    cum[i] = sum;
  }
  return mt_weighted_guide(cum, n, sum, first);
}

MtWeighted mt_weighted_guide(const double* cum, int64_t n, double total, int64_t* first) {
  MtWeighted w{cum, n - 1, total, static_cast<double>(n) / total, n, first, 0, nullptr};
  int64_t b = 0;
  for (int64_t i = 0; i < w.searched; ++i) {
    // Lookups use this same function, so rounding cannot put a sum and an equal x in different
    // buckets.
    const int64_t own = mt_weighted_bucket(&w, cum[i]);
    while (b <= own) first[b++] = i;
  }
  while (b <= n) first[b++] = w.searched;
  int64_t most = 0;
  for (b = 0; b < n; ++b) most = first[b + 1] - first[b] > most ? first[b + 1] - first[b] : most;
  // If the fullest bucket holds 4 sums, steps is 3 and the window 8.
  w.steps = most == 0 ? 0 : mt_bit_length(static_cast<uint64_t>(most));
  return w;
}

void mt_weighted_pad(MtWeighted* w, double* padded) {
  for (int64_t i = 0; i < w->searched; ++i) padded[i] = w->cum[i];
  const int64_t width = int64_t{1} << w->steps;
  // A search can start at w->searched, so even zero steps need one infinity to read.
  for (int64_t i = 0; i < width; ++i) padded[w->searched + i] = std::numeric_limits<double>::infinity();
  w->padded = padded;
}
