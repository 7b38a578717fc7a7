// PCG64 t, F, Cauchy, Wald, von Mises, Pareto, Weibull, power, Rayleigh,
// Laplace, Gumbel, logistic, triangular and Dirichlet draws, with parameters
// recycled along the draws. The rules are the public header's
// (vemo/continuous.h); here the parameters are read and checked (the R
// wrappers check first, with classed errors) and the vectors filled. Every
// value takes one output at least, so outputs are made ahead in bulk.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <vemo/continuous.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "pcg64/pcg64_continuous_fill.h"
#include "pcg64/pcg64_fill.h"
#include "pcg64/pcg64_words.h"

namespace {

// Below 0.1 the gammas underflow to 0 too often (an infinite t, a NaN F).
constexpr Domain DF = FINITE.from(0.1);
// Beyond these the Wald rule overflows, underflows or cancels.
constexpr Domain WALD = FINITE.from(1e-150).to(1e150);

// The noncentral chi-squared's Poisson (where df <= 1) has a mean of ncp / 2,
// at most 1e13.
bool poisson_ncp_ok(double df, double ncp) { return df > 1.0 || ncp <= 2e13; }

// A Weibull shape's inverse and its scale.
struct WeibullParams {
  vemo::InverseShape shape;
  double scale;
};
WeibullParams weibull_params(double shape, double scale) {
  return WeibullParams{vemo::inverse_shape(shape), scale};
}

// A vector of `count` doubles from a fill over outputs made ahead:
// fill(words, out, n) writes n values, chunk by chunk.
template <class Fill>
SEXP fill_in_chunks(Pcg64State* state, int count, Fill fill) {
  return fill_vector<double>(count, [state, &fill](double* values, int start, int end) {
    Pcg64Words words(state);
    fill(words, values + start, static_cast<std::size_t>(end - start));
  });
}

}  // namespace

SEXP ffi_pcg64_t(SEXP g, SEXP n, SEXP df_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled df = read_param({df_, "df", DF}, count);
  Pcg64Draws source(state);
  return fill_prepared<double>(
      source, count, vemo::student_df,
      [](auto& e, const vemo::StudentDf& p) { return vemo::dist_t(e, p); }, df);
}

SEXP ffi_pcg64_noncentral_chisq(SEXP g, SEXP n, SEXP df_, SEXP ncp_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled df = read_param({df_, "df", ABOVE_0}, count);
  const Recycled ncp = read_param({ncp_, "ncp", FROM_0}, count);
  if (!every_draw(count, poisson_ncp_ok, df, ncp)) Rf_error("`ncp` must be at most 2e13 where `df` is at most 1.");
  const auto draw = [](auto& e, const vemo::NoncentralChisq& p) { return vemo::dist_noncentral_chisq(e, p); };
  // A df whose half rounds to 0 may draw nothing (with a Poisson count of 0).
  if (any_element(df, [](double v) { return v / 2.0 == 0.0; })) {
    Pcg64OneByOne source(state);
    return fill_prepared<double>(source, count, vemo::noncentral_chisq, draw, df, ncp);
  }
  Pcg64Draws source(state);
  return fill_prepared<double>(source, count, vemo::noncentral_chisq, draw, df, ncp);
}

SEXP ffi_pcg64_f(SEXP g, SEXP n, SEXP df1_, SEXP df2_, SEXP ncp_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled df1 = read_param({df1_, "df1", DF}, count);
  const Recycled df2 = read_param({df2_, "df2", DF}, count);
  Pcg64Draws source(state);
  const auto draw = [](auto& e, const vemo::FDfs& p) { return vemo::dist_f(e, p); };
  if (ncp_ == R_NilValue) {
    return fill_prepared<double>(
        source, count, [](double a, double b) { return vemo::f_dfs(a, b, 0.0); }, draw, df1, df2);
  }
  const Recycled ncp = read_param({ncp_, "ncp", FROM_0}, count);
  if (!every_draw(count, poisson_ncp_ok, df1, ncp)) Rf_error("`ncp` must be at most 2e13 where `df1` is at most 1.");
  return fill_prepared<double>(source, count, vemo::f_dfs, draw, df1, df2, ncp);
}

