// More continuous distributions over an engine, built from the normal Z,
// exponential E, gamma G(a), Poisson P(lambda) and beta draws of
// vemo/distributions.h: Student's t, the (noncentral) chi-squared and F,
// Cauchy, Wald, von Mises, Pareto (Lomax form), Weibull, power, Rayleigh and
// Dirichlet, and through vemo/laws.h (the draws this family shares with
// MT19937's legacy one) Laplace, Gumbel, logistic and triangular. The same
// code the R functions pcg64_t(), pcg64_chisq(), ... run, so the same
// generator state gives the same values, bit for bit and in the same order.
//
// Each rule fixes the order of its draws and of its floating-point
// operations: every operation is rounded on its own, a product that feeds a
// sum goes through detail::rounded(), and the C library function named (log,
// log1p, expm1, pow, sqrt, cos, acos, fmod) is part of the rule. Where a form
// looks roundabout (a reciprocal multiplied, sums taken from the right, a
// location of 0 not added) it keeps the values of the published algorithm.
//
// An Engine has `double random()` and `uint64_t next64()`, as for the normal.
// None of these draws touches a pending 32-bit half-word.
//
// Each law with set-up work has a struct of its parameters and constants,
// made once by a function named after it (as gamma_shape() is for the gamma)
// for any number of draws, and a dist_*() taking it; the values are the same
// as working the constants out for every draw.
//
// C++11 or later; no R headers, no exceptions, no allocation. Nothing is
// checked at run time: each function states its parameters' domain.
#ifndef VEMO_CONTINUOUS_H
#define VEMO_CONTINUOUS_H

#include <cmath>
#include <cstdint>

#include "common.h"
#include "distributions.h"
#include "laws.h"

