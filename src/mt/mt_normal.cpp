#include "mt/mt_normal.h"

#include <cmath>

#include "rounded.h"

// Every deviate must be the same bits whatever the compiler flags: each
// product that feeds a sum is rounded on its own (see rounded.h).
static inline double rounded(double v) { return vemo_rounded(v); }

static inline bool take_cached(MtState* state, double* z) {
  if (state->has_cached_normal == 0) return false;
  *z = state->cached_normal;
  state->has_cached_normal = 0;
  state->cached_normal = 0.0;
  return true;
}

static inline void put_cached(MtState* state, double z) {
  state->cached_normal = z;
  state->has_cached_normal = 1;
}

double mt_gauss(MtState* state, double mu, double sigma) {
  double z;
  if (!take_cached(state, &z)) {
    const double angle = mt_next_double(state) * 6.283185307179586;
    const double u2 = mt_next_double(state);
    const double radius = std::sqrt(std::log(1.0 - u2) * -2.0);
    z = std::cos(angle) * radius;
    put_cached(state, radius * std::sin(angle));
  }
  return rounded(z * sigma) + mu;
}

double mt_polar(MtState* state, double mean, double sd) {
  double z;
  if (!take_cached(state, &z)) {
    double x1, x2, r2;
    do {
      // 2u is exact, so these two could not change if fused; kept uniform.
      x1 = rounded(2.0 * mt_next_double(state)) - 1.0;
      x2 = rounded(2.0 * mt_next_double(state)) - 1.0;
      r2 = rounded(x1 * x1) + rounded(x2 * x2);
    } while (r2 >= 1.0 || r2 == 0.0);
    const double f = std::sqrt((std::log(r2) * -2.0) / r2);
    put_cached(state, x1 * f);
    z = f * x2;
  }
  return rounded(z * sd) + mean;
}
