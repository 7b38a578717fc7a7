// PCG64 distributions (normal, log-normal, exponential, gamma, beta,
// chi-squared, Poisson) and uniform ranges, with parameters recycled along
// the draws. The algorithms are the public header's (vemo/distributions.h);
// here the parameters are read and the vectors filled.
#include <cmath>
#include <cstddef>

#include <vemo/distributions.h>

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

// A vector of `count` doubles from a fill that reads outputs made ahead:
// fill(words, out, n) writes n values, chunk by chunk.
template <class Fill>
SEXP fill_from_words(Pcg64State* state, int count, Fill fill) {
  return fill_vector<double>(count, [state, &fill](double* values, int start, int end) {
    Pcg64Words words(state);
    fill(words, values + start, static_cast<std::size_t>(end - start));
  });
}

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

SEXP ffi_pcg64_normal(SEXP g, SEXP n, SEXP mean_, SEXP sd_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled mean = read_param({mean_, "mean", FINITE}, count);
  const Recycled sd = read_param({sd_, "sd", FROM_0}, count);
  if (all_scalar(mean, sd)) {
    return fill_ziggurat<true>(state, count, ZigguratMap{ZIG_AFFINE, mean[0], sd[0]});
  }
  return fill_outputs<double>(
      state, count, true, spot,
      [](auto& e, const Spot& p) { return p.where + rounded(p.spread * vemo::dist_normal(e)); },
      mean, sd);
}

SEXP ffi_pcg64_lognormal(SEXP g, SEXP n, SEXP meanlog_, SEXP sdlog_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled meanlog = read_param({meanlog_, "meanlog", FINITE}, count);
  const Recycled sdlog = read_param({sdlog_, "sdlog", FROM_0}, count);
  if (all_scalar(meanlog, sdlog)) {
    const ZigguratMap f{ZIG_AFFINE, meanlog[0], sdlog[0]};
    return fill_from_words(state, count, [&f](Pcg64Words& words, double* out, std::size_t n) {
      pcg64_fill_normal(words, f, out, n);
      for (std::size_t i = 0; i < n; ++i) out[i] = std::exp(out[i]);
    });
  }
  return fill_outputs<double>(
      state, count, true, spot,
      [](auto& e, const Spot& p) {
        return std::exp(p.where + rounded(p.spread * vemo::dist_normal(e)));
      },
      meanlog, sdlog);
}

SEXP ffi_pcg64_exponential(SEXP g, SEXP n, SEXP rate, SEXP scale) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Spread spread = spread_of(rate, scale);
  SEXP by_ = PROTECT(spread_param(rate, scale, spread));
  const Recycled by = read_param({by_, spread == RATE ? "rate" : "scale", ABOVE_0}, count);
  SEXP out;
  if (by.scalar()) {
    const ZigguratFinish finish = spread == RATE ? ZIG_DIVIDE : spread == SCALE ? ZIG_TIMES : ZIG_AS_IS;
    out = fill_ziggurat<false>(state, count, ZigguratMap{finish, 0.0, by[0]});
  } else if (spread == RATE) {
    out = fill_outputs<double>(
        state, count, true, as_is,
        [](auto& e, double r) { return vemo::dist_exponential(e) / r; }, by);
  } else {  // a scale (without either, the single 1 above)
    out = fill_outputs<double>(
        state, count, true, as_is,
        [](auto& e, double s) { return vemo::dist_exponential(e) * s; }, by);
  }
  UNPROTECT(1);
  return out;
}

