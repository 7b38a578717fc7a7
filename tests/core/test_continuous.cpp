// The t, chi-squared, F, Cauchy, Wald, von Mises, Pareto, Weibull, power,
// Laplace, Gumbel, logistic, Rayleigh, triangular and Dirichlet draws of
// vemo/continuous.h against a plain reference of each rule, every operation
// stored to a volatile double. The reference takes its normals, gammas,
// Poisson counts and betas from vemo/distributions.h (checked on their own
// in test_distributions.cpp) over a copy of the stream read one word at a
// time, and its uniforms straight from the words. Branches the real stream
// seldom reaches are reached by scripted words.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "check.h"
#include "pcg64/pcg64_continuous_fill.h"
#include "pcg64/pcg64_words.h"
#include <vemo/continuous.h>
#include <vemo/pcg64.h>

// Storing each step rounds it to double and keeps the compiler from fusing a product and a sum
// into one operation. A fused step could differ in the last bit and fail the bitwise comparisons
// below.
typedef volatile double vd;

static const double PI = 3.141592653589793;
static const double TWO_PI = 6.283185307179586;

// A word source for the reference: the real stream, or a script.
struct Words {
  // For the stream this closure advances a state held elsewhere; for a script it carries its own
  // list and position, so copying a Words copies the place reached.
  std::function<uint64_t()> next;
  // Outputs taken so far, which scripted() compares between the draw and the reference.
  long used = 0;
  uint64_t next64() {
    ++used;
    return next();
  }
  // The top 53 bits over 2^53, an exact division: a word below 2048 gives 0, and all ones gives 1
  // - 2^-53, so 1 is not reached.
  double random() { return static_cast<double>(next64() >> 11) / 9007199254740992.0; }
};

// Only the pointer is captured: the state must outlive the result, and each word taken advances
// the caller's copy, which stream_run() compares at the end.
static Words stream_words(vemo::Pcg64State* s) {
  Words w;
  w.next = [s]() { return vemo::pcg64_next64(s); };
  return w;
}

static Words script_words(std::vector<uint64_t> list) {
  Words w;
  // Past the end of the list pos goes on counting and yields fixed filler words. A draw that takes
  // too many then still ends with a definite value, and the count in `used` gives it away.
  w.next = [list, pos = size_t(0)]() mutable {
    return pos < list.size() ? list[pos++] : 0x9E3779B97F4A7C15u * ++pos;
  };
  return w;
}

// Compares bytes, so -0.0 differs from 0.0 and a NaN equals a NaN of the same pattern; == would
// get both the other way round.
static bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---------------------------------------------------------------------------
// The reference, rule by rule.

static double Z(Words& w) { return vemo::dist_normal(w); }
static double E(Words& w) { return vemo::dist_exponential(w); }
static double G(Words& w, double a) { return vemo::dist_gamma(w, a); }

// Twice a gamma of shape d / 2, so d = 3 gives 2 * G(1.5).
static double chi(Words& w, double d) {
  vd half = d / 2.0;
  vd g = G(w, half);
  vd value = 2.0 * g;
  return value;
}

// Z / sqrt(X / df) with X = 2 * G(df / 2), rearranged to sqrt(df / 2) * Z / sqrt(G). The normal
// must be drawn before the gamma, or the two take each other's words.
static double ref_t(Words& w, double df) {
  vd z = Z(w);
  vd half = df / 2.0;
  vd g = G(w, half);
  vd num = std::sqrt(half);
  num = num * z;
  vd den = std::sqrt(g);
  vd value = num / den;
  return value;
}

static double ref_x(Words& w, double df, double ncp) {
  if (ncp == 0.0) return chi(w, df);
  // Above one degree of freedom the noncentrality goes into a single shifted normal: chi-squared
  // on df - 1, drawn first, plus (Z + sqrt(ncp))^2.
  if (df > 1.0) {
    vd dm1 = df - 1.0;
    vd c = chi(w, dm1);
    vd z = Z(w);
    vd y = z + std::sqrt(ncp);
    vd yy = y * y;
    vd value = c + yy;
    return value;
  }
  // At df <= 1 there is no degree to split off, so a Poisson count of mean ncp / 2 adds two
  // degrees each: with df = 0.3 and i = 3 the draw is a chi-squared on 6.3.
  vd half = ncp / 2.0;
  const int64_t i = vemo::dist_poisson(w, half);
  vd two_i = static_cast<double>(2 * i);
  vd d = df + two_i;
  return chi(w, d);
}

// (X1 / df1) / (X2 / df2) written as (X1 * df2) / (X2 * df1), with a single division. The
// numerator's words come first, and only it is noncentral.
static double ref_f(Words& w, double df1, double df2, double ncp) {
  vd a = ref_x(w, df1, ncp);
  a = a * df2;
  vd b = chi(w, df2);
  b = b * df1;
  vd value = a / b;
  return value;
}

static double ref_cauchy(Words& w, double location, double scale) {
  // Two statements fix which normal is the numerator; in Z(w) / Z(w) the compiler could call
  // either first.
  vd z1 = Z(w);
  vd z2 = Z(w);
  vd c = z1 / z2;
  vd sc = scale * c;
  if (location == 0.0) return sc;
  vd value = location + sc;
  return value;
}

