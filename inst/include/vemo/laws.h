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

// ---------------------------------------------------------------------------
// von Mises, values in [-pi, pi]: its parameters, and the uniform and Best
// and Fisher's rejection that both families draw by (PCG64's adds a wrapped
// normal for large kappa, in vemo/continuous.h).

// pi and 2 pi as doubles; 2 pi is exactly twice pi.
constexpr double CONTINUOUS_PI = 3.141592653589793;
constexpr double CONTINUOUS_TWO_PI = 6.283185307179586;

namespace detail {

// The s of Best and Fisher's rejection for kappa from 1e-8: 1 / kappa + kappa
// below 1e-5, else (1 + rho^2) / (2 rho) from r = 1 + sqrt(1 + 4 kappa^2)
// and rho = (r - sqrt(2 r)) / (2 kappa).
inline double vonmises_s(double kappa) {
  if (kappa < 1e-5) return 1.0 / kappa + kappa;
  const double r = 1.0 + std::sqrt(1.0 + rounded((4.0 * kappa) * kappa));
  const double rho = (r - std::sqrt(2.0 * r)) / (2.0 * kappa);
  return (1.0 + rounded(rho * rho)) / (2.0 * rho);
}

// Below kappa = 1e-8: pi (2 U() - 1), mu unused.
template <class Engine>
inline double vonmises_uniform(Engine& e) {
  return CONTINUOUS_PI * (rounded(2.0 * e.random()) - 1.0);
}

}  // namespace detail

// t reduced to [-pi, pi]: fmod(|t| + pi, 2 pi) - pi, negated when t < 0.
// Not the identity on [-pi, pi] ((|t| + pi) - pi rounds).
inline double vonmises_reduce(double t) {
  const double m = std::fmod(std::fabs(t) + CONTINUOUS_PI, CONTINUOUS_TWO_PI) - CONTINUOUS_PI;
  return t < 0.0 ? -m : m;
}

enum VonMisesRule { VONMISES_UNIFORM, VONMISES_WRAPPED, VONMISES_REJECTION };

struct VonMisesParams {
  VonMisesRule rule;
  double mu;
  double kappa;
  double s;               // the rejection's s
  double inv_root_kappa;  // sqrt(1 / kappa), for the wrapped normal
};

inline VonMisesParams vonmises_params(double mu, double kappa) {
  VonMisesParams p = {VONMISES_REJECTION, mu, kappa, 0.0, 0.0};
  if (kappa < 1e-8) {
    p.rule = VONMISES_UNIFORM;
  } else if (kappa > 1e6) {
    p.rule = VONMISES_WRAPPED;
    p.inv_root_kappa = std::sqrt(1.0 / kappa);
  } else {
    p.s = detail::vonmises_s(kappa);
  }
  return p;
}

namespace detail {

// Best and Fisher's rejection, two U() an attempt, then one more U() for the
// side of mu.
template <class Engine>
inline double vonmises_rejection(Engine& e, const VonMisesParams& p) {
  const double s = p.s, kappa = p.kappa;
  double w;
  for (;;) {
    const double u = e.random();
    const double z = std::cos(CONTINUOUS_PI * u);
    w = (1.0 + rounded(s * z)) / (s + z);
    const double y = kappa * (s - w);
    const double v = e.random();
    if (rounded(y * (2.0 - y)) - v >= 0.0) break;
    // v = 0 gives log(+Inf), which accepts.
    if ((std::log(y / v) + 1.0) - y >= 0.0) break;
  }
  const double u = e.random();
  double t = std::acos(w);
  if (u < 0.5) t = -t;
  return vonmises_reduce(t + p.mu);
}

}  // namespace detail

}  // namespace vemo

#endif