SEXP ffi_pcg64_gamma(SEXP g, SEXP n, SEXP shape_, SEXP rate, SEXP scale) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled shape = read_param({shape_, "shape", FROM_0}, count);
  const Spread spread = spread_of(rate, scale);
  SEXP by_ = PROTECT(spread_param(rate, scale, spread));
  const Recycled by = read_param({by_, spread == RATE ? "rate" : "scale", ABOVE_0}, count);
  // A shape of 0 gives 0 without a draw.
  const bool all_draw = !any_element(shape, is_zero);
  SEXP out;
  if (all_scalar(shape, by) && shape[0] > 0.0 && shape[0] < 1.0) {
    const vemo::GammaShape gamma = vemo::gamma_shape(shape[0]);
    const double b = by[0];
    out = fill_from_words(state, count, [&gamma, spread, b](Pcg64Words& words, double* values, std::size_t n) {
      pcg64_fill_gamma_small(words, gamma, values, n);
      if (spread == RATE) {
        for (std::size_t i = 0; i < n; ++i) values[i] = values[i] / b;
      } else if (spread == SCALE) {
        for (std::size_t i = 0; i < n; ++i) values[i] = values[i] * b;
      }
    });
  } else if (spread == RATE) {
    out = fill_outputs<double>(
        state, count, all_draw, shape_by,
        [](auto& e, const ShapeBy& p) { return vemo::dist_gamma(e, p.shape) / p.by; },
        shape, by);
  } else if (spread == SCALE) {
    out = fill_outputs<double>(
        state, count, all_draw, shape_by,
        [](auto& e, const ShapeBy& p) { return vemo::dist_gamma(e, p.shape) * p.by; },
        shape, by);
  } else {
    out = fill_outputs<double>(
        state, count, all_draw, vemo::gamma_shape,
        [](auto& e, const vemo::GammaShape& p) { return vemo::dist_gamma(e, p); }, shape);
  }
  UNPROTECT(1);
  return out;
}

SEXP ffi_pcg64_beta(SEXP g, SEXP n, SEXP shape1_, SEXP shape2_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled shape1 = read_param({shape1_, "shape1", ABOVE_0}, count);
  const Recycled shape2 = read_param({shape2_, "shape2", ABOVE_0}, count);
  if (all_scalar(shape1, shape2) && shape1[0] > 1.0 && shape2[0] > 1.0) {
    const vemo::BetaShapes shapes = vemo::beta_shapes(shape1[0], shape2[0]);
    return fill_from_words(state, count, [&shapes](Pcg64Words& words, double* values, std::size_t n) {
      pcg64_fill_beta_gammas(words, shapes, values, n);
    });
  }
  return fill_outputs<double>(
      state, count, true, vemo::beta_shapes,
      [](auto& e, const vemo::BetaShapes& p) { return vemo::dist_beta(e, p); }, shape1,
      shape2);
}

SEXP ffi_pcg64_chisq(SEXP g, SEXP n, SEXP df_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  // df / 2 may round to a shape of 0, which draws nothing.
  const Recycled df = read_param({df_, "df", ABOVE_0}, count);
  return fill_outputs<double>(
      state, count, !any_element(df, [](double v) { return v / 2.0 == 0.0; }),
      [](double df) { return vemo::gamma_shape(df / 2.0); },
      [](auto& e, const vemo::GammaShape& p) { return 2.0 * vemo::dist_gamma(e, p); }, df);
}

SEXP ffi_pcg64_poisson(SEXP g, SEXP n, SEXP lambda_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled lambda = read_param({lambda_, "lambda", POISSON_MEAN}, count);
  SEXP out;
  if (lambda.scalar() && lambda[0] > 0.0 && lambda[0] < POISSON_CHAINS_BELOW) {
    const double limit = vemo::poisson_mean(lambda[0]).limit;
    out = PROTECT(fill_from_words(state, count, [limit](Pcg64Words& words, double* values, std::size_t n) {
      pcg64_fill_poisson_products(words, limit, values, n);
    }));
  } else if (lambda.scalar() && lambda[0] >= 10.0) {
    const vemo::PoissonMean mean = vemo::poisson_mean(lambda[0]);
    out = PROTECT(fill_from_words(state, count, [&mean](Pcg64Words& words, double* values, std::size_t n) {
      pcg64_fill_poisson_ptrs(words, mean, values, n);
    }));
  } else {
    out = PROTECT(fill_outputs<double>(
        state, count, !any_element(lambda, is_zero), vemo::poisson_mean,
        [](auto& e, const vemo::PoissonMean& p) { return static_cast<double>(vemo::dist_poisson(e, p)); },
        lambda));
  }
  out = counts_result(out);
  UNPROTECT(1);
  return out;
}