namespace vemo {

// ---------------------------------------------------------------------------
// Chi-squared, Student's t, noncentral chi-squared and F.

// Chi-squared with df > 0 degrees of freedom, given the gamma shape df / 2:
// 2 G(df / 2), as pcg64_chisq() draws it.
template <class Engine>
inline double dist_chisq(Engine& e, const GammaShape& half_df) {
  return 2.0 * dist_gamma(e, half_df);
}

template <class Engine>
inline double dist_chisq(Engine& e, double df) {
  return dist_chisq(e, gamma_shape(df / 2.0));
}

struct StudentDf {
  GammaShape half;   // df / 2
  double root_half;  // sqrt(df / 2)
};

inline StudentDf student_df(double df) {
  const double half = df / 2.0;
  return StudentDf{gamma_shape(half), std::sqrt(half)};
}

// Student's t, df > 0 (from 0.1 in R, where G(df / 2) seldom underflows):
// z = Z, then g = G(df / 2); (sqrt(df / 2) z) / sqrt(g).
template <class Engine>
inline double dist_t(Engine& e, const StudentDf& p) {
  const double z = dist_normal(e);
  const double g = dist_gamma(e, p.half);
  return (p.root_half * z) / std::sqrt(g);
}

template <class Engine>
inline double dist_t(Engine& e, double df) {
  return dist_t(e, student_df(df));
}

// Noncentral chi-squared X(df, ncp), df > 0, ncp >= 0, by three rules: the
// central chi-squared when ncp = 0; for df > 1 a central one of df - 1
// degrees plus the square of a normal about sqrt(ncp); for df <= 1 a
// central one of df + 2i degrees, i a Poisson count of mean ncp / 2 (at
// most 1e13, the Poisson's bound: ncp up to 2e13).
enum NoncentralRule { NONCENTRAL_NONE, NONCENTRAL_NORMAL, NONCENTRAL_POISSON };

struct NoncentralChisq {
  NoncentralRule rule;
  double df;
  GammaShape shape;      // df / 2, or (df - 1) / 2 for the normal rule
  double root_ncp;       // sqrt(ncp), for the normal rule
  PoissonMean half_ncp;  // ncp / 2, for the Poisson rule (whose shape varies)
};

inline NoncentralChisq noncentral_chisq(double df, double ncp) {
  NoncentralChisq p;
  p.df = df;
  p.root_ncp = 0.0;
  p.half_ncp = poisson_mean(0.0);
  if (ncp == 0.0) {
    p.rule = NONCENTRAL_NONE;
    p.shape = gamma_shape(df / 2.0);
  } else if (df > 1.0) {
    p.rule = NONCENTRAL_NORMAL;
    p.shape = gamma_shape((df - 1.0) / 2.0);
    p.root_ncp = std::sqrt(ncp);
  } else {
    p.rule = NONCENTRAL_POISSON;
    p.shape = gamma_shape(0.0);
    p.half_ncp = poisson_mean(ncp / 2.0);
  }
  return p;
}

template <class Engine>
inline double dist_noncentral_chisq(Engine& e, const NoncentralChisq& p) {
  switch (p.rule) {
    case NONCENTRAL_NONE:
      return dist_chisq(e, p.shape);
    case NONCENTRAL_NORMAL: {
      const double c = dist_chisq(e, p.shape);
      const double y = dist_normal(e) + p.root_ncp;
      return c + detail::rounded(y * y);
    }
    default: {
      const int64_t i = dist_poisson(e, p.half_ncp);
      // 2i is exact as a double (i is at most a few times 1e13).
      return dist_chisq(e, p.df + static_cast<double>(2 * i));
    }
  }
}

template <class Engine>
inline double dist_noncentral_chisq(Engine& e, double df, double ncp) {
  return dist_noncentral_chisq(e, noncentral_chisq(df, ncp));
}

// F with df1, df2 > 0 (from 0.1 in R, where both chi-squares seldom
// underflow together to give 0 / 0) and noncentrality ncp >= 0 (0 is the
// central F): (X(df1, ncp) df2) / (chi(df2) df1), the numerator drawn first.
struct FDfs {
  NoncentralChisq numerator;
  GammaShape half_df2;
  double df1;
  double df2;
};

inline FDfs f_dfs(double df1, double df2, double ncp) {
  return FDfs{noncentral_chisq(df1, ncp), gamma_shape(df2 / 2.0), df1, df2};
}

template <class Engine>
inline double dist_f(Engine& e, const FDfs& p) {
  const double a = dist_noncentral_chisq(e, p.numerator) * p.df2;
  const double b = dist_chisq(e, p.half_df2) * p.df1;
  return a / b;
}

template <class Engine>
inline double dist_f(Engine& e, double df1, double df2, double ncp = 0.0) {
  return dist_f(e, f_dfs(df1, df2, ncp));
}

// ---------------------------------------------------------------------------
// Cauchy and Wald.

// Cauchy with a finite location and scale > 0: C = z1 / z2 of two normals
// in turn, scale C when location is 0 (either sign, so that the defaults
// keep a -0.0), else location + scale C. C is +-Inf when z2 is 0 and NaN
// when both are, as they come.
template <class Engine>
inline double dist_cauchy(Engine& e, double location, double scale) {
  return detail::law_cauchy(e, detail::ZigguratNormal(), location, scale);
}

// Wald (inverse Gaussian) with mean mu and scale lambda, each from 1e-150
// to 1e150 with mu / lambda at most 1e5 (in R): outside, the rule
// overflows, underflows or cancels. (WaldParams and wald_params() are in
// vemo/laws.h.)
//
// y = mu Z^2; x = mu + h (y - sqrt(4 lambda y + y^2)); then u = U(): x when
// u <= mu / (mu + x), else mu^2 / x.
template <class Engine>
inline double dist_wald(Engine& e, const WaldParams& p) {
  return detail::law_wald(e, detail::ZigguratNormal(), p);
}

template <class Engine>
inline double dist_wald(Engine& e, double mean, double scale) {
  return dist_wald(e, wald_params(mean, scale));
}

// ---------------------------------------------------------------------------
// von Mises, mu finite and kappa >= 0, values in [-pi, pi]: uniform below
// kappa = 1e-8, a wrapped normal above 1e6, and Best and Fisher's rejection
// between. (VonMisesParams, vonmises_params() and vonmises_reduce() are in
// vemo/laws.h.)

namespace detail {

// mu + Z / sqrt(kappa) brought into [-pi, pi]: 2 pi added or taken once,
// and reduced only if that leaves it outside (mu itself far outside).
template <class Engine>
double vonmises_wrapped(Engine& e, const VonMisesParams& p) {
  double t = p.mu + rounded(p.inv_root_kappa * dist_normal(e));
  if (t < -CONTINUOUS_PI) t = t + CONTINUOUS_TWO_PI;
  if (t > CONTINUOUS_PI) t = t - CONTINUOUS_TWO_PI;
  if (t < -CONTINUOUS_PI || t > CONTINUOUS_PI) t = vonmises_reduce(t);
  return t;
}

}  // namespace detail

template <class Engine>
inline double dist_vonmises(Engine& e, const VonMisesParams& p) {
  switch (p.rule) {
    case VONMISES_UNIFORM:
      return detail::vonmises_uniform(e);
    case VONMISES_WRAPPED:
      return detail::vonmises_wrapped(e, p);
    default:
      return detail::vonmises_rejection(e, p);
  }
}

template <class Engine>
inline double dist_vonmises(Engine& e, double mu, double kappa) {
  return dist_vonmises(e, vonmises_params(mu, kappa));
}

// ---------------------------------------------------------------------------
// Powers and logs of one exponential or uniform.

// Pareto in the Lomax form (values from 0), shape a > 0: expm1(E / a).
// 1 + x is the classical Pareto with minimum 1.
template <class Engine>
inline double dist_pareto(Engine& e, double a) {
  return std::expm1(dist_exponential(e) / a);
}

// A shape a > 0 kept with 1 / a, the exponent of the Weibull and power draws.
struct InverseShape {
  double inv_a;
};

inline InverseShape inverse_shape(double a) { return InverseShape{1.0 / a}; }

// Weibull, shape a > 0 and scale > 0: pow(E, 1 / a) scale.
template <class Engine>
inline double dist_weibull(Engine& e, const InverseShape& p, double scale) {
  return std::pow(dist_exponential(e), detail::opaque(p.inv_a)) * scale;
}

template <class Engine>
inline double dist_weibull(Engine& e, double a, double scale = 1.0) {
  return dist_weibull(e, inverse_shape(a), scale);
}

// Power, shape a > 0, values in [0, 1]: pow(-expm1(-E), 1 / a).
template <class Engine>
inline double dist_power(Engine& e, const InverseShape& p) {
  return std::pow(-std::expm1(-dist_exponential(e)), detail::opaque(p.inv_a));
}

template <class Engine>
inline double dist_power(Engine& e, double a) {
  return dist_power(e, inverse_shape(a));
}

// Rayleigh, scale >= 0: scale sqrt(2 E).
template <class Engine>
inline double dist_rayleigh(Engine& e, double scale) {
  return scale * std::sqrt(2.0 * dist_exponential(e));
}

// ---------------------------------------------------------------------------
// Dirichlet, alpha[0..k) all above 0, k >= 1: one vector of k values per
// draw, written to out[0..k).

// The tail sums tails[j] = alpha[j] + ... + alpha[k - 1], accumulated from
// the right (a total less a running prefix sum rounds differently).
inline void dirichlet_tails(const double* alpha, int64_t k, double* tails) {
  tails[k - 1] = alpha[k - 1];
  for (int64_t j = k - 2; j >= 0; --j) tails[j] = tails[j + 1] + alpha[j];
}

// Whether every alpha is below 0.1, where the vector is drawn by breaking a
// stick with betas rather than by normalising gammas (which then underflow
// too often).
inline bool dirichlet_by_betas(const double* alpha, int64_t k) {
  for (int64_t j = 0; j < k; ++j) {
    if (!(alpha[j] < 0.1)) return false;
  }
  return true;
}

// Stick-breaking: v = B(alpha[j], tails[j + 1]) for j = 0 .. k - 2 in turn,
// out[j] = acc v, acc = acc (1 - v); out[k - 1] = the acc left. `tails` may
// be `out` itself: tails[j + 1] is read before out[j] is written. `shapes`,
// when given, holds beta_shapes(alpha[j], tails[j + 1]) for each j.
template <class Engine>
inline void dist_dirichlet_betas(Engine& e, const double* alpha, const double* tails, int64_t k,
                                 double* out, const BetaShapes* shapes = nullptr) {
  double acc = 1.0;
  for (int64_t j = 0; j + 1 < k; ++j) {
    const double v = shapes != nullptr ? dist_beta(e, shapes[j]) : dist_beta(e, alpha[j], tails[j + 1]);
    out[j] = acc * v;
    acc = acc * (1.0 - v);
  }
  out[k - 1] = acc;
}

// Normalised gammas: out[j] = G(alpha[j]) in turn, S their sum from the
// left, each then multiplied by 1 / S (not divided by S). `shapes`, when
// given, holds gamma_shape(alpha[j]) for each j.
template <class Engine>
inline void dist_dirichlet_gammas(Engine& e, const double* alpha, int64_t k, double* out,
                                  const GammaShape* shapes = nullptr) {
  for (int64_t j = 0; j < k; ++j) {
    out[j] = shapes != nullptr ? dist_gamma(e, shapes[j]) : dist_gamma(e, alpha[j]);
  }
  double sum = out[0];
  for (int64_t j = 1; j < k; ++j) sum = sum + out[j];
  const double inv = 1.0 / sum;
  for (int64_t j = 0; j < k; ++j) out[j] = out[j] * inv;
}

template <class Engine>
inline void dist_dirichlet(Engine& e, const double* alpha, int64_t k, double* out) {
  if (dirichlet_by_betas(alpha, k)) {
    dirichlet_tails(alpha, k, out);
    dist_dirichlet_betas(e, alpha, out, k, out);
  } else {
    dist_dirichlet_gammas(e, alpha, k, out);
  }
}

}  // namespace vemo

#endif