// Takes the smaller root x of a quadratic in the squared normal, then keeps it with probability mu
// / (mu + x) or returns the other root, mu^2 / x. With mu = lambda = 1 and Z = 1: y = 1, root =
// sqrt(5), x = 1 - 0.618 = 0.382, bound = 0.724, and the other root is 2.618.
static double ref_wald(Words& w, double mu, double lambda) {
  vd two_l = 2.0 * lambda;
  vd h = mu / two_l;
  vd y = Z(w);
  vd my = mu * y;
  // The right-hand y is still the normal; from here on y holds mu * Z^2.
  y = my * y;
  vd four_l = 4.0 * lambda;
  vd a = four_l * y;
  vd b = y * y;
  vd ab = a + b;
  vd root = std::sqrt(ab);
  vd diff = y - root;
  vd hd = h * diff;
  vd x = mu + hd;
  // Drawn on both outcomes, so a value takes the normal's words and exactly one more.
  vd u = w.random();
  vd mx = mu + x;
  vd bound = mu / mx;
  if (u <= bound) return x;
  vd mm = mu * mu;
  vd value = mm / x;
  return value;
}

// Shifts |t| by pi, takes the remainder by 2 pi, shifts back and restores the sign. For t = 10:
// 13.1416 leaves 0.5752, and less pi that is -2.5664.
static double ref_reduce(double t) {
  vd a = std::fabs(t) + PI;
  vd f = std::fmod(a, TWO_PI);
  vd m = f - PI;
  if (t < 0.0) m = -m;
  return m;
}

// Which of the von Mises rejection's outcomes were seen.
static long vm_rejected = 0, vm_by_log = 0;

// Three regimes by kappa: uniform on the circle below 1e-8, a wrapped normal above 1e6, and
// rejection between them, both limits included. Each regime takes its words in its own pattern, so
// moving a limit changes the stream as well as the values.
static double ref_vonmises(Words& w, double mu, double kappa) {
  // The uniform regime ignores mu and takes one word.
  if (kappa < 1e-8) {
    vd u = w.random();
    vd two_u = 2.0 * u;
    vd d = two_u - 1.0;
    vd value = PI * d;
    return value;
  }
  if (kappa > 1e6) {
    vd inv = 1.0 / kappa;
    vd root = std::sqrt(inv);
    vd z = Z(w);
    vd rz = root * z;
    vd t = mu + rz;
    // One turn is enough when mu lies near [-pi, pi], and a value already inside is left
    // untouched. For mu = 10, t = 10 becomes 3.717, still above pi, and the line after next
    // reduces it fully to -2.566.
    if (t < -PI) t = t + TWO_PI;
    if (t > PI) t = t - TWO_PI;
    if (t < -PI || t > PI) t = ref_reduce(t);
    return t;
  }
  vd s;
  // For a small kappa, num below is the difference of two numbers near 2 and only about kappa^2:
  // some 1e-12 at kappa = 1e-6, where most digits have cancelled. The first terms of the expansion
  // of s, 1 / kappa + kappa, avoid that.
  if (kappa < 1e-5) {
    vd inv = 1.0 / kappa;
    s = inv + kappa;
  } else {
    vd four_k = 4.0 * kappa;
    vd kk = four_k * kappa;
    vd inner = 1.0 + kk;
    vd r = 1.0 + std::sqrt(inner);
    vd two_r = 2.0 * r;
    vd num = r - std::sqrt(two_r);
    vd two_k = 2.0 * kappa;
    vd rho = num / two_k;
    vd rr = rho * rho;
    vd top = 1.0 + rr;
    vd two_rho = 2.0 * rho;
    s = top / two_rho;
  }
  // Declared outside the loop because the accepted cosine is used after it.
  vd wv;
  // Each round takes two uniforms, one for the proposed cosine wv and one for the test. The test
  // without a logarithm comes first; log(y / v) + 1 - y is computed only when that one fails.
  for (;;) {
    vd u = w.random();
    vd pu = PI * u;
    vd z = std::cos(pu);
    vd sz = s * z;
    vd top = 1.0 + sz;
    vd bottom = s + z;
    wv = top / bottom;
    vd sw = s - wv;
    vd y = kappa * sw;
    vd v = w.random();
    vd two_y = 2.0 - y;
    vd q = y * two_y;
    vd q2 = q - v;
    if (q2 >= 0.0) break;
    vd ratio = y / v;
    vd l = std::log(ratio);
    vd l1 = l + 1.0;
    vd l2 = l1 - y;
    if (l2 >= 0.0) {
      ++vm_by_log;
      break;
    }
    ++vm_rejected;
  }
  // One more uniform, taken only after acceptance, picks the side of mu, since acos gives angles
  // in [0, pi] alone. A value thus takes two words per round and one over.
  vd u = w.random();
  vd t = std::acos(wv);
  if (u < 0.5) t = -t;
  t = t + mu;
  return ref_reduce(t);
}

