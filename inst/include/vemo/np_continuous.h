// The legacy family of continuous MT19937 draws: the draws that much existing
// simulation code seeded from one integer was written against, bit for bit.
// The same code the vemo R package runs for mt_np_exponential(),
// mt_np_gamma(), ... (and vemo::mt19937's np_ methods call it).
//
// An Engine here has e.random(), one 53-bit uniform U() as mt_random() draws
// it, and e.randn(), one standard normal N() of the polar method with the
// engine's one cached value (as mt_randn() with its defaults; the cache is
// shared with the engine's gauss() and randn()). Every function states which
// of the two it uses, in which order; a function that never takes N() leaves
// the cache as it was.
//
// Each floating-point operation is rounded on its own in the order written:
// a product that feeds a sum goes through detail::rounded(), so no build
// fuses the two. Which C library function is called (log rather than log1p,
// exp(x) - 1 rather than expm1) is part of each rule. Nothing is checked at
// run time: each function states the parameters it expects.
//
// C++11 or later; no R headers, no exceptions, no allocation, no global state.
#ifndef VEMO_NP_CONTINUOUS_H
#define VEMO_NP_CONTINUOUS_H

#include <cmath>
#include <cstdint>

#include "common.h"
#include "distributions.h"  // GammaShape, BetaShapes, dist_poisson()
#include "laws.h"           // the rules this family shares with PCG64's

