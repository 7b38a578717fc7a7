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

#include "host/declared.h"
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

// Laws drawn as Draw(engine, p[i]...): the draw a direct call, inlined.
// Each routine file keeps its own: the same templates shared from a header
// made these light draws 4-19% slower, measured, with the draws inlined
// either way.
template <double (*Draw)(Pcg64Words&, double)>
SEXP one_param_law(SEXP g, SEXP n, const Param& p) {
  const auto draw = [](auto& e, double a) { return Draw(e, a); };
  return declare(generator_pcg64(g), n, p).draws<Pcg64Draws>(draw);
}

template <double (*Draw)(Pcg64Words&, double, double)>
SEXP two_param_law(SEXP g, SEXP n, const Param& p, const Param& q) {
  const auto draw = [](auto& e, double a, double b) { return Draw(e, a, b); };
  return declare(generator_pcg64(g), n, p, q).draws<Pcg64Draws>(draw);
}

}  // namespace

SEXP ffi_pcg64_t(SEXP g, SEXP n, SEXP df) {
  return declare(generator_pcg64(g), n, Param{df, "df", DF})
      .prepared<Pcg64Draws>(vemo::student_df, [](auto& e, const vemo::StudentDf& p) { return vemo::dist_t(e, p); });
}

SEXP ffi_pcg64_noncentral_chisq(SEXP g, SEXP n, SEXP df, SEXP ncp) {
  const auto draw = [](auto& e, const vemo::NoncentralChisq& p) { return vemo::dist_noncentral_chisq(e, p); };
  return declare(generator_pcg64(g), n, Param{df, "df", ABOVE_0}, Param{ncp, "ncp", FROM_0})
      .where(poisson_ncp_ok, "`ncp` must be at most 2e13 where `df` is at most 1.")
      .then([&draw](Pcg64State* state, int count, const Recycled& dfs, const Recycled& ncps) {
        // A df whose half rounds to 0 may draw nothing (with a Poisson count of 0).
        if (any_element(dfs, [](double v) { return v / 2.0 == 0.0; })) {
          Pcg64OneByOne source(state);
          return fill_prepared<double>(source, count, vemo::noncentral_chisq, draw, dfs, ncps);
        }
        Pcg64Draws source(state);
        return fill_prepared<double>(source, count, vemo::noncentral_chisq, draw, dfs, ncps);
      });
}

SEXP ffi_pcg64_f(SEXP g, SEXP n, SEXP df1, SEXP df2, SEXP ncp) {
  const Param first{df1, "df1", DF}, second{df2, "df2", DF};
  const auto draw = [](auto& e, const vemo::FDfs& p) { return vemo::dist_f(e, p); };
  if (ncp == R_NilValue) {
    return declare(generator_pcg64(g), n, first, second)
        .prepared<Pcg64Draws>([](double a, double b) { return vemo::f_dfs(a, b, 0.0); }, draw);
  }
  return declare(generator_pcg64(g), n, first, second, Param{ncp, "ncp", FROM_0})
      .where([](double a, double, double c) { return poisson_ncp_ok(a, c); },
             "`ncp` must be at most 2e13 where `df1` is at most 1.")
      .prepared<Pcg64Draws>(vemo::f_dfs, draw);
}

SEXP ffi_pcg64_cauchy(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return two_param_law<vemo::dist_cauchy<Pcg64Words>>(g, n, {location, "location", FINITE}, {scale, "scale", ABOVE_0});
}

SEXP ffi_pcg64_wald(SEXP g, SEXP n, SEXP mean, SEXP scale) {
  return declare(generator_pcg64(g), n, Param{mean, "mean", WALD}, Param{scale, "scale", WALD})
      .where([](double m, double s) { return m / s <= 1e5; }, "`mean` must be at most 1e5 times `scale`.")
      .prepared<Pcg64Draws>(vemo::wald_params,
                            [](auto& e, const vemo::WaldParams& p) { return vemo::dist_wald(e, p); });
}

