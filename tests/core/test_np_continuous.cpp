// The legacy family's continuous draws (vemo/np_continuous.h) through
// vemo::mt19937's np_ methods: values pinned to the plain-R references of
// the rules (tests/testthat/helper-np-continuous.R) on the default seed, the
// outputs each draw takes and the cached normal each leaves.
// tools/check-fma.sh runs this file again under -O3 -march=native
// -ffp-contract=fast.
#include <cstring>

#include "check.h"
#include <vemo/vemo.h>

static bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Outputs taken since the default seed, fewer than 624: the block is
// regenerated on first use, and the index then counts them.
static int outputs_used(const vemo::mt19937& e) { return e.state().index % vemo::MT_N; }

template <int N, class Draw>
static void check_draws(const char* what, const double (&expected)[N], int outputs, bool cached, Draw draw) {
  vemo::mt19937 engine;
  bool same = true;
  for (double x : expected) same = same && same_bits(draw(engine), x);
  CHECK(same, what);
  CHECK(outputs_used(engine) == outputs, what);
  CHECK((engine.state().has_cached_normal != 0) == cached, what);
}

// Three draws of one method from the default seed: their bits, the outputs
// taken and whether a normal is left cached.
struct Case {
  const char* what;
  double expected[3];
  int outputs;
  bool cached;
  double (*draw)(vemo::mt19937&);
};