// exp(E / a) - 1, so values start at 0. expm1 keeps the digits that subtracting 1 would lose when
// E / a is small.
static double ref_pareto(Words& w, double a) {
  vd e = E(w);
  vd q = e / a;
  return std::expm1(q);
}

// The reciprocal of the shape is rounded first and then used as the exponent, which fixes the bits
// pow receives.
static double ref_weibull(Words& w, double a, double scale) {
  vd e = E(w);
  vd inv = 1.0 / a;
  vd p = std::pow(e, inv);
  vd value = p * scale;
  return value;
}

// 1 - exp(-E) is a uniform variable, here raised to 1 / a; expm1 keeps it accurate for a small E.
static double ref_power(Words& w, double a) {
  vd e = E(w);
  vd m = -std::expm1(-e);
  vd inv = 1.0 / a;
  return std::pow(m, inv);
}

static long redraws = 0;

// Inverts the distribution function on either side of the median: log(2u) below it, log(2 - 2u)
// from it upwards. A zero is redrawn because its logarithm is infinite; the upper side needs no
// such guard, as u stays below 1.
static double ref_laplace(Words& w, double location, double scale) {
  vd u;
  for (;;) {
    u = w.random();
    if (u > 0.0) break;
    ++redraws;
  }
  if (u >= 0.5) {
    vd a = 2.0 - u;
    vd b = a - u;
    vd l = std::log(b);
    vd sl = scale * l;
    vd value = location - sl;
    return value;
  }
  vd a = u + u;
  vd l = std::log(a);
  vd sl = scale * l;
  vd value = location + sl;
  return value;
}

static double ref_gumbel(Words& w, double location, double scale) {
  vd u;
  for (;;) {
    // Turns [0, 1) into (0, 1]. The value to avoid is now 1, where -log(u) is 0 and the second
    // logarithm infinite.
    u = 1.0 - w.random();
    if (u < 1.0) break;
    ++redraws;
  }
  vd l = -std::log(u);
  vd ll = std::log(l);
  vd sl = scale * ll;
  vd value = location - sl;
  return value;
}

static double ref_logistic(Words& w, double location, double scale) {
  vd u;
  for (;;) {
    u = w.random();
    if (u > 0.0) break;
    ++redraws;
  }
  // Above 0, since u is at most 1 - 2^-53; a zero u is thus the one value that has to be redrawn.
  vd d = 1.0 - u;
  vd q = u / d;
  vd l = std::log(q);
  vd sl = scale * l;
  vd value = location + sl;
  return value;
}

static double ref_rayleigh(Words& w, double scale) {
  vd e = E(w);
  vd two_e = 2.0 * e;
  vd value = scale * std::sqrt(two_e);
  return value;
}

// Compares u with the share of the area left of the mode, then inverts that side's quadratic. For
// (0, 4) with mode 1: ratio = 0.25, lp = 4, rp = 12, so u = 0.25 gives sqrt(0.25 * 4) = 1 and u =
// 0.5 gives 4 - sqrt(0.5 * 12).
static double ref_triangular(Words& w, double min, double max, double mode) {
  vd base = max - min;
  vd left = mode - min;
  vd ratio = left / base;
  vd lp = left * base;
  vd right = max - mode;
  vd rp = right * base;
  vd u = w.random();
  if (u <= ratio) {
    vd p = u * lp;
    vd value = min + std::sqrt(p);
    return value;
  }
  vd q = 1.0 - u;
  vd p = q * rp;
  vd value = max - std::sqrt(p);
  return value;
}

// Two methods chosen by the largest alpha. Gammas of tiny shape can all underflow to 0, and their
// sum could not normalise them, so small alphas go through betas instead. alpha must hold at least
// one entry.
static std::vector<double> ref_dirichlet(Words& w, const std::vector<double>& alpha) {
  const size_t k = alpha.size();
  std::vector<double> x(k);
  bool small = true;
  // Strict, and for all entries: {0.1, 0.1} and {0.05, 0.5} both go to the gammas.
  for (double a : alpha) small = small && a < 0.1;
  if (small) {
    std::vector<double> tail(k);
    tail[k - 1] = alpha[k - 1];
    // tail[j] becomes the sum of alpha[j] and everything after it. The test decrements j, so the
    // body runs from k - 2 down to 0 without the unsigned index wrapping inside it.
    for (size_t j = k - 1; j-- > 0;) {
      vd t = tail[j + 1] + alpha[j];
      tail[j] = t;
    }
    // The share not yet handed out. Each beta takes a fraction v of it, and the last entry gets
    // what remains, so k entries need k - 1 betas.
    vd acc = 1.0;
    for (size_t j = 0; j + 1 < k; ++j) {
      vd v = vemo::dist_beta(w, alpha[j], tail[j + 1]);
      vd xj = acc * v;
      x[j] = xj;
      vd rest = 1.0 - v;
      acc = acc * rest;
    }
    x[k - 1] = acc;
    return x;
  }
  for (size_t j = 0; j < k; ++j) x[j] = G(w, alpha[j]);
  vd s = x[0];
  for (size_t j = 1; j < k; ++j) s = s + x[j];
  // One reciprocal and k products, not k divisions: the two round differently, and the comparison
  // is by bits.
  vd inv = 1.0 / s;
  for (size_t j = 0; j < k; ++j) {
    vd xj = x[j] * inv;
    x[j] = xj;
  }
  return x;
}

