// vemo's discrete distributions, fixed bit for bit: the binomial by inversion
// and BTPE (Kachitvichyanukul and Schmeiser, 1988), the geometric by search
// and inversion, the negative binomial as a gamma mixture of Poissons, the
// hypergeometric by sequential selection and by Stadlober's ratio of uniforms
// (HRUA), the multinomial by conditional binomials, and the logarithmic
// series by Kemp's LK. Each draw is a function over an engine: random() gives
// U(), the engine's 53-bit double; the hypergeometric's selection path also
// takes 32-bit half-words from next32() (PCG64 only).
//
// The order of draws and of floating-point operations is part of each
// algorithm: every operation is rounded on its own, and a product that feeds
// a sum goes through detail::rounded() so that no compiler fuses the two.
//
// C++11 or later; no R headers, no exceptions, no allocation, no global
// state. Nothing is checked at run time: each function states what it
// expects of its arguments.
#ifndef VEMO_DISCRETE_H
#define VEMO_DISCRETE_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common.h"
#include "distributions.h"
#include "log_factorial_table.h"

namespace vemo {

// ---------------------------------------------------------------------------
// log k!, k >= 0: the double nearest it up to 125, Stirling's series beyond
// (not lgamma(k + 1), which differs from it in the last bits for about half
// of all k).
inline double dist_log_factorial(int64_t k) {
  using detail::rounded;
  if (k < detail::LOG_FACTORIAL_TABLE_SIZE) {
    const uint64_t bits = detail::log_factorial_bits(static_cast<int>(k));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  const double x = static_cast<double>(k);
  const double lead = rounded((x + 0.5) * std::log(x)) - x;
  const double series = 0.08333333333333333 - 1.0 / ((360.0 * x) * x);
  return lead + (0.9189385332046728 + rounded((1.0 / x) * series));
}

// ---------------------------------------------------------------------------
// Binomial. The two methods' set-ups depend on (n, p) alone; they are plain
// values, so a caller drawing many values of one (n, p) can keep them (see
// BinomialSetups), and nothing kept is part of a generator's state.

// Inversion (BINV), for p * n <= 30.
struct BinomialInversionSetup {
  int64_t n;
  double p;
  double q;       // 1 - p
  double qn;      // (1 - p)^n, the probability of 0
  int64_t bound;  // a search past this starts over
};

namespace detail {
// A set-up's trials, probability and its complement.
template <class Setup>
Setup binomial_setup_of(int64_t n, double p) {
  Setup s;
  s.n = n;
  s.p = p;
  s.q = 1.0 - p;
  return s;
}
}  // namespace detail

inline BinomialInversionSetup binomial_inversion_setup(int64_t n, double p) {
  using detail::rounded;
  BinomialInversionSetup s = detail::binomial_setup_of<BinomialInversionSetup>(n, p);
  const double nd = static_cast<double>(n);
  s.qn = std::exp(nd * std::log(s.q));
  const double np = nd * p;
  const double reach = np + rounded(10.0 * std::sqrt(rounded(np * s.q) + 1.0));
  s.bound = static_cast<int64_t>(nd < reach ? nd : reach);
  return s;
}

// Walks up the probabilities from 0, starting over with a new U() past the
// bound.
template <class Engine>
inline int64_t binomial_inversion(Engine& e, const BinomialInversionSetup& s) {
  int64_t x = 0;
  double px = s.qn;
  double u = e.random();
  while (u > px) {
    ++x;
    if (x > s.bound) {
      x = 0;
      px = s.qn;
      u = e.random();
    } else {
      u = u - px;
      px = static_cast<double>(s.n - x + 1) * s.p * px / (static_cast<double>(x) * s.q);
    }
  }
  return x;
}

// BTPE, for p <= 0.5 and n * p > 30: a triangle, a parallelogram and two
// exponential tails over the distribution, with squeezes before the exact
// test.
struct BinomialBtpeSetup {
  int64_t n;
  double p, q;
  int64_t m;  // the mode, floor(n * p + p)
  double fm, xm, xl, xr, c, laml, lamr, p1, p2, p3, p4, nrq;
};

inline BinomialBtpeSetup binomial_btpe_setup(int64_t n, double p) {
  using detail::rounded;
  BinomialBtpeSetup s = detail::binomial_setup_of<BinomialBtpeSetup>(n, p);
  const double nd = static_cast<double>(n);
  const double np = nd * p;
  s.fm = np + p;
  s.m = static_cast<int64_t>(std::floor(s.fm));
  const double md = static_cast<double>(s.m);
  s.p1 = std::floor(rounded(2.195 * std::sqrt(np * s.q)) - rounded(4.6 * s.q)) + 0.5;
  s.xm = md + 0.5;
  s.xl = s.xm - s.p1;
  s.xr = s.xm + s.p1;
  s.c = 0.134 + 20.5 / (15.3 + md);
  double a = (s.fm - s.xl) / (s.fm - rounded(s.xl * p));
  s.laml = a * (1.0 + a / 2.0);
  a = (s.xr - s.fm) / (s.xr * s.q);
  s.lamr = a * (1.0 + a / 2.0);
  s.p2 = s.p1 * (1.0 + rounded(2.0 * s.c));
  s.p3 = s.p2 + s.c / s.laml;
  s.p4 = s.p3 + s.c / s.lamr;
  s.nrq = np * s.q;
  return s;
}

namespace detail {

// The final test's correction to Stirling's formula at d.
inline double btpe_stirling(double d) {
  const double d2 = d * d;
  double e = 99.0 - 140.0 / d2;
  e = 132.0 - e / d2;
  e = 462.0 - e / d2;
  e = 13680.0 - e / d2;
  return e / d / 166320.0;
}

// Steps 5 to 7 for a candidate y with v: whether y is accepted.
inline bool btpe_accept(const BinomialBtpeSetup& s, int64_t y, double v) {
  const int64_t n = s.n, m = s.m;
  const int64_t k = y > m ? y - m : m - y;
  const double kd = static_cast<double>(k);
  if (k <= 20 || kd >= s.nrq / 2.0 - 1.0) {
    // The ratio f(y) / f(m), by the recurrence.
    const double ratio = s.p / s.q;
    const double a = ratio * static_cast<double>(n + 1);
    double f = 1.0;
    if (m < y) {
      for (int64_t i = m + 1; i <= y; ++i) f = f * (a / static_cast<double>(i) - ratio);
    } else if (m > y) {
      for (int64_t i = y + 1; i <= m; ++i) f = f / (a / static_cast<double>(i) - ratio);
    }
    return v <= f;
  }
  // Squeeze on log(v) around the normal approximation.
  const double rho =
      (kd / s.nrq) * ((rounded(kd * (kd / 3.0 + 0.625)) + 0.16666666666666666) / s.nrq + 0.5);
  const double t = -(kd * kd) / (2.0 * s.nrq);
  const double big_a = std::log(v);
  if (big_a < t - rho) return true;
  if (big_a > t + rho) return false;
  // The exact test, with Stirling's formula for the four factorials.
  const double x1 = static_cast<double>(y + 1);
  const double f1 = static_cast<double>(m + 1);
  const double z = static_cast<double>(n + 1 - m);
  const double w = static_cast<double>(n - y + 1);
  const double bound = rounded(s.xm * std::log(f1 / x1)) +
                       rounded((static_cast<double>(n - m) + 0.5) * std::log(z / w)) +
                       rounded(static_cast<double>(y - m) * std::log(w * s.p / (x1 * s.q))) +
                       btpe_stirling(f1) + btpe_stirling(z) + btpe_stirling(x1) + btpe_stirling(w);
  return !(big_a > bound);
}

}  // namespace detail

template <class Engine>
inline int64_t binomial_btpe(Engine& e, const BinomialBtpeSetup& s) {
  using detail::rounded;
  const double nd = static_cast<double>(s.n);
  const double md = static_cast<double>(s.m);
  for (;;) {
    const double u = rounded(e.random() * s.p4);
    double v = e.random();
    if (u <= s.p1) return static_cast<int64_t>(std::floor((s.xm - rounded(s.p1 * v)) + u));
    double yd;
    if (u <= s.p2) {  // the parallelogram
      const double x = s.xl + (u - s.p1) / s.c;
      v = (rounded(v * s.c) + 1.0) - std::fabs((md - x) + 0.5) / s.p1;
      if (v > 1.0) continue;
      yd = std::floor(x);
    } else if (u <= s.p3) {  // the left tail
      if (v == 0.0) continue;
      yd = std::floor(s.xl + std::log(v) / s.laml);
      if (yd < 0.0) continue;
      v = v * (u - s.p2) * s.laml;
    } else {  // the right tail
      if (v == 0.0) continue;
      yd = std::floor(s.xr - std::log(v) / s.lamr);
      if (yd > nd) continue;
      v = v * (u - s.p3) * s.lamr;
    }
    const int64_t y = static_cast<int64_t>(yd);
    if (detail::btpe_accept(s, y, v)) return y;
  }
}

// Set-ups made afresh for every draw.
struct BinomialFreshSetups {
  BinomialInversionSetup inversion(int64_t n, double p) { return binomial_inversion_setup(n, p); }
  BinomialBtpeSetup btpe(int64_t n, double p) { return binomial_btpe_setup(n, p); }
};

// One method's set-up, kept while (n, p) repeat: keyed on n and the exact
// bits of p, so a run of equal parameters computes it once, and every value
// is the same as with a fresh set-up.
template <class Setup, Setup (*make)(int64_t, double)>
class BinomialSetupMemo {
 public:
  const Setup& get(int64_t n, double p) {
    uint64_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    if (!has_ || n != n_ || bits != bits_) {
      setup_ = make(n, p);
      n_ = n;
      bits_ = bits;
      has_ = true;
    }
    return setup_;
  }

 private:
  Setup setup_{};
  int64_t n_ = 0;
  uint64_t bits_ = 0;
  bool has_ = false;
};

// Set-ups kept while (n, p) repeat, one for each method.
class BinomialSetups {
 public:
  const BinomialInversionSetup& inversion(int64_t n, double p) { return inversion_.get(n, p); }
  const BinomialBtpeSetup& btpe(int64_t n, double p) { return btpe_.get(n, p); }

 private:
  BinomialSetupMemo<BinomialInversionSetup, binomial_inversion_setup> inversion_;
  BinomialSetupMemo<BinomialBtpeSetup, binomial_btpe_setup> btpe_;
};

// B(n, p) with the method chosen by the smaller of p and 1 - p, but no first
// case: n = 0 and p = 0 draw one U() like any other pair. n >= 0, 0 <= p <= 1.
template <class Engine, class Setups>
inline int64_t dist_binomial_btpe(Engine& e, int64_t n, double p, Setups& setups) {
  const double nd = static_cast<double>(n);
  if (p <= 0.5) {
    if (p * nd <= 30.0) return binomial_inversion(e, setups.inversion(n, p));
    return binomial_btpe(e, setups.btpe(n, p));
  }
  const double q = 1.0 - p;
  if (q * nd <= 30.0) return n - binomial_inversion(e, setups.inversion(n, q));
  return n - binomial_btpe(e, setups.btpe(n, q));
}

template <class Engine>
inline int64_t dist_binomial_btpe(Engine& e, int64_t n, double p) {
  BinomialFreshSetups setups;
  return dist_binomial_btpe(e, n, p, setups);
}

// B(n, p), n >= 0, 0 <= p <= 1: 0 without drawing when n = 0 or p = 0,
// otherwise as dist_binomial_btpe (so p = 1 draws one U() and gives n).
template <class Engine, class Setups>
inline int64_t dist_binomial(Engine& e, int64_t n, double p, Setups& setups) {
  if (n == 0 || p == 0.0) return 0;
  return dist_binomial_btpe(e, n, p, setups);
}

template <class Engine>
inline int64_t dist_binomial(Engine& e, int64_t n, double p) {
  BinomialFreshSetups setups;
  return dist_binomial(e, n, p, setups);
}

// Whether the engines' binomial(n, p) (PCG64) and binomial_btpe(n, p)
// (MT19937) take the parameters: n from 0 to 2147483647, p from 0 to 1 (a
// NaN would never end BTPE's loop).
inline bool dist_binomial_valid(int64_t n, double p) { return n >= 0 && n <= 2147483647 && p >= 0.0 && p <= 1.0; }

// ---------------------------------------------------------------------------
// Geometric: the trial of the first success.

// Sequential search, for p >= 1/3 (the double nearest). The search stops
// where the running sum no longer grows, which it does a few units in the
// last place below 1 for some p: a U above it would otherwise loop forever.
template <class Engine>
inline int64_t geometric_search(Engine& e, double p) {
  using detail::rounded;
  int64_t x = 1;
  double sum = p, prod = p;
  const double q = 1.0 - p;
  const double u = e.random();
  while (u > sum) {
    prod = rounded(prod * q);
    ++x;
    const double next = sum + prod;
    if (next == sum) break;
    sum = next;
  }
  return x;
}

// The trial of the first success, 0 < p <= 1, as a double: sequential search
// from p = 1/3 (the double nearest) up, inversion of an exponential below.
// The published inversion gives 0 when E is 0; here that is 1, the support's
// least value.
template <class Engine>
inline double dist_geometric(Engine& e, double p) {
  if (p >= 0.3333333333333333) return static_cast<double>(geometric_search(e, p));
  const double x = std::ceil(-dist_exponential(e) / std::log1p(-p));
  return x == 0.0 ? 1.0 : x;
}

// ---------------------------------------------------------------------------
// Negative binomial, the failures before the r-th success, r > 0,
// 0 < p <= 1: a Poisson count whose mean is a gamma deviate times
// (1 - p) / p. The gamma is drawn even when p = 1 (the mean is then 0 and the
// Poisson draws nothing). The mean must stay within the Poisson's domain.
template <class Engine>
inline int64_t dist_negative_binomial(Engine& e, double r, double p) {
  // Rounded on its own: the Poisson adds the mean to products.
  const double mean = detail::rounded(dist_gamma(e, r) * ((1.0 - p) / p));
  return dist_poisson(e, mean);
}

// Whether (r, p) keeps the mean there, as the R functions require: the
// odds (1 - p) / p times r + 10 sqrt(r), a gamma far in its tail, at most
// 1e13, each operation rounded as R rounds it.
inline bool negative_binomial_in_domain(double r, double p) {
  return (1.0 - p) / p * (r + detail::rounded(10.0 * std::sqrt(r))) <= 1e13;
}

// Whether vemo::pcg64's negative_binomial(r, p) takes the parameters: r
// finite above 0 (a NaN would never end the gamma's loop), 0 < p <= 1.
inline bool dist_negative_binomial_valid(double r, double p) {
  return r > 0.0 && std::isfinite(r) && p > 0.0 && p <= 1.0;
}

// ---------------------------------------------------------------------------
// Hypergeometric: the white items among k drawn without replacement from
// good white and bad black ones.

// One item at a time, for k < 10 or k > N - 10: removes the smaller of k and
// N - k items, each uniform over those left, drawn by masked rejection on
// 32-bit half-words. 0 <= good, bad; good + bad < 2^32.
template <class Engine>
inline int64_t hypergeometric_selection(Engine& e, int64_t good, int64_t bad, int64_t k) {
  const int64_t total = good + bad;
  const int64_t half = total / 2;
  int64_t remove = k > half ? total - k : k;
  int64_t left = total, left_good = good;
  while (remove > 0 && left_good > 0 && left > left_good) {
    --left;
    const uint64_t mask = detail::all_ones_at_least(static_cast<uint64_t>(left));
    uint64_t j;
    do {
      j = static_cast<uint64_t>(e.next32()) & mask;
    } while (j > static_cast<uint64_t>(left));
    if (j < static_cast<uint64_t>(left_good)) --left_good;
    --remove;
  }
  if (left == left_good) left_good -= remove;
  return k > half ? left_good : good - left_good;
}

// Stadlober's ratio of uniforms (HRUA), for 10 <= k <= N - 10.
template <class Engine>
inline int64_t hypergeometric_hrua(Engine& e, int64_t good, int64_t bad, int64_t k) {
  using detail::rounded;
  const int64_t total = good + bad;
  const int64_t ns = k < total - k ? k : total - k;
  const int64_t small = good < bad ? good : bad;
  const int64_t large = good < bad ? bad : good;
  const double totald = static_cast<double>(total);
  const double nsd = static_cast<double>(ns);
  const double pp = static_cast<double>(small) / totald;
  const double qq = static_cast<double>(large) / totald;
  const double a = rounded(nsd * pp) + 0.5;
  const double var =
      static_cast<double>(total - ns) * nsd * pp * qq / static_cast<double>(total - 1);
  const double c = std::sqrt(var + 0.5);
  const double h = rounded(1.7155277699214135 * c) + 0.8989161620588988;
  const int64_t mode = static_cast<int64_t>(std::floor(
      static_cast<double>(ns + 1) * static_cast<double>(small + 1) / static_cast<double>(total + 2)));
  const double gm = dist_log_factorial(mode) + dist_log_factorial(small - mode) +
                    dist_log_factorial(ns - mode) + dist_log_factorial(large - ns + mode);
  const double cap = static_cast<double>((ns < small ? ns : small) + 1);
  const double reach = std::floor(a + rounded(16.0 * c));
  const double bmax = cap < reach ? cap : reach;
  int64_t x;
  for (;;) {
    const double u = e.random();
    const double v = e.random();
    const double xd = a + rounded(h * (v - 0.5)) / u;
    if (!(xd >= 0.0 && xd < bmax)) continue;  // a NaN (u = 0, v = 0.5) too
    x = static_cast<int64_t>(std::floor(xd));
    const double t = gm - (dist_log_factorial(x) + dist_log_factorial(small - x) +
                           dist_log_factorial(ns - x) + dist_log_factorial(large - ns + x));
    if (rounded(u * (4.0 - u)) - 3.0 <= t) break;
    if (u * (u - t) >= 1.0) continue;
    if (2.0 * std::log(u) <= t) break;
  }
  if (good > bad) x = ns - x;
  if (ns < k) x = good - x;
  return x;
}

// 0 <= good, bad <= 999999999; 0 <= k <= good + bad.
template <class Engine>
inline int64_t dist_hypergeometric(Engine& e, int64_t good, int64_t bad, int64_t k) {
  if (k >= 10 && k <= good + bad - 10) return hypergeometric_hrua(e, good, bad, k);
  return hypergeometric_selection(e, good, bad, k);
}

// ---------------------------------------------------------------------------
// Multinomial: counts out[0..d) of n items over d categories with
// probabilities p[0..d), d >= 1, each category's count a binomial of the
// items left. p[d - 1] is not read: the last category takes what is left.
// 0 <= n <= 2^31 - 1; each p[j] in [0, 1], summing to 1 up to rounding.
template <class Engine, class Setups>
inline void dist_multinomial(Engine& e, int64_t n, const double* p, int64_t d, int64_t* out,
                             Setups& setups) {
  for (int64_t j = 0; j < d; ++j) out[j] = 0;
  double rem = 1.0;
  int64_t left = n;
  for (int64_t j = 0; j + 1 < d; ++j) {
    double c = p[j] / rem;
    if (c > 1.0) c = 1.0;  // rounding can leave it just above
    out[j] = dist_binomial(e, left, c, setups);
    left -= out[j];
    if (left == 0) return;
    rem = rem - p[j];
  }
  out[d - 1] = left;
}

template <class Engine>
inline void dist_multinomial(Engine& e, int64_t n, const double* p, int64_t d, int64_t* out) {
  BinomialFreshSetups setups;
  dist_multinomial(e, n, p, d, out, setups);
}

// ---------------------------------------------------------------------------
// Logarithmic series (Kemp's LK), 0 <= p < 1: values from 1 up, as a double
// (they outgrow every integer type as p nears 1).
template <class Engine>
inline double dist_logseries(Engine& e, double p) {
  const double r = std::log1p(-p);
  for (;;) {
    const double v = e.random();
    if (v >= p) return 1.0;
    const double u = e.random();
    const double q = -std::expm1(r * u);
    if (v <= q * q) {
      if (v == 0.0) continue;
      return std::floor(1.0 + std::log(v) / std::log(q));
    }
    return v >= q ? 1.0 : 2.0;
  }
}

}  // namespace vemo

#endif
