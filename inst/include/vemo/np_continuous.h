// The legacy family of continuous MT19937 draws: the draws that much existing
// simulation code seeded from one integer was written against, bit for bit.
// The same code the vemo R package runs for mt_np_exponential(),
// mt_np_gamma(), ... (and vemo::mt19937's np_ methods call it).
//
// An Engine here has e.random(), one 53-bit uniform U() as mt_random() draws
// it, and e.randn(), one standard normal N() of the polar method with the
// engine's one cached value (as mt_randn() with its defaults; the cache is
// shared with the engine's gauss() and randn()). Every function states which
// of the two it uses, in which order; a function that never takes N() leaves
// the cache as it was.
//
// Each floating-point operation is rounded on its own in the order written:
// a product that feeds a sum goes through detail::rounded(), so no build
// fuses the two. Which C library function is called (log rather than log1p,
// exp(x) - 1 rather than expm1) is part of each rule. Nothing is checked at
// run time: each function states the parameters it expects.
//
// C++11 or later; no R headers, no exceptions, no allocation, no global state.
#ifndef VEMO_NP_CONTINUOUS_H
#define VEMO_NP_CONTINUOUS_H

#include <cmath>
#include <cstdint>

#include "common.h"
#include "distributions.h"  // GammaShape, the constants of a gamma shape

namespace vemo {

// The standard exponential of this family, -log(1 - U()): one uniform. A
// uniform of 0 gives -0.0, kept.
template <class Engine>
inline double np_standard_exponential(Engine& e) {
  return -std::log(1.0 - e.random());
}

namespace detail {

// 0 < a < 1: each attempt takes u = U(), then an exponential (one more U()).
// When log_x is given it receives the log of the value, worked out where the
// value itself may underflow: log(u) / a for a low-branch value, else log(x).
template <class Engine>
double np_gamma_small(Engine& e, const GammaShape& s, double* log_x) {
  for (;;) {
    const double u = e.random();
    const double v = np_standard_exponential(e);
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

// a > 1: Marsaglia and Tsang's method over N(): normals until v > 0, then
// one U() for the squeeze and the log test.
template <class Engine>
double np_gamma_large(Engine& e, const GammaShape& s) {
  const double b = s.b;
  const double c = s.c;
  for (;;) {
    double x, v;
    do {
      x = e.randn();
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

template <class Engine>
double np_gamma_draw(Engine& e, const GammaShape& s, double* log_x) {
  double x;
  if (s.a == 1.0) {
    x = np_standard_exponential(e);
  } else if (s.a == 0.0) {
    x = 0.0;
  } else if (s.a < 1.0) {
    return np_gamma_small(e, s, log_x);
  } else {
    x = np_gamma_large(e, s);
  }
  if (log_x) *log_x = std::log(x);
  return x;
}

}  // namespace detail

// The standard gamma G(a) (scale 1) of shape a >= 0: a = 0 gives 0.0 and
// draws nothing; a = 1 is np_standard_exponential(); below 1 a rejection
// from Ahrens and Dieter's GS idea (two U() an attempt); above 1 Marsaglia
// and Tsang's method, the only case that takes N().
template <class Engine>
inline double np_standard_gamma(Engine& e, const GammaShape& s) {
  return detail::np_gamma_draw(e, s, nullptr);
}

template <class Engine>
inline double np_standard_gamma(Engine& e, double a) {
  return np_standard_gamma(e, gamma_shape(a));
}

// G(a) with its logarithm in *log_x: for a value of the low branch below 1,
// log(u) / a from that attempt's uniform, finite even where the value
// underflows to 0; otherwise log() of the value.
template <class Engine>
inline double np_standard_gamma_log(Engine& e, const GammaShape& s, double* log_x) {
  return detail::np_gamma_draw(e, s, log_x);
}

// scale * E, scale > 0: one uniform.
template <class Engine>
inline double np_exponential(Engine& e, double scale) {
  return scale * np_standard_exponential(e);
}

// scale * G(shape), shape >= 0 and scale > 0.
template <class Engine>
inline double np_gamma(Engine& e, const GammaShape& shape, double scale) {
  return scale * np_standard_gamma(e, shape);
}

}  // namespace vemo

#endif
