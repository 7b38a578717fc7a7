// Variates from a uniform engine, fixed bit for bit by published algorithms:
// normal by the ratio of uniforms, log-normal, gamma, beta, von Mises,
// triangular, Pareto, Weibull, binomial, integers in a range with a step, and
// bytes. The same code the vemo R package runs for mt_normal(), mt_gamma(),
// ... (and vemo::mt19937's methods of those names call it).
//
// Each function takes an engine `e` and one draw's parameters and returns one
// value. The continuous ones need only e.random(), a uniform double in
// [0, 1) (written U() below); variate_below, variate_randrange and
// variate_bytes take 32-bit outputs from e() instead. The order of draws, what
// each branch draws and the order of floating-point operations are part of
// every stream: each operation is rounded on its own (a product that feeds a
// sum goes through detail::rounded, so no build fuses the two), and log, exp,
// pow, sqrt, cos, acos and log2 are the C library's. Nothing is checked at run
// time: each function states the parameters it expects.
//
// C++11 or later; no R headers, no exceptions, no allocation, no global state.
#ifndef VEMO_VARIATES_H
#define VEMO_VARIATES_H

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common.h"

namespace vemo {

namespace detail {

constexpr double VARIATE_E = 2.718281828459045;  // exp(1)
constexpr double VARIATE_PI = 3.141592653589793;
constexpr double VARIATE_TWO_PI = 6.283185307179586;

// Constants the algorithms define by a formula: evaluated as written (a
// compiler folds them), never replaced by a literal that might round apart.
inline double variate_normal_k() { return 4.0 * std::exp(-0.5) / std::sqrt(2.0); }
inline double variate_log4() { return std::log(4.0); }
inline double variate_sg() { return 1.0 + std::log(4.5); }

inline int variate_bit_length(uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return 64 - __builtin_clzll(x);
#else
  int k = 0;
  for (; x != 0; x >>= 1) ++k;
  return k;
#endif
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Continuous variates

// Normal by the ratio of uniforms (Kinderman and Monahan): mean + z * sd,
// sd >= 0. Each attempt draws two uniforms; no cache is involved.
//
// The test zz <= -log(u2) is settled without the logarithm when zz is far
// from it: -log(u2) lies between 1 - u2 and (1 - u2) / u2, and a margin of a
// millionth dwarfs every rounding involved (of these bounds, and of log()
// itself), so the outcome, and every value, is that of the test as written.
// (A product that underflows only sends a case on to the logarithm.)
template <class Engine>
double variate_normal_ratio(Engine& e, double mean, double sd) {
  const double k = detail::variate_normal_k();
  double z;
  for (;;) {
    const double u1 = e.random();
    const double u2 = 1.0 - e.random();
    z = k * (u1 - 0.5) / u2;
    const double zz = z * z / 4.0;
    const double below = 1.0 - u2;  // <= -log(u2)
    if (zz <= 0.999999 * below) break;
    if (zz * u2 >= 1.000001 * below) continue;  // (1 - u2) / u2 >= -log(u2)
    if (zz <= -std::log(u2)) break;
  }
  return mean + detail::rounded(z * sd);
}

// exp of one variate_normal_ratio draw, sdlog >= 0.
template <class Engine>
double variate_lognormal(Engine& e, double meanlog, double sdlog) {
  return std::exp(variate_normal_ratio(e, meanlog, sdlog));
}

namespace detail {
// Cheng's constants for a shape above 1.
struct ChengShape {
  double shape, ainv, bbb, ccc;
};

inline ChengShape cheng_shape(double shape) {
  const double ainv = std::sqrt(rounded(2.0 * shape) - 1.0);
  return {shape, ainv, shape - variate_log4(), shape + ainv};
}

// One attempt of Cheng's test, from u1's odds u1 / (1 - u1) and z = u1^2 u2:
// whether it gives a value, x.
inline bool cheng_accepts(const ChengShape& c, double odds, double z, double& x) {
  const double v = std::log(odds) / c.ainv;
  x = rounded(c.shape * std::exp(v));
  const double r = (c.bbb + rounded(c.ccc * v)) - x;
  return (r + variate_sg()) - rounded(4.5 * z) >= 0.0 || r >= std::log(z);
}
}  // namespace detail

namespace detail {
// Ahrens and Dieter's GS for 0 < shape < 1, as variate_gamma draws it. Also
// gives p: where p <= 1 the value is pow(p, 1 / shape), whose logarithm
// log(p) / shape outlives the value's underflow to 0.
template <class Engine>
double gamma_gs(Engine& e, double shape, double& p) {
  double x;
  for (;;) {
    const double u = e.random();
    const double b = (VARIATE_E + shape) / VARIATE_E;
    p = rounded(b * u);
    x = p <= 1.0 ? std::pow(p, 1.0 / shape) : -std::log((b - p) / shape);
    const double u1 = e.random();
    if (p > 1.0 ? u1 <= std::pow(x, shape - 1.0) : u1 <= std::exp(-x)) return x;
  }
}
}  // namespace detail

// The largest shape Cheng's set-up can take: from 2^1023 on, 2 * shape
// overflows, every test is NaN and rejects, and the loop never ends.
constexpr double VARIATE_CHENG_SHAPE_LIMIT = 0x1.fffffffffffffp+1022;

// The largest shape of vemo::mt19937's gamma() and beta() and of mt_gamma()
// and mt_beta() in R. Cheng's test has terms the size of the shape, and their
// roundings shift it by about shape * 3e-16: 2e7 draws see the law's
// variance drift from shape 1e14 (0.6% too large at 2e14, 64% from 1e17).
constexpr double VARIATE_GAMMA_SHAPE_MAX = 1e13;

// Whether vemo::mt19937's gamma(shape, scale) takes these parameters (NaN
// never does).
inline bool variate_gamma_valid(double shape, double scale) {
  return shape > 0.0 && shape <= VARIATE_GAMMA_SHAPE_MAX && scale > 0.0 && std::isfinite(scale);
}

// Gamma with 0 < shape <= VARIATE_CHENG_SHAPE_LIMIT and finite scale > 0:
// Cheng's rejection above shape 1, an exponential at 1, Ahrens and Dieter's
// GS below 1; the law holds up to VARIATE_GAMMA_SHAPE_MAX. A value beyond the
// double range is Inf.
template <class Engine>
double variate_gamma(Engine& e, double shape, double scale) {
  using detail::rounded;
  if (shape > 1.0) {
    const detail::ChengShape c = detail::cheng_shape(shape);
    for (;;) {
      const double u1 = e.random();
      if (!(1e-7 < u1 && u1 < 0.9999999)) continue;  // only u1 is drawn again
      const double u2 = 1.0 - e.random();
      double x;
      if (detail::cheng_accepts(c, u1 / (1.0 - u1), rounded(u1 * u1) * u2, x)) return x * scale;
    }
  }
  if (shape == 1.0) return -std::log(1.0 - e.random()) * scale;
  double p;
  return detail::gamma_gs(e, shape, p) * scale;
}

namespace detail {
// The logarithm of a gamma of scale 1, drawn as variate_gamma draws it; from
// GS's power, log(p) / shape, finite where the value itself underflows.
template <class Engine>
double log_gamma_variate(Engine& e, double shape) {
  if (!(shape < 1.0)) return std::log(variate_gamma(e, shape, 1.0));
  double p;
  const double x = gamma_gs(e, shape, p);
  return p <= 1.0 ? std::log(p) / shape : std::log(x);
}
}  // namespace detail

// Whether vemo::mt19937's beta(a, b) takes these shapes.
inline bool variate_beta_valid(double a, double b) {
  return a > 0.0 && a <= VARIATE_GAMMA_SHAPE_MAX && b > 0.0 && b <= VARIATE_GAMMA_SHAPE_MAX;
}

// y / (y + G(b)) for y = G(a), both gammas of scale 1, a > 0 and b > 0, each
// at most VARIATE_CHENG_SHAPE_LIMIT (so their sum is finite). Where y
// underflows to 0 (GS's power, for a small a), the ratio is worked out from
// both gammas' logarithms instead, the second gamma drawn as usual: a small
// a would otherwise give 0 with probability about exp(-744 a). A y that is
// exactly 0 (from a uniform of exactly 0) gives 0 without drawing the second
// gamma.
template <class Engine>
double variate_beta(Engine& e, double a, double b) {
  double p = 2.0;
  const double y = a < 1.0 ? detail::gamma_gs(e, a, p) : variate_gamma(e, a, 1.0);
  if (y != 0.0) return y / (y + variate_gamma(e, b, 1.0));
  if (!(p > 0.0 && p <= 1.0)) return 0.0;
  double la = std::log(p) / a;
  double lb = detail::log_gamma_variate(e, b);
  const double m = la > lb ? la : lb;
  la = la - m;
  lb = lb - m;
  return std::exp(la - std::log(std::exp(la) + std::exp(lb)));
}

// The largest |mu| of vemo::mt19937's vonmises() and of mt_vonmises() in R:
// the deviate is mu + theta reduced modulo 2pi, so a larger mu keeps fewer of
// theta's digits (none from 2^53).
constexpr double VARIATE_VONMISES_MU_MAX = 1e6;

// Whether vemo::mt19937's vonmises(mu, kappa) takes these parameters.
inline bool variate_vonmises_valid(double mu, double kappa) {
  return std::fabs(mu) <= VARIATE_VONMISES_MU_MAX && kappa >= 0.0 && std::isfinite(kappa);
}

// Von Mises on [0, 2pi] (Best and Fisher), kappa >= 0 finite (a NaN would
// never pass the test), mu finite; the final reduction can round up to
// exactly 2pi. At most 1e-6 kappa is uniform.
template <class Engine>
double variate_vonmises(Engine& e, double mu, double kappa) {
  using detail::rounded;
  using detail::VARIATE_TWO_PI;
  if (kappa <= 1e-6) return VARIATE_TWO_PI * e.random();
  const double s = 0.5 / kappa;
  const double r = s + std::sqrt(1.0 + rounded(s * s));
  double z;
  for (;;) {
    const double u1 = e.random();
    z = std::cos(detail::VARIATE_PI * u1);
    const double d = z / (r + z);
    const double u2 = e.random();
    if (u2 < 1.0 - rounded(d * d) || u2 <= (1.0 - d) * std::exp(d)) break;
  }
  const double q = 1.0 / r;
  const double f = (q + z) / (1.0 + rounded(q * z));
  const double u3 = e.random();
  const double t = u3 > 0.5 ? mu + std::acos(f) : mu - std::acos(f);
  // The floored modulo, with the sign of the (positive) divisor.
  double m = std::fmod(t, VARIATE_TWO_PI);
  if (m < 0.0) m = m + VARIATE_TWO_PI;
  if (m == 0.0) m = 0.0;  // never -0
  return m;
}

namespace detail {

inline double triangular_from(double u, double c, double low, double high) {
  if (u > c) {
    u = 1.0 - u;
    c = 1.0 - c;
    const double swap = low;
    low = high;
    high = swap;
  }
  return low + rounded((high - low) * std::sqrt(rounded(u * c)));
}

}  // namespace detail

// Triangular between low and high (either order) with its mode midway.
template <class Engine>
double variate_triangular(Engine& e, double low, double high) {
  return detail::triangular_from(e.random(), 0.5, low, high);
}

// Triangular with the mode given, between low and high (either order). When
// high == low the value is low, though a uniform is still drawn.
template <class Engine>
double variate_triangular(Engine& e, double low, double high, double mode) {
  const double u = e.random();
  if (high == low) return low;
  return detail::triangular_from(u, (mode - low) / (high - low), low, high);
}

// Pareto with minimum 1: pow(1 - U(), -1 / shape), shape > 0.
template <class Engine>
double variate_pareto(Engine& e, double shape) {
  const double u = 1.0 - e.random();
  return std::pow(u, -1.0 / shape);
}

// Weibull: scale * pow(-log(1 - U()), 1 / shape), shape > 0 and scale > 0.
template <class Engine>
double variate_weibull(Engine& e, double shape, double scale) {
  const double u = 1.0 - e.random();
  return scale * std::pow(-std::log(u), 1.0 / shape);
}

// ---------------------------------------------------------------------------
// Binomial

// Lanczos' log-gamma as the binomial evaluates it, for whole x >= 1 (the
// C library's lgamma differs from it in the last bits).
inline double variate_binomial_lg(double x) {
  using detail::rounded;
  static constexpr double A[13] = {
      23531376880.410759688572007674451636754734846804940,
      42919803642.649098768957899047001988850926355848959,
      35711959237.355668049440185451547166705960488635843,
      17921034426.037209699919755754458931112671403265390,
      6039542586.3520280050642916443072979210699388420708,
      1439720407.3117216736632230727949123939715485786772,
      248874557.86205415651146038641322942321632125127801,
      31426415.585400194380614231628318205362874684987640,
      2876370.6289353724412254090516208496135991145378768,
      186056.26539522349504029498971604569928220784236328,
      8071.6720023658162106380029022722506138218516325024,
      210.82427775157934587250973392071336271166969580291,
      2.5066282746310002701649081771338373386264310793408};
  // The coefficients of x(x+1)...(x+11), lowest power first.
  static constexpr double B[13] = {0,        39916800, 120543840, 150917976, 105258076,
                                   45995730, 13339535, 2637558,   357423,    32670,
                                   1925,     66,       1};
  constexpr double G = 6.024680040776729583740234375;
  if (x <= 2.0) return 0.0;
  double num = 0.0, den = 0.0;
  if (x < 5.0) {
    for (int i = 12; i >= 0; --i) {
      num = rounded(num * x) + A[i];
      den = rounded(den * x) + B[i];
    }
  } else {
    for (int i = 0; i <= 12; ++i) {
      num = num / x + A[i];
      den = den / x + B[i];
    }
  }
  return (std::log(num / den) - G) + rounded((x - 0.5) * (std::log((x + G) - 0.5) - 1.0));
}

namespace detail {

// What B(size, prob) draws need, worked out from the parameters alone, so
// that consecutive draws with the same parameters share it. The squeeze
// constants of BTRS are worked out on first need only.
struct BinomialPlan {
  enum Method { FIXED, BERNOULLI, GEOMETRIC, BTRS } method;
  double size;   // whole, 0 to 2^53 - 1
  double prob;   // BERNOULLI: as given; GEOMETRIC, BTRS: at most 0.5
  bool flip;     // the value is size minus the draw (prob was above 0.5)
  double fixed;  // FIXED: the value
  double c;      // GEOMETRIC: log2(1 - prob); BTRS: size * prob + 0.5
  double spq, b, a, vr;               // BTRS
  bool squeeze;                       // BTRS: whether the next four are set
  double alpha, lpq, m, h;            // BTRS, on first need
};

inline BinomialPlan binomial_plan(double size, double prob) {
  using detail::rounded;
  BinomialPlan plan{};
  plan.size = size;
  plan.prob = prob;
  if (prob == 0.0 || prob == 1.0) {
    plan.method = BinomialPlan::FIXED;
    plan.fixed = prob == 0.0 ? 0.0 : size;
    return plan;
  }
  if (size == 1.0) {
    plan.method = BinomialPlan::BERNOULLI;
    return plan;
  }
  if (prob > 0.5) {
    plan.flip = true;
    prob = 1.0 - prob;
    plan.prob = prob;
  }
  if (rounded(size * prob) < 10.0) {
    plan.c = std::log2(1.0 - prob);
    plan.method = plan.c == 0.0 ? BinomialPlan::FIXED : BinomialPlan::GEOMETRIC;
    plan.fixed = plan.flip ? size : 0.0;
    return plan;
  }
  plan.method = BinomialPlan::BTRS;
  plan.spq = std::sqrt(rounded(size * prob) * (1.0 - prob));
  plan.b = 1.15 + rounded(2.53 * plan.spq);
  plan.a = (-0.0873 + rounded(0.0248 * plan.b)) + rounded(0.01 * prob);
  plan.c = rounded(size * prob) + 0.5;
  plan.vr = 0.92 - 4.2 / plan.b;
  return plan;
}

// Geometric gaps (Devroye): successes counted until the gaps pass size.
template <class Engine>
double binomial_geometric(Engine& e, const BinomialPlan& plan) {
  double x = 0.0, y = 0.0;
  for (;;) {
    // A uniform of exactly 0 makes the gap infinite.
    y = (y + std::floor(std::log2(e.random()) / plan.c)) + 1.0;
    if (y > plan.size) return x;
    x = x + 1.0;
  }
}

// The right side of BTRS's final test for a candidate k, once the squeeze
// constants are set.
inline double binomial_squeeze_bound(const BinomialPlan& plan, double k) {
  const double n = plan.size;
  return ((plan.h - variate_binomial_lg(k + 1.0)) - variate_binomial_lg((n - k) + 1.0)) +
         rounded((k - plan.m) * plan.lpq);
}

// Draws sharing a plan may keep the squeeze bounds of the candidates near the
// mean, which depend on k alone, instead of working them out again (two
// log-gammas each): bounds[k - first] for first <= k < first + size, NaN
// until first needed. Keeping them changes no value.
struct BinomialSqueezeMemo {
  double* bounds;
  int64_t first;
  int64_t size;
};

// A window of `size` candidates around the plan's mean, for a memo.
inline int64_t binomial_memo_first(const BinomialPlan& plan, int64_t size) {
  const double first = std::floor(plan.c) - static_cast<double>(size / 2);
  return first > 0.0 ? static_cast<int64_t>(first) : 0;
}

inline double binomial_bound_of(const BinomialPlan& plan, BinomialSqueezeMemo* memo, double k) {
  if (memo != nullptr) {
    const int64_t at = static_cast<int64_t>(k) - memo->first;
    if (at >= 0 && at < memo->size) {
      double& bound = memo->bounds[at];
      if (bound != bound) bound = binomial_squeeze_bound(plan, k);
      return bound;
    }
  }
  return binomial_squeeze_bound(plan, k);
}

// BTRS's squeeze constants, set on first need.
inline void binomial_squeeze_prepare(BinomialPlan& plan) {
  if (plan.squeeze) return;
  const double n = plan.size;
  plan.alpha = (2.83 + 5.1 / plan.b) * plan.spq;
  plan.lpq = std::log(plan.prob / (1.0 - plan.prob));
  plan.m = std::floor((n + 1.0) * plan.prob);
  plan.h = variate_binomial_lg(plan.m + 1.0) + variate_binomial_lg((n - plan.m) + 1.0);
  plan.squeeze = true;
}

// Hormann's BTRS (transformed rejection with squeeze), prob <= 0.5.
template <class Engine>
double binomial_btrs(Engine& e, BinomialPlan& plan, BinomialSqueezeMemo* memo) {
  const double n = plan.size, a = plan.a, b = plan.b;
  for (;;) {
    const double u = e.random() - 0.5;
    const double us = 0.5 - std::fabs(u);
    const double k = std::floor(rounded((2.0 * a / us + b) * u) + plan.c);
    if (us == 0.0 || k < 0.0 || k > n) continue;
    double v = e.random();
    if (us >= 0.07 && v <= plan.vr) return k;
    binomial_squeeze_prepare(plan);
    v = v * (plan.alpha / (a / rounded(us * us) + b));
    if (std::log(v) <= binomial_bound_of(plan, memo, k)) return k;
  }
}

// One draw, as a whole double; memo is optional.
template <class Engine>
double binomial_draw(Engine& e, BinomialPlan& plan, BinomialSqueezeMemo* memo = nullptr) {
  double k;
  switch (plan.method) {
    case BinomialPlan::FIXED:
      return plan.fixed;
    case BinomialPlan::BERNOULLI:
      return e.random() < plan.prob ? 1.0 : 0.0;
    case BinomialPlan::GEOMETRIC:
      k = binomial_geometric(e, plan);
      break;
    default:
      k = binomial_btrs(e, plan, memo);
      break;
  }
  return plan.flip ? plan.size - k : k;
}

}  // namespace detail

// Whether vemo::mt19937's binomial(size, prob) takes these parameters.
inline bool variate_binomial_valid(int64_t size, double prob) {
  return size >= 0 && size <= (int64_t{1} << 53) - 1 && prob >= 0.0 && prob <= 1.0;
}

// Binomial B(size, prob), size 0 to 2^53 - 1, prob in [0, 1] (a NaN or a
// prob outside would never end the loop): geometric gaps while size * prob
// < 10, BTRS above, by symmetry for prob > 0.5. From about size 2^44 the
// spread drifts from the law's, so mt_binomial() in R refuses sizes above
// 2147483647.
template <class Engine>
int64_t variate_binomial(Engine& e, int64_t size, double prob) {
  detail::BinomialPlan plan = detail::binomial_plan(static_cast<double>(size), prob);
  return static_cast<int64_t>(detail::binomial_draw(e, plan));
}

// ---------------------------------------------------------------------------
// Integers and bytes, from 32-bit outputs

// A draw below bound, bound >= 1, by bit-length rejection: candidates of as
// many bits as bound has, one output each up to 32 bits, else two (the first
// as the low word, the top bits of the second as the high part). A bound of 1
// draws too: one-bit candidates until one is 0.
template <class Engine>
uint64_t variate_below(Engine& e, uint64_t bound) {
  const int k = detail::variate_bit_length(bound);
  uint64_t candidate;
  if (k <= 32) {
    const int shift = 32 - k;
    do {
      candidate = static_cast<uint32_t>(e()) >> shift;
    } while (candidate >= bound);
  } else {
    const int shift = 64 - k;
    do {
      const uint64_t lo = static_cast<uint32_t>(e());
      const uint64_t hi = static_cast<uint32_t>(e()) >> shift;
      candidate = hi << 32 | lo;
    } while (candidate >= bound);
  }
  return candidate;
}

namespace detail {

inline int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace detail

// How many values variate_randrange(e, start, stop, step) chooses among, for
// start and stop within +-2^53 and step != 0 within +-2^53; 0 or less when
// the range is empty.
inline int64_t variate_randrange_count(int64_t start, int64_t stop, int64_t step) {
  const int64_t width = stop - start;
  if (step == 1) return width;
  return step > 0 ? detail::floor_div(width + step - 1, step) : detail::floor_div(width + step + 1, step);
}

// start + step * (a draw below the count): a value of start, start + step,
// ... short of stop. The count must be at least 1.
template <class Engine>
int64_t variate_randrange(Engine& e, int64_t start, int64_t stop, int64_t step = 1) {
  const uint64_t count = static_cast<uint64_t>(variate_randrange_count(start, stop, step));
  return start + step * static_cast<int64_t>(variate_below(e, count));
}

// A draw from 0 to stop - 1, stop >= 1.
template <class Engine>
int64_t variate_randrange(Engine& e, int64_t stop) {
  return static_cast<int64_t>(variate_below(e, static_cast<uint64_t>(stop)));
}

// n bytes from consecutive outputs, each output's least significant byte
// first; for the last n mod 4 bytes, the top bits of one more output.
template <class Engine>
void variate_bytes(Engine& e, uint8_t* out, size_t n) {
  detail::bytes_from_words<true>(e, out, n);
}

}  // namespace vemo

#endif
