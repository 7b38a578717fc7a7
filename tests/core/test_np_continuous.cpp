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

int main() {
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
  return check_report();
}
