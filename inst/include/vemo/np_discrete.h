// The legacy MT19937 discrete family, fixed bit for bit: permutations by
// masked rejection, sampling with and without replacement and weights, and
// the geometric, negative binomial, hypergeometric, logarithmic series, Zipf
// and multinomial draws and bytes, each in the legacy form whose streams many
// programs have recorded (the R functions mt_np_permutation(),
// mt_np_sample(), mt_np_geometric(), ...). Where that form hangs, overflows
// or leaves the support for a valid parameter, the draw here says what it
// does instead; no other value changes.
//
// Each draw is a function over an engine: e.random() gives U(), the 53-bit
// double of two 32-bit outputs, e() one 32-bit output and, for the negative
// binomial, e.randn() the polar normal with the engine's cache
// (vemo::mt19937 and vemo::mt19937_ref are such engines). The order of
// draws and of floating-point operations is part of every stream: each
// operation is rounded on its own, and a product that feeds a sum goes
// through detail::rounded() so that no compiler fuses the two.
//
// C++11 or later; no R headers, no exceptions, no allocation, no global
// state. Nothing is checked at run time: each function states what it
// expects of its arguments.
#ifndef VEMO_NP_DISCRETE_H
#define VEMO_NP_DISCRETE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "common.h"
#include "discrete.h"
#include "distributions.h"
#include "np_continuous.h"

namespace vemo {

// ---------------------------------------------------------------------------
// Whole numbers in 0..m by masked rejection: the low bits of an output (of a
// 64-bit word of two outputs, the first as the high half, when m needs more
// than 32 bits) under the smallest all-ones mask covering m, drawn again
// while above m. m = 0 gives 0 without drawing.

template <class Engine>
inline uint64_t np_interval(Engine& e, uint64_t m) {
  const auto pair = [&e]() -> uint64_t {
    const uint64_t hi = static_cast<uint32_t>(e());
    const uint64_t lo = static_cast<uint32_t>(e());
    return (hi << 32) | lo;
  };
  return detail::masked_rejection(m, [&e]() -> uint64_t { return static_cast<uint32_t>(e()); }, pair);
}

// ---------------------------------------------------------------------------
// Permutations: for i from the last position down to 1, swap positions i
// and R(i). Fewer than two items draw nothing.

template <class Engine, class RandomIt>
inline void np_permute(Engine& e, RandomIt first, RandomIt last) {
  const uint64_t n = static_cast<uint64_t>(last - first);
  for (uint64_t i = n; i >= 2; --i) {
    const uint64_t j = np_interval(e, i - 1);
    std::iter_swap(first + static_cast<std::ptrdiff_t>(i - 1),
                   first + static_cast<std::ptrdiff_t>(j));
  }
}

// out[0..n) = the order of n items, 0-based: (0, 1, ..., n - 1) permuted.
// Sampling k items without replacement and without weights is its first k
// entries: the whole population is always permuted.
template <class Engine, class Int>
inline void np_permutation(Engine& e, Int* out, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) out[i] = static_cast<Int>(i);
  np_permute(e, out, out + n);
}

// ---------------------------------------------------------------------------
// Weighted sampling. The weights' running sums, each divided by the last,
// make a table F (F[n - 1] = 1); a uniform u picks the number of entries of
// F at or below u, so an item of weight 0 is never picked.

// F[0..n) from w[0..n), n >= 1, weights finite and >= 0 with a sum above 0.
// F may be w itself.
inline void np_cdf(const double* w, int64_t n, double* F) {
  double t = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    t = t + w[i];
    F[i] = t;
  }
  for (int64_t i = 0; i < n; ++i) F[i] = F[i] / t;
}

