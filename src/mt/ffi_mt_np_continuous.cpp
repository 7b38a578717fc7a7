// The legacy family's continuous draws (the public vemo/np_continuous.h).
// Each routine resolves the generator, reads and checks its parameters
// (the R wrappers check first, with classed errors; these keep a direct
// .Call from an endless loop or a value the rule gets wrong), then fills.
#include <cmath>

#include <vemo/np_continuous.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "mt/mt_core.h"
#include "mt/mt_np_engine.h"

namespace {

// Below this shape the logs of Johnk's method overflow after nearly every
// uniform, so two such shapes (or every concentration of a Dirichlet) would
// draw without end.
constexpr double TINY_SHAPE = 2.1e-307;
constexpr Domain AT_LEAST_0_1 = FINITE.from(0.1);
constexpr Domain NCP = FROM_0;
constexpr Domain WALD_PARAM = FINITE.from(1e-150).to(1e150);
constexpr Domain KAPPA = FROM_0.to(1e15);

using Engine = MtNpEngine;

template <class Value = double, class Draw, class... Params>
SEXP fill_np(MtState* state, int count, Draw draw, const Params&... params) {
  MtNpDraws source(state);
  return fill_draws<Value>(source, count, draw, params...);
}

template <class Prepare, class Draw, class... Params>
SEXP fill_np_prepared(MtState* state, int count, Prepare prepare, Draw draw, const Params&... params) {
  MtNpDraws source(state);
  return fill_prepared<double>(source, count, prepare, draw, params...);
}

// The Poisson count of a noncentral draw with df <= 1 must stay within the
// Poisson's domain (its mean at most 1e13).
void check_poisson_part(int count, const Recycled& df, const Recycled& ncp) {
  const bool ok = every_draw(count, [](double d, double c) { return d > 1.0 || c / 2.0 <= 1e13; }, df, ncp);
  if (!ok) Rf_error("`ncp` / 2 must be at most 1e13 where the degrees of freedom are at most 1.");
}

}  // namespace

SEXP ffi_mt_np_exponential(SEXP g, SEXP n, SEXP scale) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double s) { return vemo::np_exponential(e, s); },
      Param{scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_gamma(SEXP g, SEXP n, SEXP shape_, SEXP scale_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled shape = read_param({shape_, "shape", FROM_0}, count);
  const Recycled scale = read_param({scale_, "scale", ABOVE_0}, count);
  struct Prepared {
    vemo::GammaShape shape;
    double scale;
  };
  return fill_np_prepared(
      state, count, [](double a, double s) { return Prepared{vemo::gamma_shape(a), s}; },
      [](Engine& e, const Prepared& p) { return vemo::np_gamma(e, p.shape, p.scale); }, shape, scale);
}

SEXP ffi_mt_np_beta(SEXP g, SEXP n, SEXP shape1_, SEXP shape2_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled shape1 = read_param({shape1_, "shape1", ABOVE_0}, count);
  const Recycled shape2 = read_param({shape2_, "shape2", ABOVE_0}, count);
  if (!every_draw(count, [](double a, double b) { return std::isfinite(a + b); }, shape1, shape2)) {
    Rf_error("`shape1` + `shape2` must be finite.");
  }
  if (!every_draw(count, [](double a, double b) { return a >= TINY_SHAPE || b >= TINY_SHAPE; }, shape1, shape2)) {
    Rf_error("`shape1` or `shape2` must be at least 2.1e-307.");
  }
  return fill_np_prepared(
      state, count, [](double a, double b) { return vemo::beta_shapes(a, b); },
      [](Engine& e, const vemo::BetaShapes& s) { return vemo::np_beta(e, s); }, shape1, shape2);
}

// ncp NULL is the central draw.
SEXP ffi_mt_np_chisq(SEXP g, SEXP n, SEXP df_, SEXP ncp_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled df = read_param({df_, "df", ABOVE_0}, count);
  if (Rf_isNull(ncp_)) {
    return fill_np_prepared(
        state, count, [](double d) { return vemo::gamma_shape(d / 2.0); },
        [](Engine& e, const vemo::GammaShape& s) { return vemo::np_chisq(e, s); }, df);
  }
  const Recycled ncp = read_param({ncp_, "ncp", NCP}, count);
  check_poisson_part(count, df, ncp);
  return fill_np(state, count, [](Engine& e, double d, double c) { return vemo::np_noncentral_chisq(e, d, c); },
                 df, ncp);
}

SEXP ffi_mt_np_f(SEXP g, SEXP n, SEXP df1_, SEXP df2_, SEXP ncp_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled df1 = read_param({df1_, "df1", AT_LEAST_0_1}, count);
  const Recycled df2 = read_param({df2_, "df2", AT_LEAST_0_1}, count);
  if (!every_draw(count, [](double a, double b) { return a * b <= 1e300; }, df1, df2)) {
    Rf_error("`df1` * `df2` must be at most 1e300.");
  }
  if (Rf_isNull(ncp_)) {
    struct Prepared {
      double df1, df2;
      vemo::GammaShape half1, half2;
    };
    return fill_np_prepared(
        state, count,
        [](double a, double b) { return Prepared{a, b, vemo::gamma_shape(a / 2.0), vemo::gamma_shape(b / 2.0)}; },
        [](Engine& e, const Prepared& p) { return vemo::np_f(e, p.df1, p.df2, p.half1, p.half2); }, df1, df2);
  }
  const Recycled ncp = read_param({ncp_, "ncp", NCP}, count);
  check_poisson_part(count, df1, ncp);
  return fill_np(state, count,
                 [](Engine& e, double a, double b, double c) { return vemo::np_noncentral_f(e, a, b, c); }, df1,
                 df2, ncp);
}

SEXP ffi_mt_np_t(SEXP g, SEXP n, SEXP df_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled df = read_param({df_, "df", AT_LEAST_0_1}, count);
  struct Prepared {
    vemo::GammaShape half;
    double root;
  };
  return fill_np_prepared(
      state, count, [](double d) { return Prepared{vemo::gamma_shape(d / 2.0), std::sqrt(d / 2.0)}; },
      [](Engine& e, const Prepared& p) { return vemo::np_t(e, p.half, p.root); }, df);
}

SEXP ffi_mt_np_cauchy(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double l, double s) { return vemo::np_cauchy(e, l, s); },
      Param{location, "location", FINITE}, Param{scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_lognormal(SEXP g, SEXP n, SEXP meanlog, SEXP sdlog) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double m, double s) { return vemo::np_lognormal(e, m, s); },
      Param{meanlog, "meanlog", FINITE}, Param{sdlog, "sdlog", FROM_0});
}

