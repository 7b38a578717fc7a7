// The variates of vemo/variates.h through vemo::mt19937's methods: values
// pinned to the R functions' (mt_normal(mt19937(), 3, 0.3, 1.7), ...), so that
// the engine and the package draw the same bits; the constants the rules
// compute; the Lanczos log-gamma; exact range counts; what each draw consumes.
// tools/check-fma.sh runs this file again under -O3 -march=native
// -ffp-contract=fast.
#include <cstring>

#include "check.h"
#include <vemo/vemo.h>

static bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <class Draw>
static void check_draws(const char* what, const double (&expected)[3], Draw draw) {
  vemo::mt19937 engine;
  bool same = true;
  for (double e : expected) same = same && same_bits(draw(engine), e);
  CHECK(same, what);
}

int main() {
  // Constants, evaluated as their formulas are written.
  CHECK(same_bits(vemo::detail::variate_normal_k(), 0x1.b72cd3f331398p+0), "K = 4 exp(-0.5) / sqrt(2)");
  CHECK(same_bits(vemo::detail::variate_log4(), 0x1.62e42fefa39efp+0), "LOG4 = log(4)");
  CHECK(same_bits(vemo::detail::variate_sg(), 0x1.40859baee748fp+1), "SG = 1 + log(4.5)");
  CHECK(same_bits(vemo::detail::VARIATE_E, std::exp(1.0)), "e is exp(1)");

  // Lanczos' log-gamma, both evaluation orders, against the plain-R reference.
  const double lg_x[] = {1, 2, 3, 4, 5, 6, 10, 100, 1e6, 9007199254740991.0, 9007199254740992.0};
  const double lg_expected[] = {0, 0, 0x1.62e42fefa39ecp-1, 0x1.cab0bfa2a2004p+0, 0x1.96ca77c922cf7p+1,
                                0x1.326643c4479cap+2, 0x1.99a8921a7f7cep+3, 0x1.67225b4879462p+8,
                                0x1.871921236750dp+23, 0x1.1de4f7b2737f9p+58, 0x1.1de4f7b2737fap+58};
  for (int i = 0; i < 11; ++i) CHECK(same_bits(vemo::variate_binomial_lg(lg_x[i]), lg_expected[i]), "lg(x)");

  // The engine's methods draw what the R functions draw (default seed).
  check_draws("normal(0.3, 1.7)", {-0x1.9c16ee838c06p-7, 0x1.6bc87f0089a02p-2, 0x1.7cee082a82ac6p+0},
              [](vemo::mt19937& e) { return e.normal(0.3, 1.7); });
  check_draws("lognormal(0.3, 1.7)", {0x1.f999f696a70eap-1, 0x1.6d3233794d94dp+0, 0x1.1b68a318f5503p+2},
              [](vemo::mt19937& e) { return e.lognormal(0.3, 1.7); });
  check_draws("gamma(0.5, 2)", {0x1.fbc5b3869604ep-2, 0x1.77344b8098503p-1, 0x1.b8e5e1478958dp+0},
              [](vemo::mt19937& e) { return e.gamma(0.5, 2); });
  check_draws("gamma(5, 1.5)", {0x1.a5c692af89525p+3, 0x1.af5fe8b1ad876p+2, 0x1.e74585dfb3afp+2},
              [](vemo::mt19937& e) { return e.gamma(5, 1.5); });
  check_draws("gamma(1, 3)", {0x1.653c8f8b8c318p+2, 0x1.106075cadfda4p+2, 0x1.a31b91f34b98p+0},
              [](vemo::mt19937& e) { return e.gamma(1, 3); });
  check_draws("beta(2, 3)", {0x1.57bedf7550709p-1, 0x1.1c7739c2064dbp-2, 0x1.f571644ed563dp-2},
              [](vemo::mt19937& e) { return e.beta(2, 3); });
  check_draws("vonmises(1, 4)", {0x1.620fb28c50064p+0, 0x1.456a74531e77dp-1, 0x1.74a0cf7e0b266p+0},
              [](vemo::mt19937& e) { return e.vonmises(1, 4); });
  check_draws("triangular(0, 10, 2)", {0x1.9e367bcd158b1p+2, 0x1.665f9bdd45aep+2, 0x1.9886701a57b98p+1},
              [](vemo::mt19937& e) { return e.triangular(0, 10, 2); });
  check_draws("triangular(5, -3)", {-0x1.8998e3b875dfcp-1, -0x1.bc47a266d0cfp-3, 0x1.54d9a0403829ep+0},
              [](vemo::mt19937& e) { return e.triangular(5, -3); });
  check_draws("pareto(2)", {0x1.448402d6a675ep+1, 0x1.042c286967511p+1, 0x1.504f6ac92b983p+0},
              [](vemo::mt19937& e) { return e.pareto(2); });
  check_draws("weibull(0.5, 2)", {0x1.bb1e309b62964p+2, 0x1.0199e25c255eep+2, 0x1.30f33a1a02a87p-1},
              [](vemo::mt19937& e) { return e.weibull(0.5, 2); });
  check_draws("binomial(100, 0.3)", {35, 29, 30},
              [](vemo::mt19937& e) { return static_cast<double>(e.binomial(100, 0.3)); });
  check_draws("binomial(2^40, 0.75)", {824633199044.0, 824633822835.0, 824633706566.0},
              [](vemo::mt19937& e) { return static_cast<double>(e.binomial(int64_t{1} << 40, 0.75)); });
  const int64_t two53 = int64_t{1} << 53;
  check_draws("randrange(-2^53, 2^53)", {4872725628454861.0, -7548596489907115.0, 8500189151290978.0},
              [two53](vemo::mt19937& e) { return static_cast<double>(e.randrange(-two53, two53)); });
  check_draws("randrange(2^53, -2^53, -3)", {-1402742904199015.0, 7913252780524289.0, -4123346990576422.0},
              [two53](vemo::mt19937& e) { return static_cast<double>(e.randrange(two53, -two53, -3)); });
  check_draws("randrange(10)", {6, 6, 0}, [](vemo::mt19937& e) { return static_cast<double>(e.randrange(10)); });
  {
    vemo::mt19937 engine;
    unsigned char bytes[9];
    engine.randbytes(bytes, 9);
    const unsigned char expected[9] = {205, 7, 44, 216, 190, 111, 159, 98, 194};
    CHECK(std::memcmp(bytes, expected, 9) == 0, "randbytes(9)");
    CHECK(engine.state().index == 3, "nine bytes take three outputs");
  }

  // Range counts, exact in 64-bit integers where doubles would round.
  struct Count {
    int64_t start, stop, step, expected;
  };
  const Count counts[] = {{0, 10, 1, 10},  {10, 0, -2, 5},  {0, 100, 7, 15},   {3, 4, 5, 1},
                          {0, -1, -7, 1},  {5, 5, 1, 0},    {5, 10, -1, -5},   {10, -11, -3, 7},
                          {-two53, two53, 1, two53 * 2},    {two53, -two53, -3, 6004799503160662},
                          {two53 / 2, -two53 / 2, -(int64_t{1} << 40), 8192}};
  for (const Count& c : counts) {
    CHECK(vemo::variate_randrange_count(c.start, c.stop, c.step) == c.expected, "randrange count");
  }

  // A bound of 1 draws one-bit candidates until one is 0; the engine ends
  // after the first output whose top bit is clear.
  {
    vemo::mt19937 engine, twin;
    CHECK(engine.randrange(1) == 0, "randrange(1) is 0");
    int used = 1;
    while (twin() >> 31) ++used;
    CHECK(engine.state().index == twin.state().index && used == engine.state().index, "bound 1 draws");
  }
  // The ratio-of-uniforms normal leaves the cached normal alone.
  {
    vemo::mt19937 engine;
    const double first = engine.gauss();
    const double cached = engine.state().cached_normal;
    engine.normal();
    CHECK(engine.state().has_cached_normal == 1 && same_bits(engine.state().cached_normal, cached) &&
              first != cached,
          "normal() keeps the cache");
  }
  return check_report();
}