SEXP ffi_pcg64_cauchy(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return declared_draws<double, Pcg64Draws>(
      generator_pcg64(g), n, [](auto& e, double l, double s) { return vemo::dist_cauchy(e, l, s); },
      Param{location, "location", FINITE}, Param{scale, "scale", ABOVE_0});
}

SEXP ffi_pcg64_wald(SEXP g, SEXP n, SEXP mean_, SEXP scale_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled mean = read_param({mean_, "mean", WALD}, count);
  const Recycled scale = read_param({scale_, "scale", WALD}, count);
  if (!every_draw(count, [](double m, double s) { return m / s <= 1e5; }, mean, scale)) {
    Rf_error("`mean` must be at most 1e5 times `scale`.");
  }
  Pcg64Draws source(state);
  return fill_prepared<double>(
      source, count, vemo::wald_params,
      [](auto& e, const vemo::WaldParams& p) { return vemo::dist_wald(e, p); }, mean, scale);
}

SEXP ffi_pcg64_vonmises(SEXP g, SEXP n, SEXP mu_, SEXP kappa_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled mu = read_param({mu_, "mu", FINITE}, count);
  const Recycled kappa = read_param({kappa_, "kappa", FROM_0}, count);
  Pcg64Draws source(state);
  return fill_prepared<double>(
      source, count, vemo::vonmises_params,
      [](auto& e, const vemo::VonMisesParams& p) { return vemo::dist_vonmises(e, p); }, mu, kappa);
}

SEXP ffi_pcg64_pareto(SEXP g, SEXP n, SEXP shape) {
  return declared_draws<double, Pcg64Draws>(
      generator_pcg64(g), n, [](auto& e, double a) { return vemo::dist_pareto(e, a); },
      Param{shape, "shape", ABOVE_0});
}

SEXP ffi_pcg64_weibull(SEXP g, SEXP n, SEXP shape_, SEXP scale_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled shape = read_param({shape_, "shape", ABOVE_0}, count);
  const Recycled scale = read_param({scale_, "scale", ABOVE_0}, count);
  if (all_scalar(shape, scale)) {
    // Exponentials in runs, their powers in a tight loop.
    const WeibullParams p = weibull_params(shape[0], scale[0]);
    return fill_in_chunks(state, count, [&p](Pcg64Words& words, double* out, std::size_t k) {
      pcg64_continuous::fill_weibull(words, p.shape, p.scale, out, k);
    });
  }
  Pcg64Draws source(state);
  return fill_prepared<double>(
      source, count, weibull_params,
      [](auto& e, const WeibullParams& p) { return vemo::dist_weibull(e, p.shape, p.scale); }, shape, scale);
}

SEXP ffi_pcg64_power(SEXP g, SEXP n, SEXP shape_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled shape = read_param({shape_, "shape", ABOVE_0}, count);
  Pcg64Draws source(state);
  return fill_prepared<double>(
      source, count, vemo::inverse_shape,
      [](auto& e, const vemo::InverseShape& p) { return vemo::dist_power(e, p); }, shape);
}

SEXP ffi_pcg64_rayleigh(SEXP g, SEXP n, SEXP scale) {
  return declared_draws<double, Pcg64Draws>(
      generator_pcg64(g), n, [](auto& e, double s) { return vemo::dist_rayleigh(e, s); },
      Param{scale, "scale", FROM_0});
}

SEXP ffi_pcg64_laplace(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return declared_draws<double, Pcg64Draws>(
      generator_pcg64(g), n, [](auto& e, double l, double s) { return vemo::dist_laplace(e, l, s); },
      Param{location, "location", FINITE}, Param{scale, "scale", FROM_0});
}

SEXP ffi_pcg64_gumbel(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return declared_draws<double, Pcg64Draws>(
      generator_pcg64(g), n, [](auto& e, double l, double s) { return vemo::dist_gumbel(e, l, s); },
      Param{location, "location", FINITE}, Param{scale, "scale", FROM_0});
}

