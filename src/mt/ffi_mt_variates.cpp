// Variates on MT19937 (the public vemo/variates.h), and the uniform,
// exponential and polar normal draws with recycled parameters. Each routine
// resolves the generator, checks what a direct .Call could get wrong (the R
// wrappers check first, with classed errors), then fills its vector.
#include <climits>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "host/args.h"
#include "host/declared.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "mt/mt_block_engine.h"
#include "mt/mt_continuous.h"
#include "mt/mt_core.h"
#include "mt/mt_fill.h"
#include "mt/mt_normal.h"
#include "mt/mt_variates_batch.h"

namespace {

// Cheng's test loses the gamma law from about shape 1e14 (vemo/variates.h).
constexpr Domain CHENG_SHAPE = ABOVE_0.to(vemo::VARIATE_GAMMA_SHAPE_MAX);
// The larger mu, the fewer of the angle's digits mu + theta keeps.
constexpr Domain VONMISES_MU = FINITE.from(-vemo::VARIATE_VONMISES_MU_MAX).to(vemo::VARIATE_VONMISES_MU_MAX);
constexpr Domain RANGE_END = FINITE.from(-VEMO_TWO_53).to(VEMO_TWO_53).whole_numbers().labelled("-2^53", "2^53");

bool is_int(double v) { return v >= -2147483647.0 && v <= 2147483647.0; }

// A vector of `count` draws, draw i being draw(engine, p[i]...).
template <class Value, class Draw, class... Params>
SEXP fill_mt(MtState* state, int count, Draw draw, const Params&... params) {
  MtDraws source(state);
  return fill_draws<Value>(source, count, draw, params...);
}

// A vector of `count` draws from a batch (mt/mt_attempts.h), for draws that
// share their parameters; finish(values, start, end) then works on each
// chunk's values in place.
template <class Value, class Batch, class Finish>
SEXP fill_batch(MtState* state, int count, Batch& batch, Finish finish) {
  // The batch is held by reference, so what it has worked out lasts over all the chunks. The
  // filler gets a pointer to the chunk's first element, while finish gets the vector's base and
  // must index from start to end.
  return fill_vector<Value>(count, [&](Value* out, int start, int end) {
    mt_fill_attempts(state, out + start, end - start, batch);
    finish(out, start, end);
  });
}

template <class Value, class Batch>
SEXP fill_batch(MtState* state, int count, Batch& batch) {
  return fill_batch<Value>(state, count, batch, [](Value*, int, int) {});
}

// Two parameters whose single values a batch draws (when batched(a, b, count)
// says it pays), with finish() applied to its values; otherwise each value
// is draw(engine, a[i], b[i]).
template <class Batch, class Batched, class Draw, class Finish>
SEXP batch_or_draws(SEXP g, SEXP n, const Param& first, const Param& second, Batched batched, Draw draw,
                    Finish finish) {
  return declare(generator_mt(g), n, first, second)
      .then([&](MtState* state, int count, const Recycled& a, const Recycled& b) {
        if (all_scalar(a, b) && batched(a[0], b[0], count)) {
          Batch batch(a[0], b[0]);
          return fill_batch<double>(state, count, batch, finish);
        }
        return fill_mt<double>(state, count, draw, a, b);
      });
}

bool always(double, double, int) { return true; }
void as_drawn(double*, int, int) {}

// Cheng's batches pay for large shapes and enough draws.
bool cheng_batched(double a, double, int count) { return a > 1.0 && count >= MtChengAttempts::MIN_COUNT; }
bool cheng_both_batched(double a, double b, int count) { return b > 1.0 && cheng_batched(a, b, count); }

// Whether the draws read only elements that fit R's integers.
bool all_int(const Recycled& x) {
  return !any_element(x, [](double v) { return !is_int(v); });
}

}  // namespace

SEXP ffi_mt_normal(SEXP g, SEXP n, SEXP mean, SEXP sd) {
  return batch_or_draws<MtNormalBatch>(
      g, n, {mean, "mean", FINITE}, {sd, "sd", FROM_0}, always,
      [](auto& e, double m, double s) { return vemo::variate_normal_ratio(e, m, s); }, as_drawn);
}

SEXP ffi_mt_gamma(SEXP g, SEXP n, SEXP shape, SEXP scale) {
  return batch_or_draws<MtGammaBatch>(
      g, n, {shape, "shape", CHENG_SHAPE}, {scale, "scale", ABOVE_0}, cheng_batched,
      [](auto& e, double a, double b) { return vemo::variate_gamma(e, a, b); }, as_drawn);
}

SEXP ffi_mt_lognormal(SEXP g, SEXP n, SEXP meanlog, SEXP sdlog) {
  return batch_or_draws<MtNormalBatch>(
      g, n, {meanlog, "meanlog", FINITE}, {sdlog, "sdlog", FROM_0}, always,
      [](auto& e, double m, double s) { return vemo::variate_lognormal(e, m, s); },
      [](double* values, int start, int end) {
        for (int i = start; i < end; ++i) values[i] = std::exp(values[i]);
      });
}