SEXP ffi_mt_np_pareto(SEXP g, SEXP n, SEXP shape) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double a) { return vemo::np_pareto(e, a); },
      Param{shape, "shape", ABOVE_0});
}

SEXP ffi_mt_np_weibull(SEXP g, SEXP n, SEXP shape, SEXP scale) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double a, double s) { return vemo::np_weibull(e, a, s); },
      Param{shape, "shape", FROM_0}, Param{scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_power(SEXP g, SEXP n, SEXP shape) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double a) { return vemo::np_power(e, a); },
      Param{shape, "shape", ABOVE_0});
}

SEXP ffi_mt_np_laplace(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double l, double s) { return vemo::np_laplace(e, l, s); },
      Param{location, "location", FINITE}, Param{scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_gumbel(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double l, double s) { return vemo::np_gumbel(e, l, s); },
      Param{location, "location", FINITE}, Param{scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_logistic(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double l, double s) { return vemo::np_logistic(e, l, s); },
      Param{location, "location", FINITE}, Param{scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_rayleigh(SEXP g, SEXP n, SEXP scale) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double s) { return vemo::np_rayleigh(e, s); },
      Param{scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_wald(SEXP g, SEXP n, SEXP mean_, SEXP scale_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled mean = read_param({mean_, "mean", WALD_PARAM}, count);
  const Recycled scale = read_param({scale_, "scale", WALD_PARAM}, count);
  if (!every_draw(count, [](double m, double s) { return m / s <= 1e5; }, mean, scale)) {
    Rf_error("`mean` / `scale` must be at most 1e5.");
  }
  return fill_np(state, count, [](Engine& e, double m, double s) { return vemo::np_wald(e, m, s); }, mean, scale);
}

SEXP ffi_mt_np_triangular(SEXP g, SEXP n, SEXP min_, SEXP max_, SEXP mode_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled min = read_param({min_, "min", FINITE}, count);
  const Recycled max = read_param({max_, "max", FINITE}, count);
  const Recycled mode = read_param({mode_, "mode", FINITE}, count);
  const bool ok = every_draw(
      count, [](double a, double b, double c) { return a < b && b - a <= 1e150 && a <= c && c <= b; }, min, max,
      mode);
  if (!ok) Rf_error("`min` must be below `max` by at most 1e150, with `mode` from `min` to `max`.");
  return fill_np(state, count,
                 [](Engine& e, double a, double b, double c) { return vemo::np_triangular(e, a, b, c); }, min, max,
                 mode);
}

SEXP ffi_mt_np_vonmises(SEXP g, SEXP n, SEXP mu, SEXP kappa) {
  return declared_draws<double, MtNpDraws>(
      generator_mt(g), n, [](Engine& e, double m, double k) { return vemo::np_vonmises(e, m, k); },
      Param{mu, "mu", FINITE}, Param{kappa, "kappa", KAPPA});
}

// An n by k matrix, row i the i-th draw.
SEXP ffi_mt_np_dirichlet(SEXP g, SEXP n, SEXP alpha_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  // By its length first: a long compact sequence is never made whole.
  if (Rf_xlength(alpha_) > 2147483647) Rf_error("`alpha` must have at most 2147483647 elements.");
  const Recycled alpha = read_values({alpha_, "alpha", ABOVE_0});
  const int k = static_cast<int>(alpha.length());
  double sum = 0.0;
  for (int j = 0; j < k; ++j) sum = sum + alpha[j];
  if (!std::isfinite(sum)) Rf_error("`alpha` must have a finite sum.");
  if (!any_element(alpha, [](double a) { return a >= TINY_SHAPE; })) {
    Rf_error("`alpha` must have an element of at least 2.1e-307.");
  }
  SEXP out = PROTECT(Rf_allocMatrix(REALSXP, count, k));
  auto* shapes = reinterpret_cast<vemo::GammaShape*>(R_alloc(k, sizeof(vemo::GammaShape)));
  double* row = reinterpret_cast<double*>(R_alloc(2 * static_cast<size_t>(k), sizeof(double)));
  for (int j = 0; j < k; ++j) shapes[j] = vemo::gamma_shape(alpha[j]);
  double* values = REAL(out);
  MtNpDraws source(state);
  in_chunks(count, [&](int start, int end) {
    for (int i = start; i < end; ++i) {
      vemo::np_dirichlet(source.engine(), shapes, k, row, row + k);
      for (int j = 0; j < k; ++j) values[i + static_cast<R_xlen_t>(count) * j] = row[j];
    }
    source.settle();
  }, k > 0 ? (VEMO_CHUNK + k - 1) / k : VEMO_CHUNK);
  UNPROTECT(1);
  return out;
}
