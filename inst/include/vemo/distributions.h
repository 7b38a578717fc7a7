// Continuous and count distributions over an engine, header-only: the same
// code the R functions pcg64_normal(), pcg64_exponential(), pcg64_gamma(),
// pcg64_beta() and pcg64_poisson() run, so the same generator state gives the
// same values, bit for bit and in the same order.
//
// An Engine has `double random()` (53 random bits in [0, 1) from one 64-bit
// output) and, for the ziggurat draws, `uint64_t next64()`; vemo::pcg64 and
// vemo::pcg64_ref are such engines. dist_poisson() uses random() alone, so
// any engine with it (MT19937's too) can draw from it.
//
// Every floating-point operation is rounded on its own, in the order
// written: each product that feeds a sum goes through detail::rounded() so
// that no compiler fuses the two. The C library function named (log, log1p,
// exp, pow) is part of each algorithm.
//
// C++11 or later; no R headers, no exceptions, no allocation.
#ifndef VEMO_DISTRIBUTIONS_H
#define VEMO_DISTRIBUTIONS_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common.h"
#include "ziggurat_tables.h"

namespace vemo {

namespace detail {

// x with its sign flipped when `flip` (0 or 1) is 1: the same as -x, without
// a branch the processor would mispredict half the time.
inline double flip_sign(double x, uint64_t flip) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits ^= flip << 63;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// An exponent the compiler cannot see: with a known exponent of 2 (a shape
// of 0.5 written in the code, say) it would replace pow(x, 2.0) by x * x,
// which differs from the C library's pow in the last bit now and then.
inline double opaque(double v) { return rounded(v); }

// The rare branches of the ziggurat draws, kept out of line so the fast path
// stays small where it is inlined.
template <class Engine>
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
double
normal_tail(Engine& e, uint64_t m) {
  using namespace ziggurat;
  double xx, yy;
  do {
    const double u1 = e.random();
    const double u2 = e.random();
    xx = rounded(-nor_inv_r * std::log1p(-u1));
    yy = -std::log1p(-u2);
  } while (!(yy + yy > xx * xx));
  // The tail's sign is bit 8 of the mantissa bits: bit 17 of the word.
  return (m >> 8) & 1u ? -(nor_r + xx) : nor_r + xx;
}

// Whether a point under layer idx's wedge lies under the density: the
// normal's (table fi) when Normal, else the exponential's (table fe).
template <bool Normal, class Engine>
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
bool
under_wedge(Engine& e, unsigned idx, double x) {
  const double* f = Normal ? ziggurat::fi : ziggurat::fe;
  const double u = e.random();
  return rounded((f[idx - 1] - f[idx]) * u) + f[idx] < std::exp(Normal ? (-0.5 * x) * x : -x);
}

}  // namespace detail

// Standard normal deviate by a 256-layer ziggurat: about one 64-bit output
// per value. Of a word, bits 0-7 pick the layer, bit 8 is the sign and bits
// 9-60 the position within the layer; bits 61-63 are unused.
template <class Engine>
inline double dist_normal(Engine& e) {
  using namespace ziggurat;
  for (;;) {
    const uint64_t w = e.next64();
    const unsigned idx = static_cast<unsigned>(w & 0xFFu);
    const uint64_t m = (w >> 9) & 0xFFFFFFFFFFFFFu;
    // Negated when bit 8 is set; m = 0 then gives -0.0.
    const double x = detail::flip_sign(static_cast<double>(static_cast<int64_t>(m)) * wi[idx], (w >> 8) & 1u);
    if (m < ki[idx]) return x;
    if (idx == 0) return detail::normal_tail(e, m);
    if (detail::under_wedge<true>(e, idx, x)) return x;
  }
}

// Standard exponential deviate by a 256-layer ziggurat. Of a word, bits 3-10
// pick the layer and bits 11-63 are the position; bits 0-2 are unused.
template <class Engine>
inline double dist_exponential(Engine& e) {
  using namespace ziggurat;
  for (;;) {
    const uint64_t w = e.next64();
    const unsigned idx = static_cast<unsigned>((w >> 3) & 0xFFu);
    const uint64_t m = w >> 11;
    const double x = static_cast<double>(static_cast<int64_t>(m)) * we[idx];
    if (m < ke[idx]) return x;
    if (idx == 0) return exp_r - std::log1p(-e.random());
    if (detail::under_wedge<false>(e, idx, x)) return x;
  }
}

// A gamma shape a >= 0 with the constants its draws use, worked out once
// (by gamma_shape()) for any number of draws: the values are the same as
// working them out for each draw.
struct GammaShape {
  double a;
  double one_minus_a;  // 1 - a, for 0 < a < 1
  double inv_a;        // 1 / a, for 0 < a < 1
  double b;            // a - 1/3, for a > 1
  double c;            // 1 / sqrt(9 b), for a > 1
};

inline GammaShape gamma_shape(double a) {
  GammaShape s = {a, 0.0, 0.0, 0.0, 0.0};
  if (a > 0.0 && a < 1.0) {
    s.one_minus_a = 1.0 - a;
    s.inv_a = 1.0 / a;
  } else if (a > 1.0) {
    s.b = a - 1.0 / 3.0;
    s.c = 1.0 / std::sqrt(9.0 * s.b);
  }
  return s;
}

namespace detail {

// The exponential and normal deviates above as function objects: the
// defaults of the gamma rules below, which the legacy MT19937 family draws
// over its own deviates instead, and PCG64's normal for vemo/laws.h.
struct ZigguratExponential {
  template <class Engine>
  double operator()(Engine& e) const {
    return dist_exponential(e);
  }
};

struct ZigguratNormal {
  template <class Engine>
  double operator()(Engine& e) const {
    return dist_normal(e);
  }
};

// 0 < a < 1: a rejection from Ahrens and Dieter's GS idea, each attempt a
// uniform u and then exponential(e) for the comparison. When log_x is given
// it receives the log of the value, worked out where the value itself may
// underflow: log(u) / a for a low-branch value, else log(x).
template <class Engine, class Exponential = ZigguratExponential>
double gamma_small(Engine& e, const GammaShape& s, Exponential exponential = Exponential(),
                   double* log_x = nullptr) {
  for (;;) {
    const double u = e.random();
    const double v = exponential(e);
    if (u <= s.one_minus_a) {
      const double x = std::pow(u, opaque(s.inv_a));
      if (x <= v) {
        if (log_x) *log_x = std::log(u) / s.a;
        return x;
      }
    } else {
      const double y = -std::log((1.0 - u) / s.a);
      const double x = std::pow(s.one_minus_a + rounded(s.a * y), opaque(s.inv_a));
      if (x <= v + y) {
        if (log_x) *log_x = std::log(x);
        return x;
      }
    }
  }
}

// a > 1: Marsaglia and Tsang's method: normal(e) until v > 0, then one U()
// for the squeeze and the log test.
template <class Engine, class Normal = ZigguratNormal>
double gamma_large(Engine& e, const GammaShape& s, Normal normal = Normal()) {
  const double b = s.b;
  const double c = s.c;
  for (;;) {
    double x, v;
    do {
      x = normal(e);
      v = 1.0 + rounded(c * x);
    } while (!(v > 0.0));
    v = (v * v) * v;
    const double u = e.random();
    const double x2 = x * x;
    if (u < 1.0 - rounded(rounded(0.0331 * x2) * x2)) return b * v;
    if (std::log(u) < rounded((0.5 * x) * x) + rounded(b * ((1.0 - v) + std::log(v)))) {
      return b * v;
    }
  }
}

}  // namespace detail

// Standard gamma deviate (scale 1) of shape a >= 0 (-0.0 included): a = 0
// gives 0.0 and draws nothing; a = 1 is one exponential.
template <class Engine>
inline double dist_gamma(Engine& e, const GammaShape& s) {
  if (s.a == 1.0) return dist_exponential(e);
  if (s.a == 0.0) return 0.0;
  if (s.a < 1.0) return detail::gamma_small(e, s);
  return detail::gamma_large(e, s);
}

template <class Engine>
inline double dist_gamma(Engine& e, double a) {
  return dist_gamma(e, gamma_shape(a));
}

// Whether vemo::pcg64's gamma(a) takes the shape: finite, from 0 (a NaN
// would never end the loop).
inline bool dist_gamma_valid(double a) { return a >= 0.0 && std::isfinite(a); }

// Two beta shapes a, b > 0 and their constants, worked out once.
struct BetaShapes {
  double a;
  double b;
  double inv_a;  // 1 / a
  double inv_b;  // 1 / b
  GammaShape ga;
  GammaShape gb;
};

inline BetaShapes beta_shapes(double a, double b) {
  return BetaShapes{a, b, 1.0 / a, 1.0 / b, gamma_shape(a), gamma_shape(b)};
}

namespace detail {

// The beta of both families. Neither shape above 1: Johnk's method, u = U(),
// v = U(), x = u^(1/a), y = v^(1/b), drawn again while x + y > 1, giving
// x / (x + y); where both powers underflowed, the same ratio in logs (which
// rejecting would never reach for tiny shapes), unless redraw(u, v, m), m
// the larger log, asks for a new pair. Otherwise draw_gamma(e, s.ga), then
// draw_gamma(e, s.gb), and G(a) / (G(a) + G(b)). The families differ only in
// the gamma draw and in which underflowed pairs they draw again.
template <class Engine, class Gamma, class Redraw>
inline double beta_johnk_or_gammas(Engine& e, const BetaShapes& s, Gamma draw_gamma, Redraw redraw) {
  const double a = s.a, b = s.b;
  if (a <= 1.0 && b <= 1.0) {
    for (;;) {
      const double u = e.random();
      const double v = e.random();
      const double x = std::pow(u, opaque(s.inv_a));
      const double y = std::pow(v, opaque(s.inv_b));
      const double sum = x + y;
      if (sum > 1.0) continue;
      if (sum > 0.0) return x / sum;
      double lx = std::log(u) / a;
      double ly = std::log(v) / b;
      const double m = lx > ly ? lx : ly;
      if (redraw(u, v, m)) continue;
      lx = lx - m;
      ly = ly - m;
      return std::exp(lx - std::log(std::exp(lx) + std::exp(ly)));
    }
  }
  const double ga = draw_gamma(e, s.ga);
  const double gb = draw_gamma(e, s.gb);
  return ga / (ga + gb);
}

}  // namespace detail

// Beta deviate with shapes a, b > 0: a Bernoulli for two vanishing shapes
// (below 3e-103 any other value has probability under 1e-100), Johnk's
// method when neither exceeds 1 (a pair of zero uniforms drawn again), two
// gammas otherwise.
template <class Engine>
inline double dist_beta(Engine& e, const BetaShapes& s) {
  if (s.a < 3e-103 && s.b < 3e-103) {
    const double u = e.random();
    return (s.a + s.b) * u < s.a ? 1.0 : 0.0;
  }
  return detail::beta_johnk_or_gammas(
      e, s, [](Engine& en, const GammaShape& g) { return dist_gamma(en, g); },
      [](double u, double v, double) { return !(u + v > 0.0); });
}

template <class Engine>
inline double dist_beta(Engine& e, double a, double b) {
  return dist_beta(e, beta_shapes(a, b));
}

// Whether vemo::pcg64's beta(a, b) takes the shapes: above 0, with a finite
// sum (where it overflows, so does the sum of the two gammas, and every
// value would be 0).
inline bool dist_beta_valid(double a, double b) { return a > 0.0 && b > 0.0 && std::isfinite(a + b); }

// The log-gamma function by Stirling's series, for x >= 1 as the Poisson
// draw needs it: below 7 the series is taken at x + n (n = floor(7 - x)) and
// brought back down one log at a time.
inline double dist_poisson_lg(double x) {
  static const double c[10] = {8.333333333333333e-02,  -2.777777777777778e-03,
                               7.936507936507937e-04,  -5.952380952380952e-04,
                               8.417508417508418e-04,  -1.917526917526918e-03,
                               6.410256410256410e-03,  -2.955065359477124e-02,
                               1.796443723688307e-01,  -1.39243221690590e+00};
  if (x == 1.0 || x == 2.0) return 0.0;
  const double n = x < 7.0 ? std::floor(7.0 - x) : 0.0;
  double x0 = x + n;
  const double x2 = (1.0 / x0) * (1.0 / x0);
  double s = c[9];
  for (int j = 8; j >= 0; --j) s = detail::rounded(s * x2) + c[j];
  double lg = ((s / x0 + 0.5 * 1.8378770664093453) + detail::rounded((x0 - 0.5) * std::log(x0))) - x0;
  if (x < 7.0) {
    for (double i = 0.0; i < n; i += 1.0) {
      lg = lg - std::log(x0 - 1.0);
      x0 = x0 - 1.0;
    }
  }
  return lg;
}

// A Poisson mean lambda >= 0 with the constants its draws use, worked out
// once: exp(-lambda) below 10, PTRS's from 10 on.
struct PoissonMean {
  double lambda;
  double limit;     // exp(-lambda), for lambda < 10
  double slam;      // the rest for lambda >= 10
  double loglam;
  double b;
  double a;
  double invalpha;
  double log_invalpha;
  double vr;
};

inline PoissonMean poisson_mean(double lambda) {
  PoissonMean m = {lambda, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  if (lambda < 10.0) {
    m.limit = std::exp(-lambda);
  } else {
    m.slam = std::sqrt(lambda);
    m.loglam = std::log(lambda);
    m.b = 0.931 + detail::rounded(2.53 * m.slam);
    m.a = -0.059 + detail::rounded(0.02483 * m.b);
    m.invalpha = 1.1239 + 1.1328 / (m.b - 3.4);
    m.log_invalpha = std::log(m.invalpha);
    m.vr = 0.9277 - 3.6224 / (m.b - 2.0);
  }
  return m;
}

namespace detail {

// lambda >= 10: Hormann's transformed rejection with squeeze (PTRS). An
// attempt takes two uniforms, u - 0.5 and v, whatever its outcome.

// The candidate k of an attempt, us = 0.5 - |u|. us = 0 gives -Inf, which
// the tests reject.
inline double ptrs_candidate(const PoissonMean& m, double u, double us) {
  return std::floor(rounded(((2.0 * m.a) / us + m.b) * u) + m.lambda + 0.43);
}

// Whether the attempt gives k.
inline bool ptrs_accepts(const PoissonMean& m, double us, double v, double k) {
  if (us >= 0.07 && v <= m.vr) return true;
  if (k < 0.0 || (us < 0.013 && v > us)) return false;
  return (std::log(v) + m.log_invalpha) - std::log(m.a / (us * us) + m.b) <=
         (-m.lambda + rounded(k * m.loglam)) - dist_poisson_lg(k + 1.0);
}

template <class Engine>
int64_t poisson_ptrs(Engine& e, const PoissonMean& m) {
  for (;;) {
    const double u = e.random() - 0.5;
    const double v = e.random();
    const double us = 0.5 - std::fabs(u);
    const double k = ptrs_candidate(m, u, us);
    if (ptrs_accepts(m, us, v, k)) return static_cast<int64_t>(k);
  }
}

// lambda < 10: uniforms multiplied until the product falls to exp(-lambda).
template <class Engine>
int64_t poisson_product(Engine& e, double limit) {
  int64_t k = 0;
  double p = 1.0;
  for (;;) {
    p = p * e.random();
    if (!(p > limit)) return k;
    ++k;
  }
}

}  // namespace detail

// Poisson deviate with mean lambda >= 0: 0 without a draw for lambda = 0,
// multiplication of uniforms below 10, PTRS from 10 on. Beyond about 3e13
// PTRS no longer gives a Poisson variate (its variance and skew drift).
template <class Engine>
inline int64_t dist_poisson(Engine& e, const PoissonMean& m) {
  if (m.lambda == 0.0) return 0;
  if (m.lambda < 10.0) return detail::poisson_product(e, m.limit);
  return detail::poisson_ptrs(e, m);
}

template <class Engine>
inline int64_t dist_poisson(Engine& e, double lambda) {
  return dist_poisson(e, poisson_mean(lambda));
}

// The largest mean of the engines' poisson() and of the R functions.
constexpr double DIST_POISSON_LAMBDA_MAX = 1e13;

// Whether the engines' poisson(lambda) takes the mean (a NaN would never end
// PTRS's loop).
inline bool dist_poisson_valid(double lambda) { return lambda >= 0.0 && lambda <= DIST_POISSON_LAMBDA_MAX; }

}  // namespace vemo

#endif