SEXP ffi_mt_beta(SEXP g, SEXP n, SEXP shape1, SEXP shape2) {
  return batch_or_draws<MtBetaBatch>(
      g, n, {shape1, "shape1", CHENG_SHAPE}, {shape2, "shape2", CHENG_SHAPE}, cheng_both_batched,
      [](auto& e, double a, double b) { return vemo::variate_beta(e, a, b); }, as_drawn);
}

SEXP ffi_mt_vonmises(SEXP g, SEXP n, SEXP mu, SEXP kappa) {
  return declare(generator_mt(g), n, Param{mu, "mu", VONMISES_MU}, Param{kappa, "kappa", FROM_0})
      .draws<MtDraws>([](auto& e, double m, double k) { return vemo::variate_vonmises(e, m, k); });
}

// mode NULL puts the mode midway.
SEXP ffi_mt_triangular(SEXP g, SEXP n, SEXP min, SEXP max, SEXP mode) {
  MtState* state = generator_mt(g);
  const Param low{min, "min", FINITE}, high{max, "max", FINITE};
  const auto finite_width = [](double a, double b, auto...) { return std::isfinite(b - a); };
  const char* too_wide = "`min` and `max` must be a finite width apart.";
  if (Rf_isNull(mode)) {
    return declare(state, n, low, high).where(finite_width, too_wide).draws<MtDraws>([](auto& e, double a, double b) {
      return vemo::variate_triangular(e, a, b);
    });
  }
  // A reversed range is the range from max to min.
  const auto inside = [](double a, double b, double c) { return a <= b ? a <= c && c <= b : b <= c && c <= a; };
  return declare(state, n, low, high, Param{mode, "mode", FINITE})
      .where(finite_width, too_wide)
      .where(inside, "`mode` must lie between `min` and `max`.")
      .draws<MtDraws>([](auto& e, double a, double b, double c) { return vemo::variate_triangular(e, a, b, c); });
}

SEXP ffi_mt_pareto(SEXP g, SEXP n, SEXP shape) {
  return declare(generator_mt(g), n, Param{shape, "shape", ABOVE_0}).draws<MtDraws>([](auto& e, double a) {
    return vemo::variate_pareto(e, a);
  });
}

namespace {

// Weibulls of single parameters in passes (uniforms, logarithms, powers):
// the library calls of one pass overlap, where a call of pow would wait on
// its log.
SEXP fill_weibull(MtState* state, int count, double a, double b) {
  return fill_vector<double>(count, [state, a, b](double* values, int start, int end) {
    mt_fill_doubles(state, values + start, end - start);
    for (int i = start; i < end; ++i) values[i] = -std::log(1.0 - values[i]);
    const double power = 1.0 / a;
    for (int i = start; i < end; ++i) values[i] = b * std::pow(values[i], power);
  });
}

}  // namespace

SEXP ffi_mt_weibull(SEXP g, SEXP n, SEXP shape, SEXP scale) {
  return declare(generator_mt(g), n, Param{shape, "shape", ABOVE_0}, Param{scale, "scale", ABOVE_0})
      .then([](MtState* state, int count, const Recycled& shapes, const Recycled& scales) {
        if (all_scalar(shapes, scales)) return fill_weibull(state, count, shapes[0], scales[0]);
        return fill_mt<double>(
            state, count, [](auto& e, double a, double b) { return vemo::variate_weibull(e, a, b); }, shapes,
            scales);
      });
}

namespace {

// Draws with the same parameters share one plan (and its squeeze constants,
// worked out on first need) and the squeeze bounds of the candidates near
// the mean; otherwise each draw plans its own.
constexpr int64_t BINOMIAL_MEMO_SIZE = 4096;

template <class Value>
SEXP binomial_fill(MtState* state, int count, const Recycled& size, const Recycled& prob) {
  if (size.scalar() && prob.scalar()) {
    MtBlockEngine e(state);
    vemo::detail::BinomialPlan plan = vemo::detail::binomial_plan(size[0], prob[0]);
    vemo::detail::BinomialSqueezeMemo memo{nullptr, 0, 0};
    if (plan.method == vemo::detail::BinomialPlan::BTRS && count > 1) {
      memo.size = BINOMIAL_MEMO_SIZE;
      memo.first = vemo::detail::binomial_memo_first(plan, memo.size);
      memo.bounds = reinterpret_cast<double*>(R_alloc(memo.size, sizeof(double)));
      for (int64_t i = 0; i < memo.size; ++i) memo.bounds[i] = R_NaN;
    }
    if (plan.method == vemo::detail::BinomialPlan::BTRS) {
      MtBinomialBatch<Value> batch(plan, &memo);
      return fill_batch<Value>(state, count, batch);
    }
    return fill_vector<Value>(count, [&](Value* out, int start, int end) {
      for (int i = start; i < end; ++i) out[i] = static_cast<Value>(vemo::detail::binomial_draw(e, plan, &memo));
      e.commit();
    });
  }
  return fill_mt<Value>(state, count,
      [](MtBlockEngine& e, double s, double p) {
        vemo::detail::BinomialPlan plan = vemo::detail::binomial_plan(s, p);
        return vemo::detail::binomial_draw(e, plan);
      },
      size, prob);
}

}  // namespace

