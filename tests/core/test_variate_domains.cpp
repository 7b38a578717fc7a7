// Where the rejection draws stop being the rules: the engines' methods refuse
// a parameter outside the domain (NaN included) without drawing, where the
// loop would otherwise never end; Cheng's set-up works up to the largest
// double below 2^1023 and not beyond; the MT19937 beta keeps its law for
// small shapes, whose first gamma underflows to 0.
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>
#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "check.h"
#include <vemo/vemo.h>

namespace {

// Exercises the random-variate methods of both engines at the edges of their parameter ranges. A
// table of out-of-range calls must yield NaN or -1 with the engine records byte for byte
// unchanged; calls at the very ends must still draw. Cheng's gamma set-up is then probed on both
// sides of its shape limit, and the MT19937 beta is compared with its gamma pair and with known
// probabilities for tiny shapes. Each check builds its own engines from fixed seeds, so the checks
// are independent and repeatable. Equality of doubles is by bits where the exact value matters,
// which tells 0.0 from -0.0.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const double INF = HUGE_VAL;

// One row of the refusal table. The call receives both engines so that one signature serves both;
// a row uses the one it is about. Integer results are cast to double, which keeps -1 exact.
struct Refusal {
  const char* what;
  std::function<double(vemo::mt19937&, vemo::pcg64&)> call;  // NaN or -1 expected
};

// Each call must return at once with its refusal and leave both records as
// they were; before, most of these never returned.
void check_refusals() {
  // The smallest doubles past the two limits, so an off-by-one-ulp comparison in a method would
  // show. Near 1e13 doubles are 2^-9 apart, so this is 1e13 + 0.001953125. Both are locals and
  // must be captured by the lambdas that use them; INF, at namespace scope, needs no capture.
  const double above_1e13 = std::nextafter(1e13, INF);
  const double above_1e6 = std::nextafter(1e6, INF);
  const Refusal refusals[] = {
      {"mt gamma(NaN)", [](vemo::mt19937& m, vemo::pcg64&) { return m.gamma(NAN); }},
      {"mt gamma(Inf)", [](vemo::mt19937& m, vemo::pcg64&) { return m.gamma(INF); }},
      {"mt gamma(2^1023)", [](vemo::mt19937& m, vemo::pcg64&) { return m.gamma(0x1p1023); }},
      {"mt gamma(1e13+)", [above_1e13](vemo::mt19937& m, vemo::pcg64&) { return m.gamma(above_1e13); }},
      {"mt gamma(0)", [](vemo::mt19937& m, vemo::pcg64&) { return m.gamma(0.0); }},
      {"mt gamma(-1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.gamma(-1.0); }},
      {"mt gamma(2, NaN)", [](vemo::mt19937& m, vemo::pcg64&) { return m.gamma(2.0, NAN); }},
      {"mt gamma(2, Inf)", [](vemo::mt19937& m, vemo::pcg64&) { return m.gamma(2.0, INF); }},
      {"mt beta(NaN, 1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.beta(NAN, 1.0); }},
      {"mt beta(1, NaN)", [](vemo::mt19937& m, vemo::pcg64&) { return m.beta(1.0, NAN); }},
      {"mt beta(1, 1e308)", [](vemo::mt19937& m, vemo::pcg64&) { return m.beta(1.0, 1e308); }},
      {"mt beta(1e308, 1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.beta(1e308, 1.0); }},
      {"mt beta(0, 1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.beta(0.0, 1.0); }},
      {"mt vonmises(0, NaN)", [](vemo::mt19937& m, vemo::pcg64&) { return m.vonmises(0.0, NAN); }},
      {"mt vonmises(0, Inf)", [](vemo::mt19937& m, vemo::pcg64&) { return m.vonmises(0.0, INF); }},
      {"mt vonmises(0, -1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.vonmises(0.0, -1.0); }},
      {"mt vonmises(NaN, 1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.vonmises(NAN, 1.0); }},
      {"mt vonmises(-1e6-, 1)", [above_1e6](vemo::mt19937& m, vemo::pcg64&) { return m.vonmises(-above_1e6, 1.0); }},
      {"mt binomial(10, NaN)", [](vemo::mt19937& m, vemo::pcg64&) { return double(m.binomial(10, NAN)); }},
      {"mt binomial(10, -0.1)", [](vemo::mt19937& m, vemo::pcg64&) { return double(m.binomial(10, -0.1)); }},
      {"mt binomial(10, 1.1)", [](vemo::mt19937& m, vemo::pcg64&) { return double(m.binomial(10, 1.1)); }},
      {"mt binomial(-1, 0.5)", [](vemo::mt19937& m, vemo::pcg64&) { return double(m.binomial(-1, 0.5)); }},
      {"mt binomial(2^53, 0.5)",
       [](vemo::mt19937& m, vemo::pcg64&) { return double(m.binomial(int64_t{1} << 53, 0.5)); }},
      {"mt binomial_btpe(10, NaN)", [](vemo::mt19937& m, vemo::pcg64&) { return double(m.binomial_btpe(10, NAN)); }},
      {"mt binomial_btpe(2^31, 0.5)",
       [](vemo::mt19937& m, vemo::pcg64&) { return double(m.binomial_btpe(int64_t{1} << 31, 0.5)); }},
      {"mt poisson(NaN)", [](vemo::mt19937& m, vemo::pcg64&) { return double(m.poisson(NAN)); }},
      {"mt poisson(Inf)", [](vemo::mt19937& m, vemo::pcg64&) { return double(m.poisson(INF)); }},
      {"mt poisson(-1)", [](vemo::mt19937& m, vemo::pcg64&) { return double(m.poisson(-1.0)); }},
      {"mt poisson(1e13+)", [above_1e13](vemo::mt19937& m, vemo::pcg64&) { return double(m.poisson(above_1e13)); }},
      {"mt np_gamma(-1, 1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_gamma(-1.0, 1.0); }},
      {"mt np_standard_gamma(-0.5)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_standard_gamma(-0.5); }},
      {"mt np_beta(0, 0)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_beta(0.0, 0.0); }},
      {"mt np_beta(-1, 1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_beta(-1.0, 1.0); }},
      {"mt np_chisq(-1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_chisq(-1.0); }},
      {"mt np_f(-1, 1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_f(-1.0, 1.0); }},
      {"mt np_noncentral_f(1, 1, NaN)",
       [](vemo::mt19937& m, vemo::pcg64&) { return m.np_noncentral_f(1.0, 1.0, NAN); }},
      {"mt np_t(-1)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_t(-1.0); }},
      {"mt np_vonmises(0, NaN)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_vonmises(0.0, NAN); }},
      {"mt np_vonmises(0, Inf)", [](vemo::mt19937& m, vemo::pcg64&) { return m.np_vonmises(0.0, INF); }},
      {"pcg64 gamma(NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return p.gamma(NAN); }},
      {"pcg64 gamma(Inf)", [](vemo::mt19937&, vemo::pcg64& p) { return p.gamma(INF); }},
      {"pcg64 gamma(-1)", [](vemo::mt19937&, vemo::pcg64& p) { return p.gamma(-1.0); }},
      {"pcg64 beta(NaN, 1)", [](vemo::mt19937&, vemo::pcg64& p) { return p.beta(NAN, 1.0); }},
      {"pcg64 beta(0, 1)", [](vemo::mt19937&, vemo::pcg64& p) { return p.beta(0.0, 1.0); }},
      {"pcg64 beta(9e307, 9e307)", [](vemo::mt19937&, vemo::pcg64& p) { return p.beta(9e307, 9e307); }},
      {"pcg64 poisson(NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return double(p.poisson(NAN)); }},
      {"pcg64 poisson(Inf)", [](vemo::mt19937&, vemo::pcg64& p) { return double(p.poisson(INF)); }},
      {"pcg64 poisson(-1)", [](vemo::mt19937&, vemo::pcg64& p) { return double(p.poisson(-1.0)); }},
      {"pcg64 binomial(10, NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return double(p.binomial(10, NAN)); }},
      {"pcg64 binomial(2^31, 0.5)",
       [](vemo::mt19937&, vemo::pcg64& p) { return double(p.binomial(int64_t{1} << 31, 0.5)); }},
      {"pcg64 binomial(-1, 0.5)", [](vemo::mt19937&, vemo::pcg64& p) { return double(p.binomial(-1, 0.5)); }},
      {"pcg64 negative_binomial(NaN, 0.5)",
       [](vemo::mt19937&, vemo::pcg64& p) { return double(p.negative_binomial(NAN, 0.5)); }},
      {"pcg64 negative_binomial(Inf, 0.5)",
       [](vemo::mt19937&, vemo::pcg64& p) { return double(p.negative_binomial(INF, 0.5)); }},
      {"pcg64 negative_binomial(1, NaN)",
       [](vemo::mt19937&, vemo::pcg64& p) { return double(p.negative_binomial(1.0, NAN)); }},
      {"pcg64 negative_binomial(1, 0)",
       [](vemo::mt19937&, vemo::pcg64& p) { return double(p.negative_binomial(1.0, 0.0)); }},
      {"pcg64 t(NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return p.t(NAN); }},
      {"pcg64 t(0.01)", [](vemo::mt19937&, vemo::pcg64& p) { return p.t(0.01); }},
      {"pcg64 chisq(NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return p.chisq(NAN); }},
      {"pcg64 chisq(0.5, 1e30)", [](vemo::mt19937&, vemo::pcg64& p) { return p.chisq(0.5, 1e30); }},
      {"pcg64 f(1, NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return p.f(1.0, NAN); }},
      {"pcg64 f(1, 1, NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return p.f(1.0, 1.0, NAN); }},
      {"pcg64 vonmises(0, NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return p.vonmises(0.0, NAN); }},
      {"pcg64 vonmises(NaN, 1)", [](vemo::mt19937&, vemo::pcg64& p) { return p.vonmises(NAN, 1.0); }},
      {"pcg64 zipf(NaN)", [](vemo::mt19937&, vemo::pcg64& p) { return p.zipf(NAN); }},
      {"pcg64 zipf(1)", [](vemo::mt19937&, vemo::pcg64& p) { return p.zipf(1.0); }},
      {"pcg64 dirichlet(1, NaN)",
       [](vemo::mt19937&, vemo::pcg64& p) {
         // A single bad entry must refuse the whole vector. The two outputs are folded into one
         // value: NaN only if both are NaN, else 0.0, which fails the check below.
         const double alpha[2] = {1.0, NAN};
         double out[2];
         p.dirichlet(alpha, 2, out);
         return std::isnan(out[0]) && std::isnan(out[1]) ? NAN : 0.0;
       }},
      {"pcg64 mvhypergeometric(-1 colour)",
       [](vemo::mt19937&, vemo::pcg64& p) {
         // The same folding for integers: -1 only when both counts are -1, so a result filled in
         // for just the valid colour fails.
         const int64_t colors[2] = {5, -1};
         int64_t out[2];
         p.mvhypergeometric(colors, 2, 2, out);
         return out[0] == -1 && out[1] == -1 ? -1.0 : 0.0;
       }},
  };
  for (const Refusal& r : refusals) {
    // Fresh engines for each row, so a row that wrongly draws cannot disturb the next. m0 and p0
    // are built the same way and never used, which makes them the picture of an untouched state.
    vemo::mt19937 m, m0;
    vemo::pcg64 p(3), p0(3);
    const double v = r.call(m, p);
    // The whole records are compared, not just the position, so a change to any part of the state,
    // such as the cached normal, counts as a draw.
    const bool untouched = std::memcmp(&m.state(), &m0.state(), sizeof(vemo::MtState)) == 0 &&
                           std::memcmp(&p.state(), &p0.state(), sizeof(vemo::Pcg64State)) == 0;
    // NaN needs isnan because it compares unequal to everything. Either refusal value passes for
    // any row; the table does not say which one a method must use.
    CHECK((std::isnan(v) || v == -1.0) && untouched, r.what);
  }
}

// The domains' own ends still draw.
void check_domain_ends() {
  vemo::mt19937 m;
  vemo::pcg64 p(3);
  const double g = m.gamma(1e13);
  // The standard deviation of gamma(a) is sqrt(a), here about 3.2e6, so 1e8 is some 30 of them:
  // the check cannot fail by chance, only by a refusal or a badly wrong value.
  CHECK(std::fabs(g - 1e13) < 1e8, "mt gamma(1e13) draws");
  const double b = m.beta(1e13, 1e13);
  // For beta(a, a) the deviation is about 1 / (2 sqrt(2a)), here 1.1e-7, far inside 1e-5.
  CHECK(std::fabs(b - 0.5) < 1e-5, "mt beta(1e13, 1e13) draws");
  for (double mu : {1e6, -1e6}) {
    const double x = m.vonmises(mu, 1.0);
    // The angle is reduced to one turn whatever the sign or size of mu, so the same range holds
    // for both ends.
    CHECK(x >= 0.0 && x <= 2.0 * 3.141592653589793, "mt vonmises at |mu| = 1e6 draws");
  }
  // Greater than 0 rules out the refusal value -1 as well as an empty count.
  CHECK(m.poisson(1e13) > 0 && p.poisson(1e13) > 0, "poisson(1e13) draws");
  CHECK(m.binomial_btpe(2147483647, 0.5) > 0 && p.binomial(2147483647, 0.5) > 0, "binomial at 2^31 - 1 draws");
  // The largest n accepted: the table above has 2^53 refused.
  CHECK(m.binomial((int64_t{1} << 53) - 1, 0.5) > 0, "mt binomial at 2^53 - 1 draws");
  // 8.9e307 twice is 1.78e308, just under the largest double, about 1.797e308. The table's 9e307
  // twice is 1.8e308, which overflows to Inf and is refused.
  CHECK(std::fabs(p.beta(8.9e307, 8.9e307) - 0.5) < 1e-9, "pcg64 beta with a finite sum of huge shapes");
  // The 1e13 cap on the shape belongs to the MT19937 method; this one accepts far larger shapes.
  CHECK(p.gamma(1e300) > 0.0, "pcg64 gamma(1e300) draws");
}

// 2 * shape is finite up to the largest double below 2^1023: there each
// attempt's test is a number, beyond it NaN, which rejects every attempt.
void check_cheng_limit() {
  const double limit = vemo::VARIATE_CHENG_SHAPE_LIMIT;
  // This double is 2^1023 - 2^970, and twice it is exactly the largest finite double. Twice 2^1023
  // is 2^1024, which overflows to Inf.
  CHECK(limit == std::nextafter(0x1p1023, 0.0), "the limit is the double below 2^1023");
  const vemo::detail::ChengShape below = vemo::detail::cheng_shape(limit);
  const vemo::detail::ChengShape at = vemo::detail::cheng_shape(0x1p1023);
  bool below_numbers = std::isfinite(below.ainv) && std::isfinite(below.bbb) && std::isfinite(below.ccc);
  bool at_rejects = true;
  // A fixed grid of 20 pairs takes the place of random draws, with odds on both sides of 1, so the
  // acceptance test is run directly and no rejection loop can hang.
  for (double odds : {1e-6, 0.3, 1.0, 2.5, 1e6}) {
    for (double z : {1e-20, 0.01, 0.5, 0.99}) {
      double x;
      // The result is ignored on purpose: at the limit a pair may be accepted or not, only x has
      // to be finite. It must be examined before the next call, which writes to the same x.
      vemo::detail::cheng_accepts(below, odds, z, x);
      below_numbers = below_numbers && std::isfinite(x);
      at_rejects = at_rejects && !vemo::detail::cheng_accepts(at, odds, z, x);
    }
  }
  CHECK(below_numbers, "Cheng's set-up and test are numbers at the limit");
  CHECK(at_rejects, "from 2^1023 every attempt is rejected");
  // At the limit the spread is below an ulp: the value is the shape, and
  // Inf once scaled past the double range.
  vemo::mt19937 e;
  bool shape_itself = true;
  // Calls the free function, since the engine's own gamma method refuses shapes above 1e13. The
  // spread is about 2^511 while neighbouring doubles here are 2^970 apart, so exact equality is
  // right.
  for (int i = 0; i < 100; ++i) shape_itself = shape_itself && vemo::variate_gamma(e, limit, 1.0) == limit;
  CHECK(shape_itself, "gamma at the limit is the shape");
  // Four times the limit is nearly 2^1025, beyond the double range.
  CHECK(vemo::variate_gamma(e, limit, 4.0) == INF, "scaled past the range: Inf");
  const double b = vemo::variate_beta(e, limit, limit);
  // Both gammas equal the limit, their sum is the largest double and still finite, and the
  // quotient is exactly one half.
  CHECK(b == 0.5, "beta of two limit shapes");
}

// The fraction of n MT19937 beta(a, b) draws for which below(x) holds.
template <class Below>
double beta_fraction(double a, double b, int n, Below below) {
  vemo::mt19937 e;
  // The fixed seed makes each fraction the same on every run, so the statistical tolerances below
  // cannot fail intermittently.
  e.seed_uint32(20260101);
  int count = 0;
  for (int i = 0; i < n; ++i) count += below(e.beta(a, b));
  return static_cast<double>(count) / n;
}

void check_small_beta() {
  // Wherever the first gamma is a number, the value is the rule's, y / (y +
  // G(b)), and the draws are the same: the second gamma is drawn either way.
  {
    // Two engines with the same default seed run in step: each beta from e is matched by two
    // gammas from twin, first shape first. Swapping the two gamma calls would break the match.
    vemo::mt19937 e, twin;
    bool same = true;
    int underflows = 0;
    for (int i = 0; i < 20000; ++i) {
      const double x = e.beta(0.01, 0.02);
      const double y = twin.gamma(0.01);
      const double g = twin.gamma(0.02);
      // A gamma below the smallest double becomes 0, with probability near (2.5e-324)^0.01, about
      // 0.0006, so roughly 12 of the 20000 draws. The quotient then carries no information, and
      // only the range can be asserted.
      if (y == 0.0) {
        ++underflows;
        same = same && x >= 0.0 && x <= 1.0;
      } else {
        same = same && same_bits(x, y / (y + g));
      }
    }
    // Requiring at least one underflow proves that the other branch was really exercised.
    CHECK(same && underflows > 0, "beta: the rule's values where the first gamma is a number");
    // Equal records after all pairs show that the underflow path takes no extra outputs and skips
    // none.
    CHECK(std::memcmp(&e.state(), &twin.state(), sizeof(vemo::MtState)) == 0, "beta: the same draws");
  }
  // Beta(a, a) is symmetric, so P(X < 0.5) = 1/2; the rule gave 0.5046 at
  // a = 0.003, 0.931 at 1e-4 and 1 at 1e-10 (4 sigma here is 0.004 and 0.013).
  struct Half {
    // Both shapes are a. The tolerance bounds the distance of the observed fraction from 0.5,
    // whose standard deviation is 0.5 / sqrt(n): 0.0005 for a million draws, so 0.002 is four of
    // them.
    double a;
    int n;
    double tolerance;
  };
  // The first row needs its million draws: 0.5046 is off by only 0.0046, which the 0.0065 allowed
  // at 100000 draws would let pass.
  for (const Half& h : {Half{0.003, 1000000, 0.002}, Half{1e-4, 100000, 0.0065}, Half{1e-10, 100000, 0.0065},
                        Half{1e-300, 100000, 0.0065}}) {
    const double below = beta_fraction(h.a, h.a, h.n, [](double x) { return x < 0.5; });
    CHECK(std::fabs(below - 0.5) < h.tolerance, "beta(a, a) below 1/2 half the time");
  }
  // The lower tail, where the rule's zeros were: R's pbeta(1e-300, 0.003,
  // 0.003) is 0.0629472; the rule gave 0 for about 0.107 of all draws.
  const double tail = beta_fraction(0.003, 0.003, 100000, [](double x) { return x < 1e-300; });
  // The deviation is sqrt(0.063 * 0.937 / 100000), about 0.0008, so 0.004 is five of them, while a
  // fraction of 0.107 would miss by 0.044.
  CHECK(std::fabs(tail - 0.0629472) < 0.004, "beta(0.003, 0.003) below 1e-300");
  // Two vanishing shapes: 1 with probability a / (a + b), 0 otherwise.
  const double ones = beta_fraction(1e-10, 2e-10, 100000, [](double x) { return x > 0.5; });
  // 1e-10 / (1e-10 + 2e-10) is 1/3. Unequal shapes also catch a swap of a and b, which would give
  // 2/3 and which the symmetric cases cannot see.
  CHECK(std::fabs(ones - 1.0 / 3.0) < 0.006, "beta(1e-10, 2e-10) near 1 a third of the time");
}

}  // namespace

int main() {
#if defined(__unix__) || defined(__APPLE__)
  // One limit of 120 seconds covers all four checks together, so it has to be set before the
  // first. The default action of the signal ends the process; on other platforms there is no such
  // limit.
  alarm(120);  // a loop that never ends fails the run instead of hanging it
#endif
  check_refusals();
  check_domain_ends();
  check_cheng_limit();
  check_small_beta();
  return check_report();
}