// ---------------------------------------------------------------------------
// Long runs of the real stream: the engine's method against the reference.

static bool same_state(const vemo::Pcg64State& a, const vemo::Pcg64State& b) {
  // The spare half-word counts as part of the state, so a draw that used it up would show.
  return a.state_hi == b.state_hi && a.state_lo == b.state_lo && a.has_spare32 == b.has_spare32 &&
         a.spare32 == b.spare32;
}

typedef std::function<double(vemo::pcg64&)> Draw;
typedef std::function<double(Words&)> Ref;

static void stream_run(uint32_t seed, long count, const Draw& draw, const Ref& ref, const char* what) {
  vemo::pcg64 engine(seed);
  engine.next32();  // a pending half-word, which none of these draws touch
  // Copied after next32(), so both sides start at the same output with the same spare.
  vemo::Pcg64State copy = engine.state();
  Words words = stream_words(&copy);
  long mismatches = 0;
  for (long i = 0; i < count; ++i) mismatches += !same_bits(draw(engine), ref(words));
  CHECK(mismatches == 0, what);
  // Equal end states show that both took the same number of outputs, which equal values alone
  // would not.
  CHECK(same_state(engine.state(), copy) && engine.state().has_spare32 == 1, what);
}

static void runs_t_chisq_f() {
  // The gamma's shape is df / 2, so 2.0 and 2.0000001 put it at 1 and just above.
  for (double df : {0.1, 0.5, 1.0, 2.0, 2.0000001, 7.5, 1e6}) {
    stream_run(1, 5000, [df](vemo::pcg64& e) { return e.t(df); },
               [df](Words& w) { return ref_t(w, df); }, "t");
  }
  // Covers each branch of ref_x() and its edges: df = 1.0000001 takes the normal, df = 1.0 the
  // Poisson count. An ncp of 1e-320 is subnormal but not 0, and 1e300 has the root 1e150, whose
  // square still fits.
  const double cases[][2] = {{3.0, 0.0},  {0.5, 0.0}, {3.0, 2.5},   {1.0000001, 0.1}, {40.0, 1e4},
                             {1.0, 3.0},  {0.3, 0.5}, {0.3, 40.0},  {1.0, 1e13},     {0.5, 1e-320},
                             {2.0, 1e300}};
  for (const auto& c : cases) {
    const double df = c[0], ncp = c[1];
    stream_run(2, 5000, [df, ncp](vemo::pcg64& e) { return e.chisq(df, ncp); },
               [df, ncp](Words& w) { return ref_x(w, df, ncp); }, "noncentral chi-squared");
  }
  const double fs[][3] = {{1.0, 1.0, 0.0}, {0.1, 0.1, 0.0}, {5.0, 12.0, 0.0},
                          {5.0, 12.0, 3.0}, {0.7, 3.0, 2.0}, {3.0, 0.7, 1e3}};
  for (const auto& c : fs) {
    const double d1 = c[0], d2 = c[1], ncp = c[2];
    stream_run(3, 5000, [=](vemo::pcg64& e) { return e.f(d1, d2, ncp); },
               [=](Words& w) { return ref_f(w, d1, d2, ncp); }, "F");
  }
  // Without ncp, the chi-squared is today's draw.
  stream_run(4, 5000, [](vemo::pcg64& e) { return e.chisq(3.0); },
             [](Words& w) { return 2.0 * vemo::dist_gamma(w, 1.5); }, "central chi-squared");
}

static void runs_location_scale() {
  // Includes a negative zero location and a scale of 0.
  const double ls[][2] = {{0.0, 1.0}, {-0.0, 2.5}, {3.0, 0.5}, {1.5, 2.7}, {-1e6, 1e-3}, {2.0, 0.0}};
  for (const auto& c : ls) {
    const double l = c[0], s = c[1];
    stream_run(5, 4000, [=](vemo::pcg64& e) { return e.cauchy(l, s); },
               [=](Words& w) { return ref_cauchy(w, l, s); }, "Cauchy");
    stream_run(6, 4000, [=](vemo::pcg64& e) { return e.laplace(l, s); },
               [=](Words& w) { return ref_laplace(w, l, s); }, "Laplace");
    stream_run(7, 4000, [=](vemo::pcg64& e) { return e.gumbel(l, s); },
               [=](Words& w) { return ref_gumbel(w, l, s); }, "Gumbel");
    stream_run(8, 4000, [=](vemo::pcg64& e) { return e.logistic(l, s); },
               [=](Words& w) { return ref_logistic(w, l, s); }, "logistic");
  }
  for (double s : {1.0, 0.0, 3.7}) {
    stream_run(9, 4000, [=](vemo::pcg64& e) { return e.rayleigh(s); },
               [=](Words& w) { return ref_rayleigh(w, s); }, "Rayleigh");
  }
  // With mu at 1e-150 or 1e150 the square mu * mu is 1e-300 or 1e300, far out but still a normal
  // double. At mu = 1e5 the difference y - root cancels heavily, so the order of rounding shows.
  const double wald[][2] = {{1.0, 1.0}, {3.0, 0.5}, {1e5, 1.0}, {1e-150, 1e-150}, {1e150, 1e150}, {2.0, 1e9}};
  for (const auto& c : wald) {
    const double m = c[0], l = c[1];
    stream_run(10, 4000, [=](vemo::pcg64& e) { return e.wald(m, l); },
               [=](Words& w) { return ref_wald(w, m, l); }, "Wald");
  }
  const double tri[][3] = {{0.0, 1.0, 0.3}, {0.0, 1.0, 0.0}, {0.0, 1.0, 1.0}, {-5.0, 1e150, 7.0}, {2.0, 2.5, 2.25}};
  for (const auto& c : tri) {
    const double lo = c[0], hi = c[1], mode = c[2];
    stream_run(11, 4000, [=](vemo::pcg64& e) { return e.triangular(lo, hi, mode); },
               [=](Words& w) { return ref_triangular(w, lo, hi, mode); }, "triangular");
  }
}

