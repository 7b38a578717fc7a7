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
#include "pcg64/pcg64_gamma_fill.h"
#include "pcg64/pcg64_poisson_fill.h"
#include "pcg64/pcg64_words.h"
#include "pcg64/pcg64_ziggurat.h"

namespace {

using vemo::detail::rounded;

// What a parameter's elements may be: finite, and from `min` (above it when
// `above`) to `max`. The R wrappers refuse anything else first, with a
// classed error; these checks keep a direct .Call from drawing forever (a NaN
// shape never passes a rejection test) or casting out of range.
struct Domain {
  double min;
  bool above;
  double max;
  const char* text;
};
constexpr Domain ANY = {-HUGE_VAL, false, HUGE_VAL, "finite numbers"};
constexpr Domain FROM_0 = {0.0, false, HUGE_VAL, "finite numbers from 0"};
constexpr Domain ABOVE_0 = {0.0, true, HUGE_VAL, "finite numbers above 0"};
constexpr Domain POISSON_MEAN = {0.0, false, 1e13, "numbers from 0 to 1e13"};

// Means below which single-valued Poisson fills walk several chains of
// products at once (pcg64_poisson_fill.h): above, they seldom meet soon.
constexpr double POISSON_CHAINS_BELOW = 6.0;

struct Param {
  Recycled values;
  bool any_zero;         // whether an element drawn with is 0
  bool any_zero_halved;  // or becomes 0 when halved (the smallest subnormal)
};

// Only the elements the draws reach are read: a longer vector (an ALTREP
// sequence, say) is neither checked nor made whole beyond them.
Param param(SEXP x, int count, const char* arg, const Domain& domain) {
  if (TYPEOF(x) != REALSXP || XLENGTH(x) < 1) {
    Rf_error("`%s` must be a double vector of length 1 or more.", arg);
  }
  const R_xlen_t used = XLENGTH(x) < count ? XLENGTH(x) : count;
  const double* values;
  if (ALTREP(x)) {
    double* copy = reinterpret_cast<double*>(R_alloc(used > 0 ? used : 1, sizeof(double)));
    REAL_GET_REGION(x, 0, used, copy);
    values = copy;
  } else {
    values = REAL(x);
  }
  bool any_zero = false, any_zero_halved = false;
  for (R_xlen_t i = 0; i < used; ++i) {
    const double v = values[i];
    const bool low_ok = domain.above ? v > domain.min : v >= domain.min;
    if (!(std::isfinite(v) && low_ok && v <= domain.max)) Rf_error("`%s` must hold %s.", arg, domain.text);
    any_zero = any_zero || v == 0.0;
    any_zero_halved = any_zero_halved || v / 2.0 == 0.0;
  }
  return Param{Recycled(values, used), any_zero, any_zero_halved};
}

// Draw i is draw(engine, prepare(p[i]...)), where prepare() works out what
// the draws of one parameter set share; for single parameters that is done
// once. When every value takes at least one output, the outputs are made
// ahead in bulk (Pcg64Words; the record still ends right after the last one
// used); otherwise one at a time.
template <class Value, class Prepare, class Draw, class... Params>
SEXP fill_draws(Pcg64State* state, int count, bool all_draw, Prepare prepare, Draw draw,
                const Params&... params) {
  if (!all_draw) {
    vemo::pcg64_ref e(state);
    return fill_each<Value>(count, [&](auto... p) { return draw(e, prepare(p...)); }, params...);
  }
  return fill_vector<Value>(count, [&](Value* out, int start, int end) {
    Pcg64Words words(state);
    if (all_scalar(params...)) {
      const auto prepared = prepare(params[0]...);
      for (int i = start; i < end; ++i) {
        words.expect(static_cast<std::size_t>(end - i));
        out[i] = draw(words, prepared);
      }
    } else {
      for (int i = start; i < end; ++i) {
        words.expect(static_cast<std::size_t>(end - i));
        out[i] = draw(words, prepare(params[i]...));
      }
    }
  });
}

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

SEXP ffi_pcg64_uniform_recycled(SEXP g, SEXP n, SEXP min_, SEXP max_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled min = param(min_, count, "min", ANY).values;
  const Recycled max = param(max_, count, "max", ANY).values;
  if (all_scalar(min, max)) {
    // Single ends: the bulk path the routine has always taken.
    const double lo = min[0], hi = max[0];
    return fill_vector<double>(count, [state, lo, hi](double* values, int start, int end) {
      pcg64_fill_uniform(state, values + start, static_cast<std::size_t>(end - start), lo, hi);
    });
  }
  return fill_vector<double>(count, [&](double* values, int start, int end) {
    pcg64_fill_doubles(state, values + start, static_cast<std::size_t>(end - start));
    for (int i = start; i < end; ++i) values[i] = vemo::uniform_from(values[i], min[i], max[i]);
  });
}

SEXP ffi_pcg64_normal(SEXP g, SEXP n, SEXP mean_, SEXP sd_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Param mean = param(mean_, count, "mean", ANY);
  const Param sd = param(sd_, count, "sd", FROM_0);
  if (all_scalar(mean.values, sd.values)) {
    return fill_ziggurat<true>(state, count, ZigguratMap{ZIG_AFFINE, mean.values[0], sd.values[0]});
  }
  return fill_draws<double>(
      state, count, true, spot,
      [](auto& e, const Spot& p) { return p.where + rounded(p.spread * vemo::dist_normal(e)); },
      mean.values, sd.values);
}

SEXP ffi_pcg64_lognormal(SEXP g, SEXP n, SEXP meanlog_, SEXP sdlog_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Param meanlog = param(meanlog_, count, "meanlog", ANY);
  const Param sdlog = param(sdlog_, count, "sdlog", FROM_0);
  if (all_scalar(meanlog.values, sdlog.values)) {
    const ZigguratMap f{ZIG_AFFINE, meanlog.values[0], sdlog.values[0]};
    return fill_from_words(state, count, [&f](Pcg64Words& words, double* out, std::size_t n) {
      pcg64_fill_normal(words, f, out, n);
      for (std::size_t i = 0; i < n; ++i) out[i] = std::exp(out[i]);
    });
  }
  return fill_draws<double>(
      state, count, true, spot,
      [](auto& e, const Spot& p) {
        return std::exp(p.where + rounded(p.spread * vemo::dist_normal(e)));
      },
      meanlog.values, sdlog.values);
}

SEXP ffi_pcg64_exponential(SEXP g, SEXP n, SEXP rate, SEXP scale) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Spread spread = spread_of(rate, scale);
  SEXP by_ = PROTECT(spread_param(rate, scale, spread));
  const Param by = param(by_, count, spread == RATE ? "rate" : "scale", ABOVE_0);
  SEXP out;
  if (by.values.scalar()) {
    const ZigguratFinish finish = spread == RATE ? ZIG_DIVIDE : spread == SCALE ? ZIG_TIMES : ZIG_AS_IS;
    out = fill_ziggurat<false>(state, count, ZigguratMap{finish, 0.0, by.values[0]});
  } else if (spread == RATE) {
    out = fill_draws<double>(
        state, count, true, as_is,
        [](auto& e, double r) { return vemo::dist_exponential(e) / r; }, by.values);
  } else {  // a scale (without either, the single 1 above)
    out = fill_draws<double>(
        state, count, true, as_is,
        [](auto& e, double s) { return vemo::dist_exponential(e) * s; }, by.values);
  }
  UNPROTECT(1);
  return out;
}

