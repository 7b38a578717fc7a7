// The legacy family's continuous draws (the public vemo/np_continuous.h).
// Each routine resolves the generator, reads and checks its parameters
// (the R wrappers check first, with classed errors; these keep a direct
// .Call from an endless loop or a value the rule gets wrong), then fills.
#include <cmath>

#include <vemo/np_continuous.h>

#include "host/declared.h"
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
// Squares stay inside the double range: 1e150 squared is 1e300 and 1e-150 squared is 1e-300,
// neither overflowing nor vanishing.
constexpr Domain WALD_PARAM = FINITE.from(1e-150).to(1e150);
constexpr Domain KAPPA = FROM_0.to(1e15);

using Engine = MtNpEngine;

// Laws drawn as Draw(engine, p[i]...): the draw a direct call, inlined.
template <double (*Draw)(Engine&, double)>
SEXP one_param_law(SEXP g, SEXP n, const Param& p) {
  // Draw is a template argument, not a captured pointer, so the lambda holds no state and the call
  // is fixed at compile time.
  return declare(generator_mt(g), n, p).draws<MtNpDraws>([](Engine& e, double a) { return Draw(e, a); });
}

template <double (*Draw)(Engine&, double, double)>
SEXP two_param_law(SEXP g, SEXP n, const Param& p, const Param& q) {
  return declare(generator_mt(g), n, p, q).draws<MtNpDraws>([](Engine& e, double a, double b) {
    return Draw(e, a, b);
  });
}

// A law of a location and a scale above 0.
template <double (*Draw)(Engine&, double, double)>
SEXP location_scale(SEXP g, SEXP n, SEXP l, SEXP s) {
  // The location may be any finite number, while a scale of 0 is refused.
  return two_param_law<Draw>(g, n, {l, "location", FINITE}, {s, "scale", ABOVE_0});
}

// The Poisson count of a noncentral draw with df <= 1 must stay within the
// Poisson's domain (its mean at most 1e13).
bool poisson_part_ok(double df, double ncp) { return df > 1.0 || ncp / 2.0 <= 1e13; }
constexpr const char* POISSON_PART = "`ncp` / 2 must be at most 1e13 where the degrees of freedom are at most 1.";

// What a gamma draw needs: the set-up made from the shape, with the scale carried along unchanged.
struct ShapeScale {
  vemo::GammaShape shape;
  double scale;
};

// np_f takes the degrees of freedom themselves as well as the gamma set-ups of their halves, so
// all four travel together.
struct FDfs {
  double df1, df2;
  vemo::GammaShape half1, half2;
};

// For df = 8, half is the set-up of a gamma of shape 4 and root is sqrt(4) = 2.
struct StudentDf {
  vemo::GammaShape half;
  double root;
};

}  // namespace