static void runs_shapes() {
  // At a = 1e-3 the Pareto overflows to Inf once E passes about 0.71, for roughly half of the
  // draws; those must agree too.
  for (double a : {0.5, 1.0, 2.0, 3.3, 1e-3, 300.0}) {
    stream_run(12, 4000, [=](vemo::pcg64& e) { return e.pareto(a); },
               [=](Words& w) { return ref_pareto(w, a); }, "Pareto");
    stream_run(13, 4000, [=](vemo::pcg64& e) { return e.weibull(a, 2.5); },
               [=](Words& w) { return ref_weibull(w, a, 2.5); }, "Weibull");
    stream_run(14, 4000, [=](vemo::pcg64& e) { return e.power(a); },
               [=](Words& w) { return ref_power(w, a); }, "power");
  }
  // Shapes written in the code (an exponent of 2 the compiler can see) draw
  // as shapes it cannot: pow stays the C library's pow.
  volatile double half = 0.5;
  // Equal seeds keep the two engines in step, so each pair of calls sees the same words.
  vemo::pcg64 known(15), unknown(15);
  long mismatches = 0;
  for (int i = 0; i < 100000; ++i) {
    mismatches += !same_bits(known.weibull(0.5), unknown.weibull(half));
    mismatches += !same_bits(known.power(0.5), unknown.power(half));
  }
  CHECK(mismatches == 0, "constant shapes draw as unknown ones");
}

static void runs_vonmises() {
  // The counters are shared by the whole program; clearing them makes the check below speak for
  // these cases alone.
  vm_rejected = vm_by_log = 0;
  // Both sides of the limits in kappa are here: 1e6 and 1e-5 themselves still use the rejection
  // with the full formula for s, while 5e-9 is uniform and 1e7 a wrapped normal.
  const double cases[][2] = {{0.0, 0.0},  {1.0, 5e-9}, {-2.0, 5e-6}, {0.5, 1e-5}, {0.5, 0.7},
                             {3.0, 30.0}, {-3.1, 1e6}, {1.0, 1e7},   {3.1, 1e9},  {-3.14159, 1e8},
                             {10.0, 1e7}, {-100.0, 1e12}, {1e10, 4.0}, {-7.0, 2.0}};
  for (const auto& c : cases) {
    const double mu = c[0], kappa = c[1];
    stream_run(16, 4000, [=](vemo::pcg64& e) { return e.vonmises(mu, kappa); },
               [=](Words& w) { return ref_vonmises(w, mu, kappa); }, "von Mises");
  }
  CHECK(vm_rejected > 0 && vm_by_log > 0, "von Mises: rejections and the log test seen");
  // Every value lies in [-pi, pi], a huge mu's included.
  vemo::pcg64 e(17);
  long outside = 0;
  for (const auto& c : cases) {
    for (int i = 0; i < 2000; ++i) {
      const double v = e.vonmises(c[0], c[1]);
      // Written as a negated range so that a NaN counts as outside.
      outside += !(v >= -PI && v <= PI);
    }
  }
  CHECK(outside == 0, "von Mises values in [-pi, pi]");
  // The wrapped normal about mu = 10 lands near 10 - 4 pi, not 10 - 2 pi.
  vemo::pcg64 wrapped(18);
  const double v = wrapped.vonmises(10.0, 1e12);
  // The normal's standard deviation is 1 / sqrt(1e12) = 1e-6, so the tolerance is a hundred of
  // them.
  CHECK(std::fabs(v - (10.0 - 4.0 * PI)) < 1e-4, "huge kappa, mu = 10: reduced to [-pi, pi]");
}

