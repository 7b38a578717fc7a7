// Normal deviates bit for bit, including the values that change when a
// product is fused into the following sum; tools/check-fma.sh runs this file
// again under -O3 -march=native -ffp-contract=fast.
#include <cstring>

#include "check.h"
#include "mt/mt_core.h"
#include "mt/mt_normal.h"

static MtState seeded(uint32_t key_word) {
  MtState state{};
  mt_seed_key(&state, &key_word, 1);
  return state;
}

static bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct GaussCase {
  double mu, sigma, expected;
};

int main() {
  {
    // Box-Muller pair, its second value from the cache, then a fresh pair.
    MtState state = seeded(0);
    const GaussCase cases[] = {{0, 1, 0.9417154046806644},
                               {0, 1, -1.3965781047011498},
                               {3.5, 2.0, 2.1405711038431576}};
    for (const GaussCase& c : cases) CHECK(same_bits(mt_gauss(&state, c.mu, c.sigma), c.expected), "gauss, default key");
    CHECK(state.index == 8, "two Box-Muller pairs draw eight outputs");
  }
  {
    MtState state = seeded(0);
    const double expected[] = {1.9009161879571295, -2.074182777991955, -0.8555145617333157, 0.9298560646831218};
    for (double e : expected) CHECK(same_bits(mt_gauss(&state, 0.3, 1.7), e), "gauss(0.3, 1.7): product rounded before the sum");
  }
  {
    MtState state = seeded(0);
    const double expected[] = {0.4644982638709743, 0.6202001216069017, -1.5640434149388383};
    for (double e : expected) CHECK(same_bits(mt_polar(&state, 0, 1), e), "polar, default key");
  }
  {
    // Squares, sums and the final scaling each rounded on their own.
    MtState state = seeded(0);
    double last[14];
    for (double& v : last) v = mt_polar(&state, 0, 1);
    const double expected[] = {0.010347820639616092, 0.9010473334912752, 0.9586966432560642, -0.8176227085421991};
    for (int i = 0; i < 4; ++i) CHECK(same_bits(last[10 + i], expected[i]), "polar(0, 1), elements 11 to 14");
    state = seeded(0);
    double v = 0;
    for (int i = 0; i < 7; ++i) v = mt_polar(&state, 0.3, 1.7);
    CHECK(same_bits(v, -0.8784010733931442), "polar(0.3, 1.7), element 7");
  }
  {
    // One cache for both methods, handed over in each direction.
    MtState state = seeded(0);
    CHECK(same_bits(mt_gauss(&state, 0, 1), 0.9417154046806644), "gauss first");
    CHECK(same_bits(mt_polar(&state, 0, 1), -1.3965781047011498), "polar takes the Box-Muller value");
    CHECK(state.has_cached_normal == 0 && state.cached_normal == 0.0, "taking the value empties the cache");
    CHECK(same_bits(mt_polar(&state, 0, 1), -1.5640434149388383), "polar then makes its own pair");
    state = seeded(0);
    CHECK(same_bits(mt_polar(&state, 0, 1), 0.4644982638709743), "polar first");
    CHECK(same_bits(mt_gauss(&state, 10, 1), 10.620200121606901), "gauss takes the polar value");
  }
  {
    // Key 1: the first polar attempt falls outside the circle and is redrawn.
    MtState state = seeded(1);
    CHECK(same_bits(mt_polar(&state, 0, 1), -0.7801458919643067), "key 1, first deviate");
    CHECK(state.index == 8, "a rejected attempt costs four more outputs");
    CHECK(same_bits(mt_polar(&state, 0, 1), 0.840166034615641), "key 1, cached deviate");
    CHECK(state.index == 8, "the cached deviate draws nothing");
  }
  return check_report();
}
