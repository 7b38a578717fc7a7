// PCG64 distributions (normal, log-normal, exponential, gamma, beta,
// chi-squared, Poisson) and uniform ranges, with parameters recycled along
// the draws. The algorithms are the public header's (vemo/distributions.h);
// here the parameters are read and the vectors filled.
#include <cmath>
#include <cstddef>

#include <vemo/distributions.h>

#include "host/declared.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_draws.h"
#include "pcg64/pcg64_fill.h"
#include "pcg64/pcg64_gamma_fill.h"
#include "pcg64/pcg64_poisson_fill.h"
#include "pcg64/pcg64_words.h"
#include "pcg64/pcg64_ziggurat.h"

namespace {

using vemo::detail::rounded;

// Means below which single-valued Poisson fills walk several chains of
// products at once (pcg64_poisson_fill.h): above, they seldom meet soon.
constexpr double POISSON_CHAINS_BELOW = 6.0;

// Draw i is draw(engine, prepare(p[i]...)), where prepare() works out what
// the draws of one parameter set share. When every value takes at least one
// output, the outputs are made ahead in bulk; otherwise one at a time.
template <class Value, class Prepare, class Draw, class... Params>
SEXP fill_outputs(Pcg64State* state, int count, bool all_draw, Prepare prepare, Draw draw,
                const Params&... params) {
  if (!all_draw) {
    Pcg64OneByOne source(state);
    return fill_prepared<Value>(source, count, prepare, draw, params...);
  }
  Pcg64Draws source(state);
  return fill_prepared<Value>(source, count, prepare, draw, params...);
}

bool is_zero(double v) { return v == 0.0; }

// A location and a scale, for the normal and log-normal.
struct Spot {
  double where;
  double spread;
};
Spot spot(double where, double spread) { return Spot{where, spread}; }

// Parameters used as they are.
double as_is(double x) { return x; }

// Normals or exponentials with single parameters, a chunk at a time.
template <bool Normal>
SEXP fill_ziggurat(Pcg64State* state, int count, const ZigguratMap& f) {
  return fill_from_words(state, count, [&f](Pcg64Words& words, double* out, std::size_t n) {
    (Normal ? pcg64_fill_normal : pcg64_fill_exponential)(words, f, out, n);
  });
}

// The exponential and gamma take a scale, a rate or neither: NULL for an
// absent one.
enum Spread { NONE, SCALE, RATE };

Spread spread_of(SEXP rate, SEXP scale) {
  if (rate != R_NilValue && scale != R_NilValue) Rf_error("Give `rate` or `scale`, not both.");
  return scale != R_NilValue ? SCALE : rate != R_NilValue ? RATE : NONE;
}

// A gamma shape and its rate or scale.
struct ShapeBy {
  vemo::GammaShape shape;
  double by;
};
ShapeBy shape_by(double shape, double by) { return ShapeBy{vemo::gamma_shape(shape), by}; }

// A vector of ones for the absent parameter, so each form is one fill.
SEXP spread_param(SEXP rate, SEXP scale, Spread spread) {
  return spread == SCALE ? scale : spread == RATE ? rate : Rf_ScalarReal(1.0);
}

}  // namespace

SEXP ffi_pcg64_uniform_recycled(SEXP g, SEXP n, SEXP min, SEXP max) {
  return uniform_draws(generator_pcg64(g), n, min, max, pcg64_fill_uniform, pcg64_fill_doubles);
}

SEXP ffi_pcg64_normal(SEXP g, SEXP n, SEXP mean, SEXP sd) {
  return declare(generator_pcg64(g), n, Param{mean, "mean", FINITE}, Param{sd, "sd", FROM_0})
      .then([](Pcg64State* state, int count, const Recycled& means, const Recycled& sds) {
        if (all_scalar(means, sds)) {
          return fill_ziggurat<true>(state, count, ZigguratMap{ZIG_AFFINE, means[0], sds[0]});
        }
        return fill_outputs<double>(
            state, count, true, spot,
            [](auto& e, const Spot& p) { return p.where + rounded(p.spread * vemo::dist_normal(e)); }, means, sds);
      });
}