namespace vemo {

// The standard exponential of this family, -log(1 - U()): one uniform. A
// uniform of 0 gives -0.0, kept.
template <class Engine>
inline double np_standard_exponential(Engine& e) {
  return -std::log(1.0 - e.random());
}

namespace detail {

// This family's exponential and normal deviates as function objects, for the
// rules it shares with PCG64's: with them the gamma for 0 < a < 1 takes
// u = U() and then an exponential (one more U()) an attempt, and the gamma
// above 1, the Cauchy and the Wald take N().
struct NpExponential {
  template <class Engine>
  double operator()(Engine& e) const {
    return np_standard_exponential(e);
  }
};

struct NpNormal {
  template <class Engine>
  double operator()(Engine& e) const {
    return e.randn();
  }
};

template <class Engine>
double np_gamma_draw(Engine& e, const GammaShape& s, double* log_x) {
  double x;
  if (s.a == 1.0) {
    x = np_standard_exponential(e);
  } else if (s.a == 0.0) {
    x = 0.0;
  } else if (s.a < 1.0) {
    return gamma_small(e, s, NpExponential(), log_x);
  } else {
    x = gamma_large(e, s, NpNormal());
  }
  if (log_x) *log_x = std::log(x);
  return x;
}

}  // namespace detail

// The standard gamma G(a) (scale 1) of shape a >= 0: a = 0 gives 0.0 and
// draws nothing; a = 1 is np_standard_exponential(); below 1 a rejection
// from Ahrens and Dieter's GS idea (two U() an attempt); above 1 Marsaglia
// and Tsang's method, the only case that takes N().
template <class Engine>
inline double np_standard_gamma(Engine& e, const GammaShape& s) {
  return detail::np_gamma_draw(e, s, nullptr);
}

template <class Engine>
inline double np_standard_gamma(Engine& e, double a) {
  return np_standard_gamma(e, gamma_shape(a));
}

// G(a) with its logarithm in *log_x: for a value of the low branch below 1,
// log(u) / a from that attempt's uniform, finite even where the value
// underflows to 0; otherwise log() of the value.
template <class Engine>
inline double np_standard_gamma_log(Engine& e, const GammaShape& s, double* log_x) {
  return detail::np_gamma_draw(e, s, log_x);
}

// ---------------------------------------------------------------------------
// Gamma-based draws

// scale * E, scale > 0: one uniform.
template <class Engine>
inline double np_exponential(Engine& e, double scale) {
  return scale * np_standard_exponential(e);
}

// scale * G(shape), shape >= 0 and scale > 0.
template <class Engine>
inline double np_gamma(Engine& e, const GammaShape& shape, double scale) {
  return scale * np_standard_gamma(e, shape);
}

template <class Engine>
inline double np_gamma(Engine& e, double shape, double scale) {
  return np_gamma(e, gamma_shape(shape), scale);
}

// Beta with shapes a, b > 0 (BetaShapes from vemo/distributions.h). When
// neither exceeds 1, Johnk's method: u = U(), v = U(), x = u^(1/a),
// y = v^(1/b), drawn again while x + y > 1; x / (x + y), or where both
// powers underflowed the same ratio in logs, drawn again when both logs are
// -Inf (a zero uniform with the other log overflowing), which would give NaN.
// Otherwise G(a), then G(b), and G(a) / (G(a) + G(b)).
template <class Engine>
inline double np_beta(Engine& e, const BetaShapes& s) {
  return detail::beta_johnk_or_gammas(
      e, s, [](Engine& en, const GammaShape& g) { return np_standard_gamma(en, g); },
      [](double, double, double m) { return m == -HUGE_VAL; });
}

template <class Engine>
inline double np_beta(Engine& e, double a, double b) {
  return np_beta(e, beta_shapes(a, b));
}

// The chi-square of df > 0: 2 G(df / 2); shape = gamma_shape(df / 2).
template <class Engine>
inline double np_chisq(Engine& e, const GammaShape& shape) {
  return 2.0 * np_standard_gamma(e, shape);
}

template <class Engine>
inline double np_chisq(Engine& e, double df) {
  return np_chisq(e, gamma_shape(df / 2.0));
}

// The noncentral chi-square, df > 0 and ncp >= 0 (ncp / 2 within the
// Poisson's domain when df <= 1): ncp = 0 is the central draw; above 1 df,
// a central draw of df - 1, then one N(); otherwise a Poisson count i of
// mean ncp / 2, then a central draw of df + 2i.
template <class Engine>
inline double np_noncentral_chisq(Engine& e, double df, double ncp) {
  if (ncp == 0.0) return np_chisq(e, df);
  if (df > 1.0) {
    const double c = np_chisq(e, df - 1.0);
    const double z = e.randn() + std::sqrt(ncp);
    return c + detail::rounded(z * z);
  }
  const double i = static_cast<double>(dist_poisson(e, ncp / 2.0));
  return np_chisq(e, df + detail::rounded(2.0 * i));
}

// F with df1, df2 > 0 (df1 * df2 finite): chi-squares of df1, then df2;
// (c1 * df2) / (c2 * df1). shape1 and shape2 are gamma_shape(df1 / 2) and
// gamma_shape(df2 / 2).
template <class Engine>
inline double np_f(Engine& e, double df1, double df2, const GammaShape& shape1, const GammaShape& shape2) {
  const double c1 = np_chisq(e, shape1);
  const double c2 = np_chisq(e, shape2);
  return (c1 * df2) / (c2 * df1);
}

template <class Engine>
inline double np_f(Engine& e, double df1, double df2) {
  return np_f(e, df1, df2, gamma_shape(df1 / 2.0), gamma_shape(df2 / 2.0));
}

// The noncentral F: the noncentral chi-square of (df1, ncp) times df2, then
// a chi-square of df2.
template <class Engine>
inline double np_noncentral_f(Engine& e, double df1, double df2, double ncp) {
  const double t = np_noncentral_chisq(e, df1, ncp) * df2;
  const double c2 = np_chisq(e, df2);
  return t / (c2 * df1);
}

// Student's t with df > 0: z = N(), then d = G(df / 2);
// (sqrt(df / 2) * z) / sqrt(d). half = gamma_shape(df / 2), root =
// sqrt(df / 2).
template <class Engine>
inline double np_t(Engine& e, const GammaShape& half, double root) {
  const double z = e.randn();
  const double d = np_standard_gamma(e, half);
  return (root * z) / std::sqrt(d);
}

template <class Engine>
inline double np_t(Engine& e, double df) {
  return np_t(e, gamma_shape(df / 2.0), std::sqrt(df / 2.0));
}

// Dirichlet with concentrations alpha[0..k), k >= 1, each > 0 and at least
// one from 2.1e-307: out[j] = G(alpha_j) / the sum of the k gammas. Where
// that sum is so small that its reciprocal overflows (0 included), the
// ratios are taken in logs, from each gamma's log companion; a draw whose
// logs are all -Inf is made again. shapes[j] = gamma_shape(alpha[j]);
// logs[0..k) is scratch.
template <class Engine>
inline void np_dirichlet(Engine& e, const GammaShape* shapes, int k, double* out, double* logs) {
  for (;;) {
    double acc = 0.0;
    for (int j = 0; j < k; ++j) {
      out[j] = np_standard_gamma_log(e, shapes[j], &logs[j]);
      acc = acc + out[j];
    }
    const double inv = 1.0 / acc;
    if (std::isfinite(inv)) {
      for (int j = 0; j < k; ++j) out[j] = out[j] * inv;
      return;
    }
    double m = -HUGE_VAL;
    for (int j = 0; j < k; ++j) m = logs[j] > m ? logs[j] : m;
    if (m == -HUGE_VAL) continue;
    double t = 0.0;
    for (int j = 0; j < k; ++j) {
      logs[j] = logs[j] - m;
      t = t + std::exp(logs[j]);
    }
    const double log_t = std::log(t);
    for (int j = 0; j < k; ++j) out[j] = std::exp(logs[j] - log_t);
    return;
  }
}

// ---------------------------------------------------------------------------
// Normal-based draws

// The Cauchy: z1 = N(), then z2 = N(); scale * (z1 / z2), plus location
// when location is not 0 (so the standard Cauchy keeps -0.0).
template <class Engine>
inline double np_cauchy(Engine& e, double location, double scale) {
  return detail::law_cauchy(e, detail::NpNormal(), location, scale);
}

// exp(meanlog + sdlog * N()), sdlog >= 0.
template <class Engine>
inline double np_lognormal(Engine& e, double meanlog, double sdlog) {
  return std::exp(meanlog + detail::rounded(sdlog * e.randn()));
}

// The Wald (inverse Gaussian), mean and scale > 0: y = N(), then U().
template <class Engine>
inline double np_wald(Engine& e, double mean, double scale) {
  return detail::law_wald(e, detail::NpNormal(), wald_params(mean, scale));
}

// ---------------------------------------------------------------------------
// One-uniform draws (Laplace, Gumbel and logistic draw again past a uniform
// the rule cannot use)

// The Lomax form of the Pareto, values from 0, shape > 0:
// exp(E / shape) - 1 (not expm1).
template <class Engine>
inline double np_pareto(Engine& e, double shape) {
  return std::exp(np_standard_exponential(e) / shape) - 1.0;
}

// scale * E^(1 / shape), shape >= 0 and scale > 0; shape 0 gives 0.0 and
// draws nothing.
template <class Engine>
inline double np_weibull(Engine& e, double shape, double scale) {
  if (shape == 0.0) return 0.0;
  return scale * std::pow(np_standard_exponential(e), detail::opaque(1.0 / shape));
}

// The power distribution on [0, 1], shape > 0: (1 - exp(-E))^(1 / shape).
template <class Engine>
inline double np_power(Engine& e, double shape) {
  return std::pow(1.0 - std::exp(-np_standard_exponential(e)), detail::opaque(1.0 / shape));
}

// Laplace, scale > 0: a uniform u > 0 (a 0 is drawn again), then
// location - scale log(2 - u - u) from 0.5 up, location + scale log(u + u)
// below.
template <class Engine>
inline double np_laplace(Engine& e, double location, double scale) {
  return dist_laplace(e, location, scale);
}

// Gumbel, scale > 0: u = 1 - U(), drawn again while u is 1;
// location - scale log(-log(u)).
template <class Engine>
inline double np_gumbel(Engine& e, double location, double scale) {
  return dist_gumbel(e, location, scale);
}

// Logistic, scale > 0: a uniform u > 0; location + scale log(u / (1 - u)).
template <class Engine>
inline double np_logistic(Engine& e, double location, double scale) {
  return dist_logistic(e, location, scale);
}

// Rayleigh, scale > 0: scale sqrt(-2 log1p(-U())) (log1p here).
template <class Engine>
inline double np_rayleigh(Engine& e, double scale) {
  return scale * std::sqrt(-2.0 * std::log1p(-e.random()));
}

// Triangular on [min, max], min < max, with min <= mode <= max: one uniform.
template <class Engine>
inline double np_triangular(Engine& e, double min, double max, double mode) {
  return dist_triangular(e, min, max, mode);
}

// Von Mises on [-pi, pi], mu finite, 0 <= kappa <= 1e15: uniform below
// 1e-8 (one U(), mu unused); otherwise Best and Fisher's rejection, two U()
// an attempt, and one more for the side of mu.
template <class Engine>
inline double np_vonmises(Engine& e, double mu, double kappa) {
  if (kappa < 1e-8) return detail::vonmises_uniform(e);
  // No wrapped normal for large kappa here: the rejection all the way.
  const VonMisesParams p = {VONMISES_REJECTION, mu, kappa, detail::vonmises_s(kappa), 0.0};
  return detail::vonmises_rejection(e, p);
}

// Whether vemo::mt19937's np_ methods whose rejection loops a parameter
// could keep from ending take these parameters: the R functions' domains (a
// NaN never lies in them). Outside them the methods give NaN without drawing.
inline bool np_gamma_valid(double shape, double scale = 1.0) {
  return shape >= 0.0 && std::isfinite(shape) && scale > 0.0 && std::isfinite(scale);
}
inline bool np_beta_valid(double a, double b) {
  return a > 0.0 && b > 0.0 && std::isfinite(a + b) && (a >= 2.1e-307 || b >= 2.1e-307);
}
// The noncentral draws take a Poisson count of mean ncp / 2 at most 1 df.
inline bool np_noncentral_valid(double df, double ncp) {
  return ncp >= 0.0 && std::isfinite(ncp) && !(df <= 1.0 && ncp / 2.0 > DIST_POISSON_LAMBDA_MAX);
}
inline bool np_chisq_valid(double df) { return df > 0.0 && std::isfinite(df); }
inline bool np_t_valid(double df) { return df >= 0.1 && std::isfinite(df); }
inline bool np_f_valid(double df1, double df2) { return np_t_valid(df1) && np_t_valid(df2) && df1 * df2 <= 1e300; }
inline bool np_vonmises_valid(double mu, double kappa) {
  return std::isfinite(mu) && kappa >= 0.0 && kappa <= 1e15;
}

}  // namespace vemo

#endif