static void runs_dirichlet() {
  // 0.0999 is just below the limit and goes to the betas, while 0.1 goes to the gammas. Shapes of
  // 1e-200 would underflow as gammas.
  const std::vector<std::vector<double>> alphas = {
      {1.0, 2.0, 3.0}, {0.05, 0.02, 0.09, 0.01}, {0.05, 0.5}, {0.3}, {0.01}, {1e-200, 1e-200},
      {0.001, 0.002, 0.003}, {0.1, 0.1}, {0.0999, 0.05, 0.02, 0.07, 0.09, 0.03, 0.08}};
  for (const auto& alpha : alphas) {
    const int64_t k = static_cast<int64_t>(alpha.size());
    vemo::pcg64 engine(19);
    engine.next32();
    // The same scheme as stream_run(), written out because each draw fills a vector.
    vemo::Pcg64State copy = engine.state();
    Words words = stream_words(&copy);
    long mismatches = 0;
    std::vector<double> got(alpha.size());
    for (int i = 0; i < 2000; ++i) {
      engine.dirichlet(alpha.data(), k, got.data());
      const std::vector<double> want = ref_dirichlet(words, alpha);
      for (size_t j = 0; j < alpha.size(); ++j) mismatches += !same_bits(got[j], want[j]);
    }
    CHECK(mismatches == 0 && same_state(engine.state(), copy), "Dirichlet");
  }
  // One alpha below 0.1 draws nothing and gives 1; one from 0.1 draws a gamma.
  vemo::pcg64 e(20);
  const vemo::Pcg64State before = e.state();
  const double small = 0.05, large = 0.5;
  double out = 0.0;
  e.dirichlet(&small, 1, &out);
  CHECK(out == 1.0 && same_state(e.state(), before), "k = 1 by betas: 1, nothing drawn");
  e.dirichlet(&large, 1, &out);
  CHECK(out == 1.0 && !same_state(e.state(), before), "k = 1 by gammas: 1, a gamma drawn");
}

// The tails are summed from the right: for these alphas the total less a
// running prefix sum gives a different second tail.
static void dirichlet_tails_from_the_right() {
  const double alpha[3] = {0.01, 0.01, 0.01};
  double tails[3];
  vemo::dirichlet_tails(alpha, 3, tails);
  // Doubling 0.01 is exact, but this total is rounded before alpha[0] is taken off again, which is
  // where the prefix route goes astray.
  vd total = (alpha[0] + alpha[1]) + alpha[2];
  vd prefix = total - alpha[0];
  vd right = alpha[2] + alpha[1];
  CHECK(same_bits(tails[1], right) && !same_bits(tails[1], prefix), "tails from the right");
}

// ---------------------------------------------------------------------------
// Scripted words for the branches the stream seldom reaches.

static uint64_t normal_word(unsigned idx, unsigned sign, uint64_t m) {
  // The normal ziggurat's layout: layer in bits 0-7, sign in bit 8, position from bit 9 up, so m
  // must be below 2^52.
  return (m << 9) | (uint64_t(sign) << 8) | idx;
}
// The inverse of Words::random() for a u in [0, 1) that is a multiple of 2^-53; 0.25 becomes 2^62.
static uint64_t unit_word(double u) { return static_cast<uint64_t>(u * 9007199254740992.0) << 11; }

// The draw and the reference over the same script agree and take `outputs`
// words; the value is returned for the caller to check.
template <class Draw, class RefDraw>
static double scripted(const std::vector<uint64_t>& list, Draw draw, RefDraw ref, long outputs,
                       const char* what) {
  // Each side gets its own copy of the script, with its own position and count.
  Words a = script_words(list), b = script_words(list);
  const double got = draw(a);
  const double want = ref(b);
  // The expected count is needed as well: two sides that both ran past the script into the filler
  // words would still agree with each other.
  CHECK(same_bits(got, want) && a.used == b.used && a.used == outputs, what);
  return got;
}