SEXP ffi_pcg64_lognormal(SEXP g, SEXP n, SEXP meanlog, SEXP sdlog) {
  return declare(generator_pcg64(g), n, Param{meanlog, "meanlog", FINITE}, Param{sdlog, "sdlog", FROM_0})
      .then([](Pcg64State* state, int count, const Recycled& meanlogs, const Recycled& sdlogs) {
        if (all_scalar(meanlogs, sdlogs)) {
          const ZigguratMap f{ZIG_AFFINE, meanlogs[0], sdlogs[0]};
          return fill_from_words(state, count, [&f](Pcg64Words& words, double* out, std::size_t k) {
            pcg64_fill_normal(words, f, out, k);
            for (std::size_t i = 0; i < k; ++i) out[i] = std::exp(out[i]);
          });
        }
        return fill_outputs<double>(
            state, count, true, spot,
            [](auto& e, const Spot& p) { return std::exp(p.where + rounded(p.spread * vemo::dist_normal(e))); },
            meanlogs, sdlogs);
      });
}

SEXP ffi_pcg64_exponential(SEXP g, SEXP n, SEXP rate, SEXP scale) {
  Pcg64State* state = generator_pcg64(g);
  const Spread spread = spread_of(rate, scale);
  SEXP by = PROTECT(spread_param(rate, scale, spread));
  SEXP out = declare(state, n, Param{by, spread == RATE ? "rate" : "scale", ABOVE_0})
      .then([spread](Pcg64State* state, int count, const Recycled& bys) {
        if (bys.scalar()) {
          const ZigguratFinish finish = spread == RATE ? ZIG_DIVIDE : spread == SCALE ? ZIG_TIMES : ZIG_AS_IS;
          return fill_ziggurat<false>(state, count, ZigguratMap{finish, 0.0, bys[0]});
        }
        if (spread == RATE) {
          return fill_outputs<double>(
              state, count, true, as_is, [](auto& e, double r) { return vemo::dist_exponential(e) / r; }, bys);
        }
        // A scale (without either, the single 1 above).
        return fill_outputs<double>(
            state, count, true, as_is, [](auto& e, double s) { return vemo::dist_exponential(e) * s; }, bys);
      });
  UNPROTECT(1);
  return out;
}

namespace {

// Gammas below shape 1 with single parameters: a batched fill, then the
// rate or scale.
SEXP fill_gamma_small(Pcg64State* state, int count, double shape, Spread spread, double b) {
  const vemo::GammaShape gamma = vemo::gamma_shape(shape);
  return fill_from_words(state, count, [&gamma, spread, b](Pcg64Words& words, double* values, std::size_t k) {
    pcg64_fill_gamma_small(words, gamma, values, k);
    if (spread == RATE) {
      for (std::size_t i = 0; i < k; ++i) values[i] = values[i] / b;
    } else if (spread == SCALE) {
      for (std::size_t i = 0; i < k; ++i) values[i] = values[i] * b;
    }
  });
}

SEXP gamma_draws(Pcg64State* state, int count, const Recycled& shape, const Recycled& by, Spread spread) {
  if (all_scalar(shape, by) && shape[0] > 0.0 && shape[0] < 1.0) {
    return fill_gamma_small(state, count, shape[0], spread, by[0]);
  }
  // A shape of 0 gives 0 without a draw.
  const bool all_draw = !any_element(shape, is_zero);
  if (spread == RATE) {
    return fill_outputs<double>(
        state, count, all_draw, shape_by,
        [](auto& e, const ShapeBy& p) { return vemo::dist_gamma(e, p.shape) / p.by; }, shape, by);
  }
  if (spread == SCALE) {
    return fill_outputs<double>(
        state, count, all_draw, shape_by,
        [](auto& e, const ShapeBy& p) { return vemo::dist_gamma(e, p.shape) * p.by; }, shape, by);
  }
  return fill_outputs<double>(
      state, count, all_draw, vemo::gamma_shape,
      [](auto& e, const vemo::GammaShape& p) { return vemo::dist_gamma(e, p); }, shape);
}

}  // namespace