SEXP ffi_pcg64_vonmises(SEXP g, SEXP n, SEXP mu, SEXP kappa) {
  return declare(generator_pcg64(g), n, Param{mu, "mu", FINITE}, Param{kappa, "kappa", FROM_0})
      .prepared<Pcg64Draws>(vemo::vonmises_params,
                            [](auto& e, const vemo::VonMisesParams& p) { return vemo::dist_vonmises(e, p); });
}

SEXP ffi_pcg64_pareto(SEXP g, SEXP n, SEXP shape) {
  return one_param_law<vemo::dist_pareto<Pcg64Words>>(g, n, {shape, "shape", ABOVE_0});
}

SEXP ffi_pcg64_weibull(SEXP g, SEXP n, SEXP shape, SEXP scale) {
  return declare(generator_pcg64(g), n, Param{shape, "shape", ABOVE_0}, Param{scale, "scale", ABOVE_0})
      .then([](Pcg64State* state, int count, const Recycled& shapes, const Recycled& scales) {
        if (all_scalar(shapes, scales)) {
          // Exponentials in runs, their powers in a tight loop.
          const WeibullParams p = weibull_params(shapes[0], scales[0]);
          return fill_from_words(state, count, [&p](Pcg64Words& words, double* out, std::size_t k) {
            pcg64_continuous::fill_weibull(words, p.shape, p.scale, out, k);
          });
        }
        Pcg64Draws source(state);
        return fill_prepared<double>(
            source, count, weibull_params,
            [](auto& e, const WeibullParams& p) { return vemo::dist_weibull(e, p.shape, p.scale); }, shapes, scales);
      });
}

SEXP ffi_pcg64_power(SEXP g, SEXP n, SEXP shape) {
  return declare(generator_pcg64(g), n, Param{shape, "shape", ABOVE_0})
      .prepared<Pcg64Draws>(vemo::inverse_shape,
                            [](auto& e, const vemo::InverseShape& p) { return vemo::dist_power(e, p); });
}

SEXP ffi_pcg64_rayleigh(SEXP g, SEXP n, SEXP scale) {
  return one_param_law<vemo::dist_rayleigh<Pcg64Words>>(g, n, {scale, "scale", FROM_0});
}

SEXP ffi_pcg64_laplace(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return two_param_law<vemo::dist_laplace<Pcg64Words>>(g, n, {location, "location", FINITE}, {scale, "scale", FROM_0});
}

SEXP ffi_pcg64_gumbel(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return two_param_law<vemo::dist_gumbel<Pcg64Words>>(g, n, {location, "location", FINITE}, {scale, "scale", FROM_0});
}


SEXP ffi_pcg64_logistic(SEXP g, SEXP n, SEXP location, SEXP scale) {
  return declare(generator_pcg64(g), n, Param{location, "location", FINITE}, Param{scale, "scale", FROM_0})
      .then([](Pcg64State* state, int count, const Recycled& locations, const Recycled& scales) {
        if (all_scalar(locations, scales)) {
          // Uniforms in runs, their logs in a tight loop.
          const double l = locations[0], s = scales[0];
          return fill_from_words(state, count, [l, s](Pcg64Words& words, double* out, std::size_t k) {
            pcg64_continuous::fill_logistic(words, l, s, out, k);
          });
        }
        Pcg64Draws source(state);
        return fill_draws<double>(
            source, count, [](auto& e, double l, double s) { return vemo::dist_logistic(e, l, s); }, locations,
            scales);
      });
}

SEXP ffi_pcg64_triangular(SEXP g, SEXP n, SEXP min, SEXP max, SEXP mode) {
  return declare(generator_pcg64(g), n, Param{min, "min", FINITE}, Param{max, "max", FINITE},
                 Param{mode, "mode", FINITE})
      .where([](double lo, double hi, double peak) { return lo < hi && hi - lo <= 1e150 && lo <= peak && peak <= hi; },
             "`min`, `max` and `mode` must have min < max, max - min at most 1e150 and min <= mode <= max.")
      .prepared<Pcg64Draws>(vemo::triangular_params,
                            [](auto& e, const vemo::TriangularParams& p) { return vemo::dist_triangular(e, p); });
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