static const Case cases[] = {
      {"beta(0.4, 0.7)", {0x1.c41dc61c6a82p-2, 0x1.9e7ad34d83503p-2, 0x1.7fada96cab9c3p-1}, 16, false,
       [](vemo::mt19937& e) { return e.np_beta(0.4, 0.7); }},
      {"beta(2, 3)", {0x1.858a7561ab6f7p-2, 0x1.1d42bcdd8c4aep-1, 0x1.5ac4571fe605ap-1}, 32, false,
       [](vemo::mt19937& e) { return e.np_beta(2, 3); }},
      {"chisq(3)", {0x1.be659fec6a9ccp+1, 0x1.f9139cee5932dp+1, 0x1.867a303c812aep+1}, 16, false,
       [](vemo::mt19937& e) { return e.np_chisq(3); }},
      {"noncentral_chisq(3, 2)", {0x1.282b9f5a9ecbp+2, 0x1.2319d7e78a935p+3, 0x1.23d6db493a5f2p+3}, 14, true,
       [](vemo::mt19937& e) { return e.np_noncentral_chisq(3, 2); }},
      {"noncentral_chisq(0.7, 2)", {0x1.10e691451d1bfp+2, 0x1.59ef6a7544f6cp-3, 0x1.da8dd1f93c729p+2}, 30, true,
       [](vemo::mt19937& e) { return e.np_noncentral_chisq(0.7, 2); }},
      {"f(3, 7)", {0x1.d91326370b00fp-1, 0x1.64beedd143638p-2, 0x1.fb6207ff300efp-3}, 30, true,
       [](vemo::mt19937& e) { return e.np_f(3, 7); }},
      {"noncentral_f(3, 7, 1.5)", {0x1.81fdfd855bf2fp-1, 0x1.f3581f8cd5ad5p+1, 0x1.dbf17b87bb8e5p+0}, 24, false,
       [](vemo::mt19937& e) { return e.np_noncentral_f(3, 7, 1.5); }},
      {"t(5)", {0x1.a38336b5832f5p-2, 0x1.6cb4dcf0783e1p-3, -0x1.18aa5575103dbp-1}, 18, false,
       [](vemo::mt19937& e) { return e.np_t(5); }},
      {"cauchy()", {0x1.7f763e7434bfap-1, 0x1.84824e09c256ep+1, -0x1.0dd1104728e5bp+3}, 12, false,
       [](vemo::mt19937& e) { return e.np_cauchy(); }},
      {"cauchy(1, 2)", {0x1.3fbb1f3a1a5fdp+1, 0x1.c4824e09c256ep+2, -0x1.fba2208e51cb6p+3}, 12, false,
       [](vemo::mt19937& e) { return e.np_cauchy(1, 2); }},
      {"lognormal(0.3, 1.7)", {0x1.7c929eb03f48dp+1, 0x1.efe5ea291566ap+1, 0x1.832e57fab2229p-4}, 8, true,
       [](vemo::mt19937& e) { return e.np_lognormal(0.3, 1.7); }},
      {"pareto(3)", {0x1.b7f6bac1bf64p-1, 0x1.358e86cef873cp-1, 0x1.989330e28c878p-3}, 6, false,
       [](vemo::mt19937& e) { return e.np_pareto(3); }},
      {"weibull(1.5, 2)", {0x1.83442ec5bd57cp+1, 0x1.4335f8085cf53p+1, 0x1.55e92e99a2823p+0}, 6, false,
       [](vemo::mt19937& e) { return e.np_weibull(1.5, 2); }},
      {"power(3)", {0x1.e3f024e95205ap-1, 0x1.d2d2578a0c9b3p-1, 0x1.7f9aa7ef7bdd8p-1}, 6, false,
       [](vemo::mt19937& e) { return e.np_power(3); }},
      {"laplace(1, 2)", {0x1.aadea76ce91d3p+1, 0x1.39b92fc158a8dp+1, 0x1.4edad1121d93cp-1}, 6, false,
       [](vemo::mt19937& e) { return e.np_laplace(1, 2); }},
      {"gumbel(1, 2)", {-0x1.ef37d085805ep-3, 0x1.33d531c7cef04p-2, 0x1.1b0ca71b20d0ep+1}, 6, false,
       [](vemo::mt19937& e) { return e.np_gumbel(1, 2); }},
      {"logistic(1, 2)", {0x1.1883343420354p+2, 0x1.a43927778a49bp+1, 0x1.6fc3bcee76412p-2}, 6, false,
       [](vemo::mt19937& e) { return e.np_logistic(1, 2); }},
      {"rayleigh(2)", {0x1.edd5e2f177a6fp+1, 0x1.af35e844ffe3fp+1, 0x1.0b7257ffdbb23p+1}, 6, false,
       [](vemo::mt19937& e) { return e.np_rayleigh(2); }},
      {"wald(3, 2)", {0x1.b60967246cd12p+0, 0x1.6d89cf14a3accp+0, 0x1.06abb984b982p-2}, 14, true,
       [](vemo::mt19937& e) { return e.np_wald(3, 2); }},
      {"triangular(-1, 3, 0.5)", {0x1.c0b04fc39ed9ap+0, 0x1.71b84e4ae9ad3p+0, 0x1.2f8c66e61a0d4p-1}, 6, false,
       [](vemo::mt19937& e) { return e.np_triangular(-1, 3, 0.5); }},
      {"vonmises(1, 4)", {0x1.620fb28c50068p+0, 0x1.456a74531e77cp-1, 0x1.74a0cf7e0b268p+0}, 22, false,
       [](vemo::mt19937& e) { return e.np_vonmises(1, 4); }},
      {"vonmises(-2, 1e-6)", {0x1.a15f07a88782p+0, -0x1.681dd39894f0ep+1, 0x1.d2209b707a06p+0}, 18, false,
       [](vemo::mt19937& e) { return e.np_vonmises(-2, 1e-6); }},
      {"vonmises(1, 1e-9)", {0x1.15002004e385bp+1, 0x1.9eeb2189d788fp+0, -0x1.ff0a7ef547a7bp-2}, 6, false,
       [](vemo::mt19937& e) { return e.np_vonmises(1, 1e-9); }},
};