// The number of entries of F[0..n) at or below u (a binary search: F does
// not decrease).
inline int64_t np_cdf_index(const double* F, int64_t n, double u) {
  int64_t lo = 0, count = n;
  while (count > 0) {
    const int64_t half = count / 2;
    if (F[lo + half] <= u) {
      lo += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return lo;
}

// One index drawn with replacement under the weights behind F.
template <class Engine>
inline int64_t np_sample_weighted_index(Engine& e, const double* F, int64_t n) {
  return np_cdf_index(F, n, e.random());
}

// k distinct indices into out[0..k) under weights p[0..n), in rounds: each
// draws as many uniforms as indices are missing, all first, then makes F
// from the weights with those found set to 0 and appends each uniform's
// index unless it is already there. Every round adds at least one index.
//
// One round, over w (the weights, those found already 0), found of k
// indices in out, and scratch F (n doubles) and u (k - found doubles);
// returns the new count found. An index found gets weight 0 at once (F is
// already made), and an index picked had weight above 0 when its round
// began, so "already there" is "its weight is now 0".
template <class Engine>
inline int64_t np_sample_weighted_round(Engine& e, double* w, int64_t n, int64_t k, int64_t* out,
                                        int64_t found, double* F, double* u) {
  const int64_t r = k - found;
  for (int64_t i = 0; i < r; ++i) u[i] = e.random();
  np_cdf(w, n, F);
  for (int64_t i = 0; i < r; ++i) {
    const int64_t idx = np_cdf_index(F, n, u[i]);
    if (w[idx] == 0.0) continue;
    w[idx] = 0.0;
    out[found++] = idx;
  }
  return found;
}

// p as for np_cdf with at least k weights above 0; work has room for
// 2n + k doubles.
template <class Engine>
inline void np_sample_weighted_without(Engine& e, const double* p, int64_t n, int64_t k,
                                       int64_t* out, double* work) {
  double* w = work;
  for (int64_t i = 0; i < n; ++i) w[i] = p[i];
  int64_t found = 0;
  while (found < k) found = np_sample_weighted_round(e, w, n, k, out, found, work + n, work + 2 * n);
}

// ---------------------------------------------------------------------------
// Geometric: the trial of the first success, 0 < p <= 1 with 1 - p < 1
// (p > 2^-54), as a double. Sequential search from p = 1/3 (the double
// nearest) up, stopping where the running sum stops growing (the legacy
// loop would spin there for a U() above it); inversion below, with the
// legacy form's log1p(-U) / log(1 - p), and 1 (not 0) for U() = 0.
struct NpGeometric {
  double p;
  double log_q;  // log(1 - p), for the inversion
};

inline NpGeometric np_geometric_setup(double p) {
  return NpGeometric{p, std::log(1.0 - p)};
}

template <class Engine>
inline double np_geometric(Engine& e, const NpGeometric& s) {
  if (s.p >= 0.3333333333333333) return static_cast<double>(geometric_search(e, s.p));
  const double x = std::ceil(std::log1p(-e.random()) / s.log_q);
  return x == 0.0 ? 1.0 : x;
}

template <class Engine>
inline double np_geometric(Engine& e, double p) {
  return np_geometric(e, np_geometric_setup(p));
}

// ---------------------------------------------------------------------------
// Negative binomial, the failures before the r-th success, r > 0,
// 0 < p <= 1: a Poisson count whose mean is the family's standard gamma of
// shape r times the odds (1 - p) / p. The gamma is drawn even when p = 1 (the
// mean is then 0 and the Poisson draws nothing); for r > 1 it takes normals
// from the engine's cache (e.randn()). The mean must stay within the
// Poisson's domain (mt_np_negative_binomial() refuses odds times
// r + 10 sqrt(r) above 1e13, as pcg64_negative_binomial() does).
template <class Engine>
inline int64_t np_negative_binomial(Engine& e, const GammaShape& r, double odds) {
  // Rounded on its own: the Poisson adds the mean to products.
  const double mean = detail::rounded(np_standard_gamma(e, r) * odds);
  return dist_poisson(e, mean);
}

template <class Engine>
inline int64_t np_negative_binomial(Engine& e, double r, double p) {
  return np_negative_binomial(e, gamma_shape(r), (1.0 - p) / p);
}

// ---------------------------------------------------------------------------
// Hypergeometric: the good items among k drawn without replacement from good
// and bad ones; 0 <= good, bad <= 2^31 - 1, 0 <= k <= good + bad.

// Sequential (HYP), 1 <= k <= 10: the items of the smaller kind still left
// are followed one draw at a time. When every item left is of that kind a
// draw must take one, but floor(U() + 1) is 2 for U() = 1 - 2^-53, which
// would take two and end outside the support; one is taken then.
template <class Engine>
inline int64_t np_hypergeometric_hyp(Engine& e, int64_t good, int64_t bad, int64_t k) {
  const int64_t d1 = good + bad - k;
  const double d2 = static_cast<double>(good < bad ? good : bad);
  double y = d2;
  int64_t j = k;
  while (y > 0.0) {
    const double u = e.random();
    const double taken = std::floor(u + y / static_cast<double>(d1 + j));
    y = y - (taken > 1.0 ? 1.0 : taken);
    --j;
    if (j == 0) break;
  }
  int64_t z = static_cast<int64_t>(d2 - y);
  if (good > bad) z = k - z;
  return z;
}

// Stadlober's ratio of uniforms (HRUA), legacy form, k > 10 (any good and
// bad): its constants depend on (good, bad, k) alone and can be kept across
// draws. The log-gamma is the Poisson draw's Stirling series; the hat's
// spread uses k where the published form has min(k, N - k) (wider, so still
// a hat).
struct NpHrua {
  int64_t good, bad, k;
  int64_t mn, mx, m;  // min(good, bad), max(good, bad), min(k, N - k)
  double d6, d8, d10, d11;
};

inline NpHrua np_hrua_setup(int64_t good, int64_t bad, int64_t k) {
  using detail::rounded;
  NpHrua s;
  s.good = good;
  s.bad = bad;
  s.k = k;
  s.mn = good < bad ? good : bad;
  s.mx = good < bad ? bad : good;
  const int64_t N = good + bad;
  s.m = k < N - k ? k : N - k;
  const double d4 = static_cast<double>(s.mn) / static_cast<double>(N);
  const double d5 = 1.0 - d4;
  s.d6 = rounded(static_cast<double>(s.m) * d4) + 0.5;
  const double spread = static_cast<double>(N - s.m) * static_cast<double>(k) * d4 * d5 /
                        static_cast<double>(N - 1);
  const double d7 = std::sqrt(spread + 0.5);
  s.d8 = rounded(1.7155277699214135 * d7) + 0.8989161620588988;
  const int64_t d9 = static_cast<int64_t>(std::floor(static_cast<double>(s.m + 1) *
                                                     static_cast<double>(s.mn + 1) /
                                                     static_cast<double>(N + 2)));
  s.d10 = dist_poisson_lg(static_cast<double>(d9 + 1)) +
          dist_poisson_lg(static_cast<double>(s.mn - d9 + 1)) +
          dist_poisson_lg(static_cast<double>(s.m - d9 + 1)) +
          dist_poisson_lg(static_cast<double>(s.mx - s.m + d9 + 1));
  const double cap = static_cast<double>((s.m < s.mn ? s.m : s.mn) + 1);
  const double reach = std::floor(s.d6 + rounded(16.0 * d7));
  s.d11 = cap < reach ? cap : reach;
  return s;
}

// The sum of the four log-gammas at z, which T subtracts from d10.
inline double np_hrua_lg_sum(const NpHrua& s, int64_t z) {
  return dist_poisson_lg(static_cast<double>(z + 1)) +
         dist_poisson_lg(static_cast<double>(s.mn - z + 1)) +
         dist_poisson_lg(static_cast<double>(s.m - z + 1)) +
         dist_poisson_lg(static_cast<double>(s.mx - s.m + z + 1));
}

namespace detail {

// lg_sum(z) is np_hrua_lg_sum(s, z) or a table of its values.
template <class Engine, class LgSum>
inline int64_t np_hrua(Engine& e, const NpHrua& s, LgSum&& lg_sum) {
  int64_t z;
  for (;;) {
    const double x = e.random();
    const double y = e.random();
    const double w = s.d6 + rounded(s.d8 * (y - 0.5)) / x;
    if (!(w >= 0.0 && w < s.d11)) continue;  // a NaN (x = 0, y = 0.5) too
    z = static_cast<int64_t>(std::floor(w));
    const double t = s.d10 - lg_sum(z);
    if (rounded(x * (4.0 - x)) - 3.0 <= t) break;
    if (x * (x - t) >= 1.0) continue;
    if (2.0 * std::log(x) <= t) break;
  }
  if (s.good > s.bad) z = s.m - z;
  if (s.m < s.k) z = s.good - z;
  return z;
}

}  // namespace detail

template <class Engine>
inline int64_t np_hypergeometric_hrua(Engine& e, const NpHrua& s) {
  return detail::np_hrua(e, s, [&s](int64_t z) { return np_hrua_lg_sum(s, z); });
}

template <class Engine>
inline int64_t np_hypergeometric(Engine& e, int64_t good, int64_t bad, int64_t k) {
  if (k == 0) return 0;
  if (k <= 10) return np_hypergeometric_hyp(e, good, bad, k);
  return np_hypergeometric_hrua(e, np_hrua_setup(good, bad, k));
}

// ---------------------------------------------------------------------------
// Logarithmic series (Kemp's LK, legacy form with log(1 - p) and
// 1 - exp(.)), 0 <= p < 1: values from 1 up, as a double (beyond 2^53 for p
// near 1). V = 0 below q^2 starts over with a fresh V.
template <class Engine>
inline double np_logseries(Engine& e, double p) {
  const double r = std::log(1.0 - p);
  for (;;) {
    const double v = e.random();
    if (v >= p) return 1.0;
    const double u = e.random();
    const double q = 1.0 - std::exp(r * u);
    if (v <= q * q) {
      if (v == 0.0) continue;
      return std::floor(1.0 + std::log(v) / std::log(q));
    }
    return v >= q ? 1.0 : 2.0;
  }
}

// ---------------------------------------------------------------------------
// Zipf, a > 1 (in practice a - 1 >= 1e-6, or nearly every candidate is
// rejected): rejection from a Pareto tail, the law truncated at 2^63, as a
// double. From a = 1025 on, pow(2, a - 1) is infinite and the legacy loop
// never ends; the value is then 1 (anything else has probability below
// 2^-1024), drawing nothing.
template <class Engine>
inline double np_zipf(Engine& e, double a) {
  const double am1 = a - 1.0;
  const double b = std::pow(detail::opaque(2.0), am1);
  if (std::isinf(b)) return 1.0;
  const double exponent = -1.0 / am1;
  for (;;) {
    const double u = 1.0 - e.random();
    const double v = e.random();
    const double x = std::floor(std::pow(u, exponent));
    if (x > 9223372036854775808.0 || x < 1.0) continue;
    const double t = std::pow(1.0 + 1.0 / x, am1);
    if (v * x * (t - 1.0) / (b - 1.0) <= t / b) return x;
  }
}

// ---------------------------------------------------------------------------
// Multinomial: the legacy form is dist_multinomial() exactly (a category
// with no items left or a share of 0 draws nothing, the others draw the
// BTPE-form binomial of the items left, a share above 1 by rounding is 1).
template <class Engine, class Setups>
inline void np_multinomial(Engine& e, int64_t n, const double* p, int64_t d, int64_t* out,
                               Setups& setups) {
  dist_multinomial(e, n, p, d, out, setups);
}

template <class Engine>
inline void np_multinomial(Engine& e, int64_t n, const double* p, int64_t d, int64_t* out) {
  dist_multinomial(e, n, p, d, out);
}

// ---------------------------------------------------------------------------
// Bytes: ceil(n / 4) outputs (one for n = 0), each laid out least
// significant byte first; the last output's low bytes end the string.
template <class Engine>
inline void np_bytes(Engine& e, uint8_t* out, size_t n) {
  if (n == 0) {
    (void)e();
    return;
  }
  detail::bytes_from_words<false>(e, out, n);
}

}  // namespace vemo

#endif
