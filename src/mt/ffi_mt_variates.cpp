// Variates on MT19937 (the public vemo/variates.h), and the uniform,
// exponential and polar normal draws with recycled parameters. Each routine
// resolves the generator, checks what a direct .Call could get wrong (the R
// wrappers check first, with classed errors), then fills its vector.
#include <climits>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "host/args.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/routines.h"
#include "mt/mt_block_engine.h"
#include "mt/mt_continuous.h"
#include "mt/mt_core.h"
#include "mt/mt_normal.h"
#include "mt/mt_variates_batch.h"

namespace {

// A parameter vector as the draws read it: doubles, at least one. Draw i
// reads element i mod length, so elements from `count` on are never read,
// and a longer ALTREP vector (a compact sequence, say) is cut to the elements
// read rather than expanded whole. Returned protected: the routine
// unprotects one object per parameter.
SEXP used_param(SEXP x, int count, const char* arg) {
  // The type test comes first and nothing is coerced, so an integer vector is refused here. An
  // empty vector is refused even for zero draws, because the single-value paths read element 0
  // whatever the count.
  if (TYPEOF(x) != REALSXP || XLENGTH(x) < 1) Rf_error("`%s` must be a double vector of length 1 or more.", arg);
  // One element is kept when count is 0, so a cut vector still has the element 0 that the
  // single-value paths read.
  const R_xlen_t kept = count > 0 ? count : 1;
  // Cutting does not change the recycling: draw i is below count, so i mod kept is i, the same
  // element as before. With a million elements and 3 draws, the cut holds elements 0, 1 and 2. An
  // ordinary vector is already in memory and is used whole, without a copy.
  if (ALTREP(x) && XLENGTH(x) > kept) {
    SEXP cut = PROTECT(Rf_allocVector(REALSXP, kept));
    REAL_GET_REGION(x, 0, kept, REAL(cut));
    return cut;
  }
  // An argument of .Call is already protected, but it is pushed again so that both returns leave
  // exactly one object on the stack for the caller to unprotect.
  return PROTECT(x);
}

// The parameter, with each element that a draw reads passing ok().
template <class Ok>
Recycled param(SEXP x, int count, const char* arg, const char* expected, Ok ok) {
  // The protection taken here outlives this function. A routine that adds or drops a param() call
  // must change its UNPROTECT count to match.
  x = used_param(x, count, arg);
  const double* values = REAL(x);
  // Only elements that some draw will read are checked. With values 1, NA and one draw, the NA is
  // never looked at and the call goes ahead; with two draws it is refused. With no draws nothing
  // is checked.
  const R_xlen_t read = XLENGTH(x) < count ? XLENGTH(x) : count;
  for (R_xlen_t i = 0; i < read; ++i) {
    if (!ok(values[i])) Rf_error("`%s` must hold %s.", arg, expected);
  }
  return Recycled(x);
}

// The plain function gives param() one type to deduce, which the overloaded std::isfinite would
// not. It refuses NA, NaN and both infinities.
bool is_finite(double v) { return std::isfinite(v); }
bool is_finite_from_0(double v) { return std::isfinite(v) && v >= 0.0; }
bool is_finite_above_0(double v) { return std::isfinite(v) && v > 0.0; }
bool is_probability(double v) { return v >= 0.0 && v <= 1.0; }  // NaN fails
// The upper limit is exclusive, so 2^53 itself fails. NaN fails the first comparison, and the
// comparison with trunc refuses fractions.
bool is_binomial_size(double v) { return v >= 0.0 && v < VEMO_TWO_53 && v == std::trunc(v); }
// Both ends are included. Whole doubles in this span convert to int64_t exactly, which the casts
// in the randrange routines depend on.
bool is_range_end(double v) { return v >= -VEMO_TWO_53 && v <= VEMO_TWO_53 && v == std::trunc(v); }
// The lower limit leaves out -2147483648, the value R keeps for NA in integer vectors. Only the
// range is tested: 1.5 passes, so callers must already have checked for whole numbers.
bool is_int(double v) { return v >= -2147483647.0 && v <= 2147483647.0; }

// These phrases finish the message "must hold ..." in param(), so each has to be passed with the
// predicate that tests the same thing.
const char* const FINITE = "finite numbers";
const char* const FINITE_FROM_0 = "finite numbers from 0";
const char* const FINITE_ABOVE_0 = "finite numbers above 0";

// A vector of `count` draws, draw i being draw(engine, p[i]...), through
// fill_vector. Single parameters are read once, into values the loop keeps.
template <class Value, class Draw, class... Params>
SEXP fill_draws(MtState* state, int count, Draw draw, const Params&... params) {
  // One engine serves the whole vector, carrying its position from chunk to chunk. The commit at
  // the end of each chunk brings the record up to date, so nothing else should draw from the
  // record inside the loop.
  MtBlockEngine e(state);
  if (all_scalar(params...)) {
    // Element 0 exists even when count is 0, since used_param() refuses empty vectors. The copies
    // are captured by value, and std::apply spreads them back into the arguments of draw.
    const auto values = std::make_tuple(params[0]...);
    return fill_vector<Value>(count, [&e, draw, values](Value* out, int start, int end) {
      for (int i = start; i < end; ++i) {
        out[i] = static_cast<Value>(std::apply([&e, &draw](auto... v) { return draw(e, v...); }, values));
      }
      e.commit();
    });
  }
  // Here i counts from the start of the whole vector, not of the chunk, so recycling runs on
  // unbroken across chunk borders. The cast to Value does not check its range: a caller that asks
  // for int must know that its draws fit.
  return fill_vector<Value>(count, [&](Value* out, int start, int end) {
    for (int i = start; i < end; ++i) out[i] = static_cast<Value>(draw(e, params[i]...));
    e.commit();
  });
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

// Whether the draws read only elements that fit R's integers.
bool all_int(const Recycled& x, int count) {
  // The loop goes by draws, so unread elements have no say. For sizes 10 and 3e9, one draw gives
  // an integer vector, while two draws make the whole result double. No draws count as fitting.
  for (int i = 0; i < count; ++i) {
    if (!is_int(x[i])) return false;
  }
  return true;
}

}  // namespace

// All the parameters are checked before the first draw, so a refused value takes no outputs from
// the stream. The other routines here keep the same order.
SEXP ffi_mt_normal(SEXP g, SEXP n, SEXP mean_, SEXP sd_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled mean = param(mean_, count, "mean", FINITE, is_finite);
  const Recycled sd = param(sd_, count, "sd", FINITE_FROM_0, is_finite_from_0);
  SEXP out;
  // Only single parameters can go through the batch, as it is built from one mean and one sd. A
  // vector in either place sends the whole fill through the draw loop.
  if (all_scalar(mean, sd)) {
    MtNormalBatch batch(mean[0], sd[0]);
    out = fill_batch<double>(state, count, batch);
  } else {
    out = fill_draws<double>(
        state, count, [](MtBlockEngine& e, double m, double s) { return vemo::variate_normal_ratio(e, m, s); }, mean,
        sd);
  }
  // The result is unprotected from here on, which holds only because nothing allocates between
  // this line and the return.
  UNPROTECT(2);
  return out;
}

SEXP ffi_mt_lognormal(SEXP g, SEXP n, SEXP meanlog_, SEXP sdlog_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled meanlog = param(meanlog_, count, "meanlog", FINITE, is_finite);
  const Recycled sdlog = param(sdlog_, count, "sdlog", FINITE_FROM_0, is_finite_from_0);
  SEXP out;
  if (all_scalar(meanlog, sdlog)) {
    MtNormalBatch batch(meanlog[0], sdlog[0]);
    // The batch fills the chunk with normals on the log scale, and the second pass turns them into
    // lognormals in place.
    out = fill_batch<double>(state, count, batch, [](double* values, int start, int end) {
      for (int i = start; i < end; ++i) values[i] = std::exp(values[i]);
    });
  } else {
    out = fill_draws<double>(
        state, count, [](MtBlockEngine& e, double m, double s) { return vemo::variate_lognormal(e, m, s); }, meanlog,
        sdlog);
  }
  UNPROTECT(2);
  return out;
}

SEXP ffi_mt_gamma(SEXP g, SEXP n, SEXP shape_, SEXP scale_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled shape = param(shape_, count, "shape", FINITE_ABOVE_0, is_finite_above_0);
  const Recycled scale = param(scale_, count, "scale", FINITE_ABOVE_0, is_finite_above_0);
  SEXP out;
  // The batch is used only for a shape strictly above 1 and a large enough count. A shape of
  // exactly 1, a smaller one or a short fill goes through variate_gamma.
  if (all_scalar(shape, scale) && shape[0] > 1.0 && count >= MtChengAttempts::MIN_COUNT) {
    MtGammaBatch batch(shape[0], scale[0]);
    out = fill_batch<double>(state, count, batch);
  } else {
    out = fill_draws<double>(
        state, count, [](MtBlockEngine& e, double a, double b) { return vemo::variate_gamma(e, a, b); }, shape, scale);
  }
  UNPROTECT(2);
  return out;
}

SEXP ffi_mt_beta(SEXP g, SEXP n, SEXP shape1_, SEXP shape2_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled shape1 = param(shape1_, count, "shape1", FINITE_ABOVE_0, is_finite_above_0);
  const Recycled shape2 = param(shape2_, count, "shape2", FINITE_ABOVE_0, is_finite_above_0);
  SEXP out;
  // Both shapes must be above 1 for the batch: 2 and 3 qualify, while 2 and 0.5 go through
  // variate_beta for every draw.
  if (all_scalar(shape1, shape2) && shape1[0] > 1.0 && shape2[0] > 1.0 && count >= MtChengAttempts::MIN_COUNT) {
    MtBetaBatch batch(shape1[0], shape2[0]);
    out = fill_batch<double>(state, count, batch);
  } else {
    out = fill_draws<double>(
        state, count, [](MtBlockEngine& e, double a, double b) { return vemo::variate_beta(e, a, b); }, shape1, shape2);
  }
  UNPROTECT(2);
  return out;
}

SEXP ffi_mt_vonmises(SEXP g, SEXP n, SEXP mu_, SEXP kappa_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled mu = param(mu_, count, "mu", FINITE, is_finite);
  const Recycled kappa = param(kappa_, count, "kappa", FINITE_FROM_0, is_finite_from_0);
  // There is no batch for this distribution, so single parameters too take the draw loop, where
  // fill_draws() reads them once.
  SEXP out = fill_draws<double>(
      state, count, [](MtBlockEngine& e, double m, double k) { return vemo::variate_vonmises(e, m, k); }, mu, kappa);
  UNPROTECT(2);
  return out;
}

// mode NULL puts the mode midway.
SEXP ffi_mt_triangular(SEXP g, SEXP n, SEXP min_, SEXP max_, SEXP mode_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled min = param(min_, count, "min", FINITE, is_finite);
  const Recycled max = param(max_, count, "max", FINITE, is_finite);
  const char* range = "`min` and `max` must be a finite width apart.";
  // Two finite ends can still have an infinite width: from -1e308 to 1e308 the difference
  // overflows. The loop goes by draws because recycling can pair the ends differently each time.
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(max[i] - min[i])) Rf_error("%s", range);
  }
  SEXP out;
  // This branch returns by itself because only min and max are protected so far. The mode adds a
  // third object below.
  if (Rf_isNull(mode_)) {
    out = fill_draws<double>(
        state, count, [](MtBlockEngine& e, double low, double high) { return vemo::variate_triangular(e, low, high); },
        min, max);
    UNPROTECT(2);
    return out;
  }
  const Recycled mode = param(mode_, count, "mode", FINITE, is_finite);
  for (int i = 0; i < count; ++i) {
    // The ends may come in either order. With min 5, max 1 and mode 3 the second test applies, 1
    // <= 3 <= 5, and the draw is accepted. Equal ends leave their common value as the only
    // possible mode.
    const bool inside = min[i] <= max[i] ? min[i] <= mode[i] && mode[i] <= max[i]
                                         : max[i] <= mode[i] && mode[i] <= min[i];
    if (!inside) Rf_error("`mode` must lie between `min` and `max`.");
  }
  out = fill_draws<double>(
      state, count,
      [](MtBlockEngine& e, double low, double high, double c) { return vemo::variate_triangular(e, low, high, c); },
      min, max, mode);
  UNPROTECT(3);
  return out;
}