int main() {
  for (const Case& c : cases) check_draws(c.what, c.expected, c.outputs, c.cached, c.draw);

  // The standard gamma's regimes: below 1, exactly 1 (one exponential), above 1.
  check_draws("standard_gamma(0.3)",
              {0x1.645d97b595537p-1, 0x1.c89621a7e2d77p-5, 0x1.b5bb3bdf915f2p-4, 0x1.e335a9f2e2ee7p-2}, 16, false,
              [](vemo::mt19937& e) { return e.np_standard_gamma(0.3); });
  check_draws("standard_gamma(1)",
              {0x1.dc50bf64baecbp+0, 0x1.6b2b47b92a785p+0, 0x1.1767b6a232655p-1, 0x1.32d56f2dd319dp-2}, 8, false,
              [](vemo::mt19937& e) { return e.np_standard_gamma(1.0); });
  check_draws("exponential()",
              {0x1.dc50bf64baecbp+0, 0x1.6b2b47b92a785p+0, 0x1.1767b6a232655p-1, 0x1.32d56f2dd319dp-2}, 8, false,
              [](vemo::mt19937& e) { return e.np_exponential(); });
  check_draws("standard_gamma(2.5)",
              {0x1.7660db5eb14f9p+1, 0x1.9b5da39f2a765p+1, 0x1.52653d1446f51p+1, 0x1.4657ca6cd1d53p+0}, 24, false,
              [](vemo::mt19937& e) { return e.np_standard_gamma(2.5); });
  check_draws("standard_gamma(0)", {0.0, 0.0}, 0, false,
              [](vemo::mt19937& e) { return e.np_standard_gamma(0.0); });

  // Above 1 the normals come from the cache the polar randn() fills.
  {
    vemo::mt19937 e;
    e.randn();
    const double expected[] = {0x1.9b5da39f2a765p+1, 0x1.24a145e7c39aep+1, 0x1.00a40ae689621p-1};
    bool same = true;
    for (double x : expected) same = same && same_bits(e.np_standard_gamma(2.5), x);
    CHECK(same, "standard_gamma(2.5) after randn() takes the cached normal first");
    CHECK(outputs_used(e) == 14 && e.state().has_cached_normal == 0, "outputs and cache after");
  }

  // The log companion: log(u) / a on the low branch stays finite where the
  // value underflows; elsewhere it is log() of the value.
  {
    vemo::mt19937 e;
    const vemo::GammaShape tiny = vemo::gamma_shape(1e-3);
    bool agree = true, zero_seen = false;
    for (int i = 0; i < 200; ++i) {
      double log_x;
      const double x = vemo::np_standard_gamma_log(e, tiny, &log_x);
      zero_seen = zero_seen || x == 0.0;
      // Where x is a normal double, log(x) holds its full precision.
      const bool normal = x >= 0x1p-1022;
      agree = agree && std::isfinite(log_x) && (!normal || std::fabs(log_x - std::log(x)) <= 1e-13 * std::fabs(log_x));
    }
    CHECK(zero_seen && agree, "log companion of G(0.001)");
  }
  // A Dirichlet row through the engine, as mt_np_dirichlet(mt19937(), 2, c(0.4, 2, 1)).
  {
    vemo::mt19937 e;
    const vemo::GammaShape shapes[] = {vemo::gamma_shape(0.4), vemo::gamma_shape(2.0), vemo::gamma_shape(1.0)};
    const double expected[] = {0x1.0a48f01e945dp-1,  0x1.8def839971c4p-3,  0x1.24765df61e641p-2,
                               0x1.015bf4495c8dap-2, 0x1.a87072fe114d9p-2, 0x1.563398b89224dp-2};
    double row[3], logs[3];
    bool same = true;
    for (int i = 0; i < 2; ++i) {
      e.np_dirichlet(shapes, 3, row, logs);
      for (int j = 0; j < 3; ++j) same = same && same_bits(row[j], expected[3 * i + j]);
    }
    CHECK(same && outputs_used(e) == 20 && e.state().has_cached_normal == 0, "np_dirichlet(0.4, 2, 1)");
  }
  return check_report();
}