SEXP ffi_pcg64_gamma(SEXP g, SEXP n, SEXP shape_, SEXP rate, SEXP scale) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Param shape = param(shape_, count, "shape", FROM_0);
  const Spread spread = spread_of(rate, scale);
  SEXP by_ = PROTECT(spread_param(rate, scale, spread));
  const Param by = param(by_, count, spread == RATE ? "rate" : "scale", ABOVE_0);
  // A shape of 0 gives 0 without a draw.
  const bool all_draw = !shape.any_zero;
  SEXP out;
  if (all_scalar(shape.values, by.values) && shape.values[0] > 0.0 && shape.values[0] < 1.0) {
    const vemo::GammaShape gamma = vemo::gamma_shape(shape.values[0]);
    const double b = by.values[0];
    out = fill_from_words(state, count, [&gamma, spread, b](Pcg64Words& words, double* values, std::size_t n) {
      pcg64_fill_gamma_small(words, gamma, values, n);
      if (spread == RATE) {
        for (std::size_t i = 0; i < n; ++i) values[i] = values[i] / b;
      } else if (spread == SCALE) {
        for (std::size_t i = 0; i < n; ++i) values[i] = values[i] * b;
      }
    });
  } else if (spread == RATE) {
    out = fill_draws<double>(
        state, count, all_draw, shape_by,
        [](auto& e, const ShapeBy& p) { return vemo::dist_gamma(e, p.shape) / p.by; },
        shape.values, by.values);
  } else if (spread == SCALE) {
    out = fill_draws<double>(
        state, count, all_draw, shape_by,
        [](auto& e, const ShapeBy& p) { return vemo::dist_gamma(e, p.shape) * p.by; },
        shape.values, by.values);
  } else {
    out = fill_draws<double>(
        state, count, all_draw, vemo::gamma_shape,
        [](auto& e, const vemo::GammaShape& p) { return vemo::dist_gamma(e, p); }, shape.values);
  }
  UNPROTECT(1);
  return out;
}