SEXP ffi_mt_pareto(SEXP g, SEXP n, SEXP shape_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled shape = param(shape_, count, "shape", FINITE_ABOVE_0, is_finite_above_0);
  SEXP out = fill_draws<double>(
      state, count, [](MtBlockEngine& e, double a) { return vemo::variate_pareto(e, a); }, shape);
  UNPROTECT(1);
  return out;
}

SEXP ffi_mt_weibull(SEXP g, SEXP n, SEXP shape_, SEXP scale_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled shape = param(shape_, count, "shape", FINITE_ABOVE_0, is_finite_above_0);
  const Recycled scale = param(scale_, count, "scale", FINITE_ABOVE_0, is_finite_above_0);
  SEXP out;
  if (all_scalar(shape, scale)) {
    // In passes (uniforms, logarithms, powers): the library calls of one
    // pass overlap, where a call of pow would wait on its log.
    const double a = shape[0], b = scale[0];
    // This inverts the distribution function. For a uniform of 0.75, shape 2 and scale 3, the
    // passes give -log(0.25) = 1.386, its square root 1.177, and then 3.532. The uniforms are
    // taken straight from the record, so there is no engine to commit.
    out = fill_vector<double>(count, [state, a, b](double* values, int start, int end) {
      mt_fill_doubles(state, values + start, end - start);
      for (int i = start; i < end; ++i) values[i] = -std::log(1.0 - values[i]);
      const double power = 1.0 / a;
      for (int i = start; i < end; ++i) values[i] = b * std::pow(values[i], power);
    });
  } else {
    out = fill_draws<double>(
        state, count, [](MtBlockEngine& e, double a, double b) { return vemo::variate_weibull(e, a, b); }, shape, scale);
  }
  UNPROTECT(2);
  return out;
}

