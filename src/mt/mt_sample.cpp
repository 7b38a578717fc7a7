#include "mt/mt_sample.h"

MtWeighted mt_weighted_prepare(const double* prob, int64_t n, double* cum, int64_t* first) {
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    sum += prob[i];
    cum[i] = sum;
  }
  MtWeighted w{cum, n - 1, sum, static_cast<double>(n) / sum, n, first};
  int64_t b = 0;
  for (int64_t i = 0; i < w.searched; ++i) {
    const int64_t own = mt_weighted_bucket(&w, cum[i]);
    while (b <= own) first[b++] = i;
  }
  while (b <= n) first[b++] = w.searched;
  return w;
}