SEXP ffi_pcg64_beta(SEXP g, SEXP n, SEXP shape1_, SEXP shape2_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Param shape1 = param(shape1_, count, "shape1", ABOVE_0);
  const Param shape2 = param(shape2_, count, "shape2", ABOVE_0);
  if (all_scalar(shape1.values, shape2.values) && shape1.values[0] > 1.0 && shape2.values[0] > 1.0) {
    const vemo::BetaShapes shapes = vemo::beta_shapes(shape1.values[0], shape2.values[0]);
    return fill_from_words(state, count, [&shapes](Pcg64Words& words, double* values, std::size_t n) {
      pcg64_fill_beta_gammas(words, shapes, values, n);
    });
  }
  return fill_draws<double>(
      state, count, true, vemo::beta_shapes,
      [](auto& e, const vemo::BetaShapes& p) { return vemo::dist_beta(e, p); }, shape1.values,
      shape2.values);
}

SEXP ffi_pcg64_chisq(SEXP g, SEXP n, SEXP df_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  // df / 2 may round to a shape of 0, which draws nothing.
  const Param df = param(df_, count, "df", ABOVE_0);
  return fill_draws<double>(
      state, count, !df.any_zero_halved,
      [](double df) { return vemo::gamma_shape(df / 2.0); },
      [](auto& e, const vemo::GammaShape& p) { return 2.0 * vemo::dist_gamma(e, p); }, df.values);
}

SEXP ffi_pcg64_poisson(SEXP g, SEXP n, SEXP lambda_) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Param lambda = param(lambda_, count, "lambda", POISSON_MEAN);
  SEXP out;
  if (lambda.values.scalar() && lambda.values[0] > 0.0 && lambda.values[0] < POISSON_CHAINS_BELOW) {
    const double limit = vemo::poisson_mean(lambda.values[0]).limit;
    out = PROTECT(fill_from_words(state, count, [limit](Pcg64Words& words, double* values, std::size_t n) {
      pcg64_fill_poisson_products(words, limit, values, n);
    }));
  } else if (lambda.values.scalar() && lambda.values[0] >= 10.0) {
    const vemo::PoissonMean mean = vemo::poisson_mean(lambda.values[0]);
    out = PROTECT(fill_from_words(state, count, [&mean](Pcg64Words& words, double* values, std::size_t n) {
      pcg64_fill_poisson_ptrs(words, mean, values, n);
    }));
  } else {
    out = PROTECT(fill_draws<double>(
        state, count, !lambda.any_zero, vemo::poisson_mean,
        [](auto& e, const vemo::PoissonMean& p) { return static_cast<double>(vemo::dist_poisson(e, p)); },
        lambda.values));
  }
  out = counts_result(out);
  UNPROTECT(1);
  return out;
}