static void scripted_branches() {
  // Position 0 times the layer's width is a zero, and the sign bit makes that width negative,
  // which gives -0.0.
  const uint64_t neg_zero = normal_word(5, 1, 0), pos_zero = normal_word(5, 0, 0);
  const uint64_t positive = normal_word(200, 0, 1000);
  const double inf = HUGE_VAL;
  // Cauchy: -0.0 / z kept by the defaults (a location of either sign of
  // zero), lost when a location is added; z2 = 0 gives Inf, 0 / 0 NaN.
  const struct {
    std::vector<uint64_t> words;
    double location, scale, expect;
  } cauchy[] = {{{neg_zero, positive}, 0.0, 1.0, -0.0},
                {{neg_zero, positive}, -0.0, 2.0, -0.0},
                {{neg_zero, positive}, 1.0, 1.0, 1.0},
                {{positive, pos_zero}, 0.0, 3.0, inf},
                {{positive, neg_zero}, 2.0, 3.0, -inf}};
  for (const auto& c : cauchy) {
    const double l = c.location, sc = c.scale;
    const double got = scripted(c.words, [=](Words& w) { return vemo::dist_cauchy(w, l, sc); },
                                [=](Words& w) { return ref_cauchy(w, l, sc); }, 2, "Cauchy");
    CHECK(same_bits(got, c.expect), "Cauchy value");
  }
  CHECK(std::isnan(scripted({pos_zero, neg_zero}, [](Words& w) { return vemo::dist_cauchy(w, 0.0, 1.0); },
                            [](Words& w) { return ref_cauchy(w, 0.0, 1.0); }, 2, "Cauchy 0 / 0")),
        "Cauchy, 0 / 0 is NaN");

  // Laplace's, Gumbel's and the logistic's redraws of a zero uniform, and
  // Laplace's two branches (u = 0.5 is the upper one).
  CHECK(scripted({0, 0, unit_word(0.25)}, [](Words& w) { return vemo::dist_laplace(w, 1.0, 2.0); },
                 [](Words& w) { return ref_laplace(w, 1.0, 2.0); }, 3, "Laplace redraw") ==
            1.0 + 2.0 * std::log(0.5),
        "Laplace: u = 0 redrawn, lower branch");
  // Here 2 - u - u is 1 and its logarithm 0, so the location comes back exactly, whatever the
  // scale.
  CHECK(scripted({unit_word(0.5)}, [](Words& w) { return vemo::dist_laplace(w, 1.0, 2.0); },
                 [](Words& w) { return ref_laplace(w, 1.0, 2.0); }, 1, "Laplace at 0.5") == 1.0,
        "Laplace: u = 0.5, upper branch");
  CHECK(scripted({unit_word(0.75)}, [](Words& w) { return vemo::dist_laplace(w, 0.0, 1.0); },
                 [](Words& w) { return ref_laplace(w, 0.0, 1.0); }, 1, "Laplace upper") == -std::log(0.5),
        "Laplace: upper branch");
  CHECK(scripted({0, unit_word(0.5)}, [](Words& w) { return vemo::dist_gumbel(w, 0.0, 1.0); },
                 [](Words& w) { return ref_gumbel(w, 0.0, 1.0); }, 2, "Gumbel redraw") ==
            -std::log(-std::log(0.5)),
        "Gumbel: U() = 0 redrawn");
  // u = 0.5 gives u / (1 - u) = 1, whose logarithm is 0: the location alone.
  CHECK(scripted({0, 0, unit_word(0.5)}, [](Words& w) { return vemo::dist_logistic(w, 3.0, 1.0); },
                 [](Words& w) { return ref_logistic(w, 3.0, 1.0); }, 3, "logistic redraw") == 3.0,
        "logistic: u = 0 redrawn");

  // Triangular: u = ratio is the left side; the mode at either end.
  const double top_u = 9007199254740991.0 / 9007199254740992.0;
  // With the mode at min the ratio is 0, so only u = 0 goes left, where lp = 0 returns min; u =
  // 0.5 gives 4 - sqrt(0.5 * 16). With the mode at max the ratio is 1 and every u goes left, the
  // largest one included.
  const struct {
    uint64_t word;
    double min, max, mode, expect;
  } tri[] = {{unit_word(0.25), 0.0, 4.0, 1.0, 1.0},
             {unit_word(0.5), 0.0, 4.0, 1.0, 4.0 - std::sqrt(6.0)},
             {0, 0.0, 4.0, 0.0, 0.0},
             {unit_word(0.5), 0.0, 4.0, 0.0, 4.0 - std::sqrt(8.0)},
             {~uint64_t(0), 0.0, 4.0, 4.0, std::sqrt(top_u * 16.0)}};
  for (const auto& c : tri) {
    const double lo = c.min, hi = c.max, mode = c.mode;
    const double got = scripted({c.word}, [=](Words& w) { return vemo::dist_triangular(w, lo, hi, mode); },
                                [=](Words& w) { return ref_triangular(w, lo, hi, mode); }, 1, "triangular");
    CHECK(same_bits(got, c.expect), "triangular value");
  }

  // von Mises: the first test fails at u near 1, and v = 0 accepts through
  // log(+Inf); the uniform regime's lower end.
  vm_by_log = 0;
  // The all-ones word makes the cosine -1, hence wv = -1 and y = 100 * (s + 1), about 200, so y *
  // (2 - y) is far below 0. Then y / 0 is Inf and the log test accepts. The third word, 0.75,
  // keeps the angle positive.
  scripted({~uint64_t(0), 0, unit_word(0.75)}, [](Words& w) { return vemo::dist_vonmises(w, 0.0, 100.0); },
           [](Words& w) { return ref_vonmises(w, 0.0, 100.0); }, 3, "von Mises: v = 0");
  CHECK(vm_by_log == 1, "von Mises: v = 0 accepted by the log test");
  CHECK(scripted({0}, [](Words& w) { return vemo::dist_vonmises(w, 2.0, 0.0); },
                 [](Words& w) { return ref_vonmises(w, 2.0, 0.0); }, 1, "von Mises uniform") == -PI,
        "von Mises: kappa 0, u = 0");
}

// R(t) rounds even inside [-pi, pi], and its sign follows t.
static void reduction() {
  CHECK(same_bits(vemo::vonmises_reduce(10.0), ref_reduce(10.0)), "R(10)");
  CHECK(std::fabs(vemo::vonmises_reduce(10.0) - (10.0 - 4.0 * PI)) < 1e-14, "R(10) = 10 - 4 pi");
  // |-0.0| + pi leaves a remainder of pi, and less pi that is +0.0; since -0.0 < 0 is false, it is
  // not negated.
  CHECK(same_bits(vemo::vonmises_reduce(-0.0), 0.0), "R(-0) = +0: the sign test is t < 0");
  CHECK(vemo::vonmises_reduce(-3.0) < 0.0, "R keeps a negative sign");
  long differs = 0;
  // Adding pi drops the low bits of a small t, and subtracting it again cannot bring them back.
  for (double t = -3.0; t < 3.0; t += 0.001) differs += !same_bits(vemo::vonmises_reduce(t), t);
  CHECK(differs > 0, "R is not the identity on [-pi, pi]");
}