SEXP ffi_mt_np_exponential(SEXP g, SEXP n, SEXP scale) {
  return one_param_law<vemo::np_exponential<Engine>>(g, n, {scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_gamma(SEXP g, SEXP n, SEXP shape, SEXP scale) {
  // A shape of 0 is accepted here, a scale of 0 is not.
  return declare(generator_mt(g), n, Param{shape, "shape", FROM_0}, Param{scale, "scale", ABOVE_0})
      .prepared<MtNpDraws>([](double a, double s) { return ShapeScale{vemo::gamma_shape(a), s}; },
                           [](Engine& e, const ShapeScale& p) { return vemo::np_gamma(e, p.shape, p.scale); });
}

SEXP ffi_mt_np_beta(SEXP g, SEXP n, SEXP shape1, SEXP shape2) {
  // One tiny shape is allowed beside a larger one: 1e-308 with 1 passes, but 1e-308 twice is
  // refused, since Johnk's method would then hardly ever accept.
  return declare(generator_mt(g), n, Param{shape1, "shape1", ABOVE_0}, Param{shape2, "shape2", ABOVE_0})
      .where(shape_sum_ok, SHAPE_SUM)
      .where([](double a, double b) { return a >= TINY_SHAPE || b >= TINY_SHAPE; },
             "`shape1` or `shape2` must be at least 2.1e-307.")
      .prepared<MtNpDraws>(vemo::beta_shapes, [](Engine& e, const vemo::BetaShapes& s) { return vemo::np_beta(e, s); });
}

// ncp NULL is the central draw.
SEXP ffi_mt_np_chisq(SEXP g, SEXP n, SEXP df, SEXP ncp) {
  MtState* state = generator_mt(g);
  const Param dfs{df, "df", ABOVE_0};
  // Only NULL selects the central draw. An ncp of 0 still goes through the noncentral routine
  // below.
  if (Rf_isNull(ncp)) {
    return declare(state, n, dfs).prepared<MtNpDraws>(
        [](double d) { return vemo::gamma_shape(d / 2.0); },
        [](Engine& e, const vemo::GammaShape& s) { return vemo::np_chisq(e, s); });
  }
  // With df = 0.5, an ncp of 2e13 gives a Poisson mean of 1e13 and passes, while 3e13 is refused.
  // With df = 2 this check accepts either.
  return declare(state, n, dfs, Param{ncp, "ncp", FROM_0})
      .where(poisson_part_ok, POISSON_PART)
      .draws<MtNpDraws>([](Engine& e, double d, double c) { return vemo::np_noncentral_chisq(e, d, c); });
}

SEXP ffi_mt_np_f(SEXP g, SEXP n, SEXP df1, SEXP df2, SEXP ncp) {
  MtState* state = generator_mt(g);
  const Param first{df1, "df1", AT_LEAST_0_1}, second{df2, "df2", AT_LEAST_0_1};
  // The trailing pack lets one check serve both the two-parameter central form and the
  // three-parameter noncentral one. A product that overflows to infinity fails the comparison as
  // well, so 1e200 with 1e200 is refused.
  const auto product_ok = [](double a, double b, auto...) { return a * b <= 1e300; };
  const char* product = "`df1` * `df2` must be at most 1e300.";
  if (Rf_isNull(ncp)) {
    return declare(state, n, first, second)
        .where(product_ok, product)
        .prepared<MtNpDraws>(
            [](double a, double b) { return FDfs{a, b, vemo::gamma_shape(a / 2.0), vemo::gamma_shape(b / 2.0)}; },
            [](Engine& e, const FDfs& p) { return vemo::np_f(e, p.df1, p.df2, p.half1, p.half2); });
  }
  // Only df1 is paired with ncp in the Poisson check, so the second argument goes unnamed there.
  // df2 is held by its own domain and by the product limit.
  return declare(state, n, first, second, Param{ncp, "ncp", FROM_0})
      .where(product_ok, product)
      .where([](double a, double, double c) { return poisson_part_ok(a, c); }, POISSON_PART)
      .draws<MtNpDraws>([](Engine& e, double a, double b, double c) { return vemo::np_noncentral_f(e, a, b, c); });
}

SEXP ffi_mt_np_t(SEXP g, SEXP n, SEXP df) {
  // The set-up and the square root depend on df alone, so they are made in the preparing step and
  // the draw only reads them.
  return declare(generator_mt(g), n, Param{df, "df", AT_LEAST_0_1})
      .prepared<MtNpDraws>([](double d) { return StudentDf{vemo::gamma_shape(d / 2.0), std::sqrt(d / 2.0)}; },
                           [](Engine& e, const StudentDf& p) { return vemo::np_t(e, p.half, p.root); });
}

SEXP ffi_mt_np_cauchy(SEXP g, SEXP n, SEXP l, SEXP s) { return location_scale<vemo::np_cauchy<Engine>>(g, n, l, s); }
SEXP ffi_mt_np_laplace(SEXP g, SEXP n, SEXP l, SEXP s) { return location_scale<vemo::np_laplace<Engine>>(g, n, l, s); }
SEXP ffi_mt_np_gumbel(SEXP g, SEXP n, SEXP l, SEXP s) { return location_scale<vemo::np_gumbel<Engine>>(g, n, l, s); }
SEXP ffi_mt_np_logistic(SEXP g, SEXP n, SEXP l, SEXP s) {
  return location_scale<vemo::np_logistic<Engine>>(g, n, l, s);
}

SEXP ffi_mt_np_lognormal(SEXP g, SEXP n, SEXP meanlog, SEXP sdlog) {
  // An sdlog of 0 is allowed, unlike the scale of the location and scale laws above.
  return two_param_law<vemo::np_lognormal<Engine>>(g, n, {meanlog, "meanlog", FINITE}, {sdlog, "sdlog", FROM_0});
}

SEXP ffi_mt_np_pareto(SEXP g, SEXP n, SEXP shape) {
  return one_param_law<vemo::np_pareto<Engine>>(g, n, {shape, "shape", ABOVE_0});
}

SEXP ffi_mt_np_weibull(SEXP g, SEXP n, SEXP shape, SEXP scale) {
  // Here the shape may be 0 but the scale may not.
  return two_param_law<vemo::np_weibull<Engine>>(g, n, {shape, "shape", FROM_0}, {scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_power(SEXP g, SEXP n, SEXP shape) {
  return one_param_law<vemo::np_power<Engine>>(g, n, {shape, "shape", ABOVE_0});
}

SEXP ffi_mt_np_rayleigh(SEXP g, SEXP n, SEXP scale) {
  return one_param_law<vemo::np_rayleigh<Engine>>(g, n, {scale, "scale", ABOVE_0});
}

SEXP ffi_mt_np_wald(SEXP g, SEXP n, SEXP mean, SEXP scale) {
  // Each parameter's own range still lets the ratio reach 1e300, so it is bounded separately: mean
  // 1e6 with scale 10 passes, with scale 1 it is refused.
  return declare(generator_mt(g), n, Param{mean, "mean", WALD_PARAM}, Param{scale, "scale", WALD_PARAM})
      .where([](double m, double s) { return m / s <= 1e5; }, "`mean` / `scale` must be at most 1e5.")
      .draws<MtNpDraws>([](Engine& e, double m, double s) { return vemo::np_wald(e, m, s); });
}

SEXP ffi_mt_np_triangular(SEXP g, SEXP n, SEXP min, SEXP max, SEXP mode) {
  // The three are checked together because their order matters. The mode may equal either end, but
  // min and max must differ. Ends of -1e308 and 1e308 are each finite, yet their difference
  // overflows to infinity and fails the width limit.
  return declare(generator_mt(g), n, Param{min, "min", FINITE}, Param{max, "max", FINITE},
                 Param{mode, "mode", FINITE})
      .where([](double a, double b, double c) { return a < b && b - a <= 1e150 && a <= c && c <= b; },
             "`min` must be below `max` by at most 1e150, with `mode` from `min` to `max`.")
      .draws<MtNpDraws>([](Engine& e, double a, double b, double c) { return vemo::np_triangular(e, a, b, c); });
}

SEXP ffi_mt_np_vonmises(SEXP g, SEXP n, SEXP mu, SEXP kappa) {
  return two_param_law<vemo::np_vonmises<Engine>>(g, n, {mu, "mu", FINITE}, {kappa, "kappa", KAPPA});
}

// An n by k matrix, row i the i-th draw.
SEXP ffi_mt_np_dirichlet(SEXP g, SEXP n, SEXP alpha_) {
  MtState* state = generator_mt(g);
  // Read after the generator is resolved and before alpha, which fixes which error is raised when
  // several arguments are bad.
  const int count = generator_count(n, "n");
  // By its length first: a long compact sequence is never made whole.
  if (Rf_xlength(alpha_) > 2147483647) Rf_error("`alpha` must have at most 2147483647 elements.");
  const Recycled alpha = read_values({alpha_, "alpha", ABOVE_0});
  const int k = static_cast<int>(alpha.length());
  // Elements can each be finite and still overflow together, as 1e308 twice does, so the total is
  // checked as well as the elements.
  double sum = 0.0;
  for (int j = 0; j < k; ++j) sum = sum + alpha[j];
  if (!std::isfinite(sum)) Rf_error("`alpha` must have a finite sum.");
  // One element of this size is enough. The others may be smaller, as with the two shapes of the
  // beta.
  if (!any_element(alpha, [](double a) { return a >= TINY_SHAPE; })) {
    Rf_error("`alpha` must have an element of at least 2.1e-307.");
  }
  // Protected because the R_alloc calls below can trigger a garbage collection.
  SEXP out = PROTECT(Rf_allocMatrix(REALSXP, count, k));
  // R_alloc memory is released by R when the .Call ends, also when an error or interrupt leaves
  // this routine early, so nothing here is freed by hand.
  auto* shapes = reinterpret_cast<vemo::GammaShape*>(R_alloc(k, sizeof(vemo::GammaShape)));
  // Two runs of k doubles: the first receives the finished draw, the second is handed to
  // np_dirichlet as its other buffer. The size is computed as size_t because 2 * k can pass
  // INT_MAX.
  double* row = reinterpret_cast<double*>(R_alloc(2 * static_cast<size_t>(k), sizeof(double)));
  // The set-ups depend only on alpha, so they are made once and shared by every row.
  for (int j = 0; j < k; ++j) shapes[j] = vemo::gamma_shape(alpha[j]);
  double* values = REAL(out);
  MtNpDraws source(state);
  // Chunks are counted in rows, rounded up to hold at least VEMO_CHUNK values: were that 1000, k =
  // 300 would give 4 rows. An empty alpha would divide by zero, so it takes VEMO_CHUNK itself.
  in_chunks(count, [&](int start, int end) {
    for (int i = start; i < end; ++i) {
      vemo::np_dirichlet(source.engine(), shapes, k, row, row + k);
      // R stores matrices by column, so element j of draw i lies count * j places on. The product
      // is widened first: 100000 draws of 30000 elements make 3e9 values, beyond an int.
      for (int j = 0; j < k; ++j) values[i + static_cast<R_xlen_t>(count) * j] = row[j];
    }
    // Called once per chunk, after its last row, not after each draw.
    source.settle();
  }, k > 0 ? (VEMO_CHUNK + k - 1) / k : VEMO_CHUNK);
  UNPROTECT(1);
  return out;
}
