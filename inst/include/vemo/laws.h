// The draws that PCG64's continuous family (vemo/continuous.h) and MT19937's
// legacy one (vemo/np_continuous.h) share, each written once over an engine:
// Laplace, Gumbel, logistic and triangular, which take only uniforms
// e.random() and are the same rule in both (the np_*() functions forward to
// these dist_*() ones), and Cauchy and Wald, which differ only in their
// normal deviate: `normal(e)` draws one, the ziggurat's for PCG64 and the
// polar method's for the legacy family. Each family states its own
// parameter domains.
//
// Each floating-point operation is rounded on its own in the order written,
// a product that feeds a sum through detail::rounded().
//
// C++11 or later; no R headers, no exceptions, no allocation.
#ifndef VEMO_LAWS_H
#define VEMO_LAWS_H

#include <cmath>

#include "common.h"

namespace vemo {

namespace detail {

// A uniform above 0: a U() of 0 is drawn again.
template <class Engine>
double positive_unit(Engine& e) {
  double u;
  do {
    u = e.random();
  } while (!(u > 0.0));
  return u;
}

}  // namespace detail

// Laplace, finite location and scale >= 0: u > 0 by redrawing; location -
// scale log((2 - u) - u) when u >= 0.5, else location + scale log(u + u).
template <class Engine>
inline double dist_laplace(Engine& e, double location, double scale) {
  using detail::rounded;
  const double u = detail::positive_unit(e);
  if (u >= 0.5) return location - rounded(scale * std::log((2.0 - u) - u));
  return location + rounded(scale * std::log(u + u));
}

// Gumbel, finite location and scale >= 0: u = 1 - U(), drawn again while it
// is 1; location - scale log(-log(u)).
template <class Engine>
inline double dist_gumbel(Engine& e, double location, double scale) {
  double u;
  do {
    u = 1.0 - e.random();
  } while (!(u < 1.0));
  return location - detail::rounded(scale * std::log(-std::log(u)));
}

// Logistic, finite location and scale >= 0: u > 0 by redrawing; location +
// scale log(u / (1 - u)).
template <class Engine>
inline double dist_logistic(Engine& e, double location, double scale) {
  const double u = detail::positive_unit(e);
  return location + detail::rounded(scale * std::log(u / (1.0 - u)));
}

// ---------------------------------------------------------------------------
// Triangular, min < max, min <= mode <= max, max - min at most 1e150 (in R:
// beyond about 1.3e154 the products overflow).
struct TriangularParams {
  double min;
  double max;
  double ratio;  // (mode - min) / (max - min)
  double lp;     // (mode - min) (max - min)
  double rp;     // (max - mode) (max - min)
};

inline TriangularParams triangular_params(double min, double max, double mode) {
  const double base = max - min;
  const double left = mode - min;
  return TriangularParams{min, max, left / base, left * base, (max - mode) * base};
}

// u = U(): min + sqrt(u lp) when u <= ratio, else max - sqrt((1 - u) rp).
template <class Engine>
inline double dist_triangular(Engine& e, const TriangularParams& p) {
  const double u = e.random();
  if (u <= p.ratio) return p.min + std::sqrt(u * p.lp);
  return p.max - std::sqrt((1.0 - u) * p.rp);
}

template <class Engine>
inline double dist_triangular(Engine& e, double min, double max, double mode) {
  return dist_triangular(e, triangular_params(min, max, mode));
}

// ---------------------------------------------------------------------------
// Cauchy and Wald, over a normal deviate.

// Wald (inverse Gaussian) with mean mu and scale lambda, with its constants.
struct WaldParams {
  double mean;
  double four_scale;  // 4 lambda
  double half_ratio;  // mu / (2 lambda)
};

inline WaldParams wald_params(double mean, double scale) {
  return WaldParams{mean, 4.0 * scale, mean / (2.0 * scale)};
}

namespace detail {

// c = z1 / z2 of two normals in turn; scale c when location is 0 (either
// sign, so that the standard Cauchy keeps a -0.0), else location + scale c.
template <class Engine, class Normal>
inline double law_cauchy(Engine& e, Normal normal, double location, double scale) {
  const double z1 = normal(e);
  const double z2 = normal(e);
  const double c = z1 / z2;
  if (location == 0.0) return scale * c;
  return location + rounded(scale * c);
}

// y = mu Z^2; x = mu + h (y - sqrt(4 lambda y + y^2)); then u = U(): x when
// u <= mu / (mu + x), else mu^2 / x.
template <class Engine, class Normal>
inline double law_wald(Engine& e, Normal normal, const WaldParams& p) {
  const double mu = p.mean;
  double y = normal(e);
  y = (mu * y) * y;
  const double root = std::sqrt(rounded(p.four_scale * y) + rounded(y * y));
  const double x = mu + rounded(p.half_ratio * (y - root));
  const double u = e.random();
  if (u <= mu / (mu + x)) return x;
  return (mu * mu) / x;
}

}  // namespace detail

}  // namespace vemo

#endif