SEXP ffi_pcg64_logistic(SEXP g, SEXP n, SEXP location_, SEXP scale_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled location = read_param({location_, "location", FINITE}, count);
  const Recycled scale = read_param({scale_, "scale", FROM_0}, count);
  if (all_scalar(location, scale)) {
    // Uniforms in runs, their logs in a tight loop.
    const double l = location[0], s = scale[0];
    return fill_in_chunks(state, count, [l, s](Pcg64Words& words, double* out, std::size_t k) {
      pcg64_continuous::fill_logistic(words, l, s, out, k);
    });
  }
  Pcg64Draws source(state);
  return fill_draws<double>(
      source, count, [](auto& e, double l, double s) { return vemo::dist_logistic(e, l, s); }, location, scale);
}

SEXP ffi_pcg64_triangular(SEXP g, SEXP n, SEXP min_, SEXP max_, SEXP mode_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled min = read_param({min_, "min", FINITE}, count);
  const Recycled max = read_param({max_, "max", FINITE}, count);
  const Recycled mode = read_param({mode_, "mode", FINITE}, count);
  const auto ordered = [](double lo, double hi, double peak) {
    return lo < hi && hi - lo <= 1e150 && lo <= peak && peak <= hi;
  };
  if (!every_draw(count, ordered, min, max, mode)) {
    Rf_error("`min`, `max` and `mode` must have min < max, max - min at most 1e150 and min <= mode <= max.");
  }
  Pcg64Draws source(state);
  return fill_prepared<double>(
      source, count, vemo::triangular_params,
      [](auto& e, const vemo::TriangularParams& p) { return vemo::dist_triangular(e, p); }, min, max, mode);
}

SEXP ffi_pcg64_dirichlet(SEXP g, SEXP n, SEXP alpha_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  // Refused by its length before it is read: a long compact sequence is
  // never made whole.
  if (static_cast<double>(Rf_xlength(alpha_)) * (count > 0 ? count : 1) > 2147483647.0) {
    Rf_error("`n` times the length of `alpha` must be at most 2147483647.");
  }
  const int64_t k = static_cast<int64_t>(read_values({alpha_, "alpha", ABOVE_0}).length());
  const double* alpha = REAL(alpha_);
  // What every draw shares, worked out once: the tail sums and the shapes of
  // the betas, or the shapes of the gammas.
  const bool by_betas = vemo::dirichlet_by_betas(alpha, k);
  double* x = reinterpret_cast<double*>(R_alloc(k, sizeof(double)));
  vemo::BetaShapes* betas = nullptr;
  vemo::GammaShape* gammas = nullptr;
  if (by_betas) {
    vemo::dirichlet_tails(alpha, k, x);
    betas = reinterpret_cast<vemo::BetaShapes*>(R_alloc(k, sizeof(vemo::BetaShapes)));
    for (int64_t j = 0; j + 1 < k; ++j) betas[j] = vemo::beta_shapes(alpha[j], x[j + 1]);
  } else {
    gammas = reinterpret_cast<vemo::GammaShape*>(R_alloc(k, sizeof(vemo::GammaShape)));
    for (int64_t j = 0; j < k; ++j) gammas[j] = vemo::gamma_shape(alpha[j]);
  }
  SEXP out = PROTECT(Rf_allocMatrix(REALSXP, count, static_cast<int>(k)));
  double* values = REAL(out);
  // Only one alpha below 0.1 draws nothing: each vector is 1. Otherwise every
  // vector takes one output at least.
  Pcg64Draws source(state);
  const int rows = VEMO_CHUNK / k > 0 ? static_cast<int>(VEMO_CHUNK / k) : 1;
  in_chunks(count, [&](int start, int end) {
    for (int i = start; i < end; ++i) {
      if (k == 1 && by_betas) {
        x[0] = 1.0;
      } else {
        source.expect(end - i);
        if (by_betas) {
          vemo::dist_dirichlet_betas(source.engine(), alpha, nullptr, k, x, betas);
        } else {
          vemo::dist_dirichlet_gammas(source.engine(), alpha, k, x, gammas);
        }
      }
      for (int64_t j = 0; j < k; ++j) values[i + j * static_cast<R_xlen_t>(count)] = x[j];
    }
    source.settle();
  }, rows);
  UNPROTECT(1);
  return out;
}