SEXP ffi_mt_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  return declare(generator_mt(g), n, Param{size, "size", BINOMIAL_SIZE}, Param{prob, "prob", PROBABILITY})
      .then(binomial_fill<int>);
}

namespace {

template <class Value>
SEXP randrange_below_fill(MtState* state, int count, const Recycled& stop) {
  return fill_mt<Value>(state, count,
      [](MtBlockEngine& e, double s) { return vemo::variate_randrange(e, static_cast<int64_t>(s)); }, stop);
}

template <class Value>
SEXP randrange_fill(MtState* state, int count, const Recycled& start, const Recycled& stop, const Recycled& step) {
  return fill_mt<Value>(state, count,
      [](MtBlockEngine& e, double a, double b, double s) {
        return vemo::variate_randrange(e, static_cast<int64_t>(a), static_cast<int64_t>(b), static_cast<int64_t>(s));
      },
      start, stop, step);
}

}  // namespace

// stop NULL draws below start (and step must then be 1).
SEXP ffi_mt_randrange(SEXP g, SEXP start_, SEXP stop_, SEXP step_, SEXP size) {
  MtState* state = generator_mt(g);
  const int count = generator_count(size, "size");
  const Recycled start = read_param({start_, "start", RANGE_END}, count);
  const Recycled step = read_param({step_, "step", RANGE_END}, count);
  if (Rf_isNull(stop_)) {
    if (any_element(step, [](double s) { return s != 1.0; })) Rf_error("`step` must be 1 when `stop` is NULL.");
    if (any_element(start, [](double s) { return s < 1.0; })) {
      Rf_error("`start` must be at least 1 when `stop` is NULL.");
    }
    return all_int(start) ? randrange_below_fill<int>(state, count, start)
                          : randrange_below_fill<double>(state, count, start);
  }
  const Recycled stop = read_param({stop_, "stop", RANGE_END}, count);
  if (any_element(step, [](double s) { return s == 0.0; })) Rf_error("`step` must not be 0.");
  const auto has_values = [](double a, double b, double s) {
    return vemo::variate_randrange_count(static_cast<int64_t>(a), static_cast<int64_t>(b), static_cast<int64_t>(s)) >= 1;
  };
  if (!every_draw(count, has_values, start, stop, step)) {
    Rf_error("The range from `start` to `stop` by `step` must not be empty.");
  }
  const bool narrow = all_int(start) && all_int(stop);
  return narrow ? randrange_fill<int>(state, count, start, stop, step)
                : randrange_fill<double>(state, count, start, stop, step);
}

SEXP ffi_mt_randbytes(SEXP g, SEXP n) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  MtBlockEngine e(state);
  // Whole chunks are whole outputs: only the last chunk can end part-way.
  static_assert(VEMO_CHUNK % 4 == 0, "byte chunks must hold whole outputs");
  // The engine is shared by all the chunks, so the bytes run on across their borders. Six bytes,
  // for example, span one whole 32-bit output and half of the next.
  return fill_vector<Rbyte>(count, [&e](Rbyte* out, int start, int end) {
    vemo::variate_bytes(e, out + start, static_cast<size_t>(end - start));
    e.commit();
  });
}

// ---------------------------------------------------------------------------
// Recycled forms of mt_uniform(), mt_exponential() and mt_randn(). With
// single values they run the same code as before; each draw uses one uniform
// (two outputs) for the first two, so a chunk of uniforms is drawn at once.

SEXP ffi_mt_uniform_recycled(SEXP g, SEXP n, SEXP min, SEXP max) {
  return uniform_draws(generator_mt(g), n, min, max, mt_fill_uniform, mt_fill_doubles);
}

SEXP ffi_mt_exponential_recycled(SEXP g, SEXP n, SEXP rate) {
  return declare(generator_mt(g), n, Param{rate, "rate", ABOVE_0})
      .then([](MtState* state, int count, const Recycled& rates) {
        if (rates.scalar()) {
          const double r = rates[0];
          return fill_vector<double>(count, [state, r](double* values, int start, int end) {
            mt_fill_exponential(state, values + start, end - start, r);
          });
        }
        return fill_mapped(count, [state](double* out, int k) { mt_fill_doubles(state, out, k); },
                           [](double u, double r) { return vemo::exponential_from(u, r); }, rates);
      });
}

SEXP ffi_mt_randn_recycled(SEXP g, SEXP n, SEXP mean, SEXP sd) {
  return declare(generator_mt(g), n, Param{mean, "mean", FINITE}, Param{sd, "sd", FROM_0})
      .then([](MtState* state, int count, const Recycled& means, const Recycled& sds) {
        return fill_each<double>(count, [state](double m, double s) { return mt_polar(state, m, s); }, means, sds);
      });
}