SEXP ffi_pcg64_gamma(SEXP g, SEXP n, SEXP shape, SEXP rate, SEXP scale) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled shapes = read_param({shape, "shape", FROM_0}, count);
  const Spread spread = spread_of(rate, scale);
  SEXP by = PROTECT(spread_param(rate, scale, spread));
  SEXP out = gamma_draws(state, count, shapes, read_param({by, spread == RATE ? "rate" : "scale", ABOVE_0}, count),
                         spread);
  UNPROTECT(1);
  return out;
}

SEXP ffi_pcg64_beta(SEXP g, SEXP n, SEXP shape1, SEXP shape2) {
  return declare(generator_pcg64(g), n, Param{shape1, "shape1", ABOVE_0}, Param{shape2, "shape2", ABOVE_0})
      .where(shape_sum_ok, SHAPE_SUM)
      .then([](Pcg64State* state, int count, const Recycled& a, const Recycled& b) {
        if (all_scalar(a, b) && a[0] > 1.0 && b[0] > 1.0) {
          const vemo::BetaShapes shapes = vemo::beta_shapes(a[0], b[0]);
          return fill_from_words(state, count, [&shapes](Pcg64Words& words, double* values, std::size_t k) {
            pcg64_fill_beta_gammas(words, shapes, values, k);
          });
        }
        return fill_outputs<double>(
            state, count, true, vemo::beta_shapes,
            [](auto& e, const vemo::BetaShapes& p) { return vemo::dist_beta(e, p); }, a, b);
      });
}

SEXP ffi_pcg64_chisq(SEXP g, SEXP n, SEXP df) {
  // df / 2 may round to a shape of 0, which draws nothing.
  return declare(generator_pcg64(g), n, Param{df, "df", ABOVE_0})
      .then([](Pcg64State* state, int count, const Recycled& dfs) {
        return fill_outputs<double>(
            state, count, !any_element(dfs, [](double v) { return v / 2.0 == 0.0; }),
            [](double d) { return vemo::gamma_shape(d / 2.0); },
            [](auto& e, const vemo::GammaShape& p) { return 2.0 * vemo::dist_gamma(e, p); }, dfs);
      });
}

namespace {

SEXP poisson_draws(Pcg64State* state, int count, const Recycled& lambda) {
  if (lambda.scalar() && lambda[0] > 0.0 && lambda[0] < POISSON_CHAINS_BELOW) {
    const double limit = vemo::poisson_mean(lambda[0]).limit;
    return fill_from_words(state, count, [limit](Pcg64Words& words, double* values, std::size_t k) {
      pcg64_fill_poisson_products(words, limit, values, k);
    });
  }
  if (lambda.scalar() && lambda[0] >= 10.0) {
    const vemo::PoissonMean mean = vemo::poisson_mean(lambda[0]);
    return fill_from_words(state, count, [&mean](Pcg64Words& words, double* values, std::size_t k) {
      pcg64_fill_poisson_ptrs(words, mean, values, k);
    });
  }
  return fill_outputs<double>(
      state, count, !any_element(lambda, is_zero), vemo::poisson_mean,
      [](auto& e, const vemo::PoissonMean& p) { return static_cast<double>(vemo::dist_poisson(e, p)); }, lambda);
}

}  // namespace

SEXP ffi_pcg64_poisson(SEXP g, SEXP n, SEXP lambda) {
  return counts_result(declare(generator_pcg64(g), n, Param{lambda, "lambda", POISSON_MEAN}).then(poisson_draws));
}