namespace {

// Draws with the same parameters share one plan (and its squeeze constants,
// worked out on first need) and the squeeze bounds of the candidates near
// the mean; otherwise each draw plans its own.
constexpr int64_t BINOMIAL_MEMO_SIZE = 4096;

// Value is int only when every size read fits an R integer; a binomial draw never exceeds its
// size, so the cast then loses nothing.
template <class Value>
SEXP binomial_fill(MtState* state, int count, const Recycled& size, const Recycled& prob) {
  if (size.scalar() && prob.scalar()) {
    MtBlockEngine e(state);
    vemo::detail::BinomialPlan plan = vemo::detail::binomial_plan(size[0], prob[0]);
    // An empty memo, with no bounds and size 0, is what the draws get unless the block below fills
    // it in.
    vemo::detail::BinomialSqueezeMemo memo{nullptr, 0, 0};
    // The table is set up only when more than one draw can share it; a single BTRS draw still goes
    // through the batch, with the empty memo.
    if (plan.method == vemo::detail::BinomialPlan::BTRS && count > 1) {
      memo.size = BINOMIAL_MEMO_SIZE;
      memo.first = vemo::detail::binomial_memo_first(plan, memo.size);
      // R frees this memory when the .Call returns, also after an error, so the memo must not be
      // kept beyond the call.
      memo.bounds = reinterpret_cast<double*>(R_alloc(memo.size, sizeof(double)));
      // R_alloc does not clear its memory, so each entry starts as NaN, which cannot be mistaken
      // for a real bound.
      for (int64_t i = 0; i < memo.size; ++i) memo.bounds[i] = R_NaN;
    }
    if (plan.method == vemo::detail::BinomialPlan::BTRS) {
      MtBinomialBatch<Value> batch(plan, &memo);
      return fill_batch<Value>(state, count, batch);
    }
    // The plan and memo are captured by reference, so anything a draw stores in them is there for
    // the later draws and chunks.
    return fill_vector<Value>(count, [&](Value* out, int start, int end) {
      for (int i = start; i < end; ++i) out[i] = static_cast<Value>(vemo::detail::binomial_draw(e, plan, &memo));
      e.commit();
    });
  }
  return fill_draws<Value>(
      state, count,
      [](MtBlockEngine& e, double s, double p) {
        // With recycled parameters each draw builds its own plan and uses no memo, as the next
        // draw may have another size or probability.
        vemo::detail::BinomialPlan plan = vemo::detail::binomial_plan(s, p);
        return vemo::detail::binomial_draw(e, plan);
      },
      size, prob);
}

}  // namespace

