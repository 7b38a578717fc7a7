// The checks of the sampling routines' weights `prob`. The R wrappers check
// first with friendlier messages; these keep a direct .Call from undefined
// behaviour or an endless loop.
#ifndef VEMO_HOST_WEIGHTS_H
#define VEMO_HOST_WEIGHTS_H

#include <climits>
#include <cmath>

#include "host/r.h"

// A double vector of 1 to INT_MAX weights: its length. Refused by its length
// before any element is read: a long compact sequence would otherwise be
// expanded in full.
inline R_xlen_t weights_length(SEXP prob) {
  if (TYPEOF(prob) != REALSXP || Rf_xlength(prob) == 0 || Rf_xlength(prob) > INT_MAX) {
    Rf_error("`prob` must be a double vector of 1 to 2147483647 weights.");
  }
  return Rf_xlength(prob);
}

inline void weights_sum_check(double sum) {
  if (!(sum > 0 && std::isfinite(sum))) Rf_error("`prob` must have a positive, finite sum.");
}

struct WeightsSeen {
  R_xlen_t positive;  // how many are above 0
  double sum;         // made one weight after another, when asked for
};

// Every weight finite and not negative. A routine whose set-up sums the
// weights anyway checks that sum instead (Summed false), sparing a pass.
template <bool Summed>
inline WeightsSeen weights_seen(const double* p, R_xlen_t n) {
  WeightsSeen seen{0, 0.0};
  for (R_xlen_t i = 0; i < n; ++i) {
    if (!(std::isfinite(p[i]) && p[i] >= 0)) Rf_error("`prob` must hold finite weights that are not negative.");
    seen.positive += p[i] > 0;
    if (Summed) seen.sum += p[i];
  }
  return seen;
}

struct Weights {
  R_xlen_t length;
  R_xlen_t positive;
};

// Finite, not negative, with a positive, finite sum.
inline Weights check_weights(SEXP prob) {
  const R_xlen_t n = weights_length(prob);
  const WeightsSeen seen = weights_seen<true>(REAL(prob), n);
  weights_sum_check(seen.sum);
  return Weights{n, seen.positive};
}

#endif