// Pinned values, so a change in the reference cannot hide one in the code.
static void pinned() {
  vemo::pcg64 e(42);
  // One engine serves all the draws, and a braced list is evaluated left to right. Each value
  // therefore depends on how many words the earlier ones took, and reordering the list breaks the
  // pins after the change.
  const double values[] = {e.t(3.0), e.f(2.0, 5.0), e.cauchy(), e.wald(1.0, 2.0), e.vonmises(1.0, 4.0),
                           e.laplace(), e.triangular(0.0, 1.0, 0.5), e.chisq(3.0, 2.0)};
  // Hexadecimal literals state the bits exactly, with no decimal rounding.
  const double pins[] = {0x1.3c246cb345257p-1,  0x1.2f7629ad4434ep-2, 0x1.42b110e63973cp-6,
                         0x1.d832d3e77e8cdp+0,  0x1.eebea8c0f40bp-3,  -0x1.93c44bcfe89ffp-1,
                         0x1.0e609fbb6fd2ep-1,  0x1.78bf22bbebcb8p+2};
  for (int i = 0; i < 8; ++i) CHECK(same_bits(values[i], pins[i]), "pinned value");
}

// The single-parameter fills against one draw after another: the same
// values and the record after the same output, over runs of every length
// and with an output the run cannot take alone placed at `at`: a zero
// uniform (drawn again) or an exponential off the ziggurat's fast path.
static vemo::Pcg64State with_word_at(uint64_t word, long at) {
  vemo::Pcg64State s = vemo::pcg64(23).state();
  // After its step the state gives `word` (a high half below 2^58 rotates by
  // 0); stepping back at + 1 times puts it at position `at`.
  s.state_hi = 7;
  // The output is the XOR of the two halves before the rotation, and 7 ^ (7 ^ word) is word.
  s.state_lo = 7 ^ word;
  // The low half of -(at + 1) in 128-bit two's complement, its high half being all ones. The
  // generator's period is 2^128, so advancing by 2^128 - 1 is one step back, as at = 0 needs.
  const uint64_t back = static_cast<uint64_t>(-(at + 1));
  vemo::pcg64_advance(&s, vemo::U128{~uint64_t(0), back});
  return s;
}

static void fills() {
  // Where the place lies at or beyond the length, as 600 does for all lengths but 3000, the run
  // may end before the special word; those cases check the plain path.
  const long lengths[] = {1, 2, 7, 511, 512, 513, 3000};
  const long places[] = {0, 1, 5, 600};
  long mismatches = 0, states = 0;
  for (int law = 0; law < 2; ++law) {
    // Law 0 is the logistic, law 1 the Weibull. All ones gives the exponential its largest
    // position, 2^53 - 1, in layer 255.
    const uint64_t rare = law == 0 ? 0 : ~uint64_t(0);
    for (long n : lengths) {
      for (long at : places) {
        vemo::Pcg64State a = with_word_at(rare, at), b = a;
        std::vector<double> got(static_cast<size_t>(n));
        Pcg64Words words(&a);
        vemo::pcg64_ref e(&b);
        if (law == 0) {
          pcg64_continuous::fill_logistic(words, 1.5, 2.7, got.data(), got.size());
        } else {
          // The fill takes the shape already inverted, while the single draw below takes the shape
          // itself; both must come to the same exponent.
          pcg64_continuous::fill_weibull(words, vemo::inverse_shape(1.5), 2.0, got.data(), got.size());
        }
        for (long i = 0; i < n; ++i) {
          const double want = law == 0 ? vemo::dist_logistic(e, 1.5, 2.7) : vemo::dist_weibull(e, 1.5, 2.0);
          mismatches += !same_bits(got[static_cast<size_t>(i)], want);
        }
        // Read while `words` is still in scope, so the record must be up to date when the fill
        // returns, not just once `words` is destroyed.
        states += !same_state(a, b);
      }
    }
  }
  CHECK(mismatches == 0, "fills draw as one value after another");
  CHECK(states == 0, "fills leave the record after the last output taken");
  // The forged word is where it is meant to be.
  vemo::Pcg64State s = with_word_at(0, 5);
  // Positions count from 0: five outputs are passed over and the sixth is the forged one.
  for (int i = 0; i < 5; ++i) vemo::pcg64_next64(&s);
  CHECK(vemo::pcg64_next64(&s) == 0, "a zero output at position 5");
}

int main() {
  // The parts can run in any order: each makes its own engines, and the von Mises counters are
  // cleared before they are checked.
  runs_t_chisq_f();
  runs_location_scale();
  runs_shapes();
  runs_vonmises();
  runs_dirichlet();
  dirichlet_tails_from_the_right();
  scripted_branches();
  reduction();
  pinned();
  fills();
  return check_report();
}