SEXP ffi_mt_binomial(SEXP g, SEXP n, SEXP size_, SEXP prob_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled size = param(size_, count, "size", "whole numbers from 0 to 2^53 - 1", is_binomial_size);
  const Recycled prob = param(prob_, count, "prob", "numbers from 0 to 1", is_probability);
  // Only the sizes decide the type of the result, since a draw lies between 0 and its size. A size
  // of 2147483647 still gives integers; 2147483648 gives doubles.
  SEXP out = all_int(size, count) ? binomial_fill<int>(state, count, size, prob)
                                  : binomial_fill<double>(state, count, size, prob);
  UNPROTECT(2);
  return out;
}

namespace {

// The cast to int64_t is exact because the routine has already checked the values with
// is_range_end.
template <class Value>
SEXP randrange_below_fill(MtState* state, int count, const Recycled& stop) {
  return fill_draws<Value>(
      state, count,
      [](MtBlockEngine& e, double s) { return vemo::variate_randrange(e, static_cast<int64_t>(s)); }, stop);
}

template <class Value>
SEXP randrange_fill(MtState* state, int count, const Recycled& start, const Recycled& stop, const Recycled& step) {
  return fill_draws<Value>(
      state, count,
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
  const char* whole = "whole numbers from -2^53 to 2^53";
  const Recycled start = param(start_, count, "start", whole, is_range_end);
  // The step is taken before stop so that the branch without a stop has exactly two objects to
  // unprotect.
  const Recycled step = param(step_, count, "step", whole, is_range_end);
  SEXP out;
  if (Rf_isNull(stop_)) {
    // The checks follow the recycled values draw by draw, so a bad element matters only if some
    // draw reaches it.
    for (int i = 0; i < count; ++i) {
      if (step[i] != 1.0) Rf_error("`step` must be 1 when `stop` is NULL.");
      if (start[i] < 1.0) Rf_error("`start` must be at least 1 when `stop` is NULL.");
    }
    out = all_int(start, count) ? randrange_below_fill<int>(state, count, start)
                                : randrange_below_fill<double>(state, count, start);
    UNPROTECT(2);
    return out;
  }
  const Recycled stop = param(stop_, count, "stop", whole, is_range_end);
  for (int i = 0; i < count; ++i) {
    // A zero step is refused first, so the count below is never asked for one.
    if (step[i] == 0.0) Rf_error("`step` must not be 0.");
    // From 10 to 0 by -3 there are four values, 10, 7, 4 and 1, so the draw is allowed. From 5 to
    // 1 by 1 there are none, and the call stops before anything is drawn.
    const int64_t values = vemo::variate_randrange_count(static_cast<int64_t>(start[i]),
                                                         static_cast<int64_t>(stop[i]), static_cast<int64_t>(step[i]));
    if (values < 1) Rf_error("The range from `start` to `stop` by `step` must not be empty.");
  }
  // The step is left out because every value drawn lies between start and stop. From 0 to 10 by
  // 2^40 only 0 can come up, which fits an integer.
  const bool narrow = all_int(start, count) && all_int(stop, count);
  out = narrow ? randrange_fill<int>(state, count, start, stop, step)
               : randrange_fill<double>(state, count, start, stop, step);
  UNPROTECT(3);
  return out;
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

SEXP ffi_mt_uniform_recycled(SEXP g, SEXP n, SEXP min_, SEXP max_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled min = param(min_, count, "min", FINITE, is_finite);
  const Recycled max = param(max_, count, "max", FINITE, is_finite);
  SEXP out;
  if (all_scalar(min, max)) {
    const double low = min[0], high = max[0];
    out = fill_vector<double>(count, [state, low, high](double* values, int start, int end) {
      mt_fill_uniform(state, values + start, end - start, low, high);
    });
  } else {
    // The chunk first holds uniforms, and each is then replaced by the draw made from it with that
    // draw's own ends.
    out = fill_vector<double>(count, [&](double* values, int start, int end) {
      mt_fill_doubles(state, values + start, end - start);
      for (int i = start; i < end; ++i) values[i] = vemo::uniform_from(values[i], min[i], max[i]);
    });
  }
  UNPROTECT(2);
  return out;
}

SEXP ffi_mt_exponential_recycled(SEXP g, SEXP n, SEXP rate_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled rate = param(rate_, count, "rate", FINITE_ABOVE_0, is_finite_above_0);
  SEXP out;
  if (rate.scalar()) {
    const double r = rate[0];
    out = fill_vector<double>(count, [state, r](double* values, int start, int end) {
      mt_fill_exponential(state, values + start, end - start, r);
    });
  } else {
    // As with the uniforms above, draw i uses uniform i and rate i mod length, so changing one
    // rate leaves the other draws as they were.
    out = fill_vector<double>(count, [&](double* values, int start, int end) {
      mt_fill_doubles(state, values + start, end - start);
      for (int i = start; i < end; ++i) values[i] = vemo::exponential_from(values[i], rate[i]);
    });
  }
  UNPROTECT(1);
  return out;
}

SEXP ffi_mt_randn_recycled(SEXP g, SEXP n, SEXP mean_, SEXP sd_) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled mean = param(mean_, count, "mean", FINITE, is_finite);
  const Recycled sd = param(sd_, count, "sd", FINITE_FROM_0, is_finite_from_0);
  // Each draw works on the record itself, where the cached normal is kept, so there is no engine
  // and nothing to commit. Single parameters take this same path.
  SEXP out = fill_each<double>(
      count, [state](double m, double s) { return mt_polar(state, m, s); }, mean, sd);
  UNPROTECT(2);
  return out;
}
