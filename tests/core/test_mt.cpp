// The MT19937 core on its own, against std::mt19937 and published outputs.
#include <algorithm>
#include <random>
#include <vector>

#include "check.h"
#include "mt/mt_core.h"

static void same_stream_as_std(uint32_t seed, int outputs) {
  MtState state{};
  mt_seed_scalar(&state, seed);
  std::mt19937 reference(seed);
  int mismatches = 0;
  for (int i = 0; i < outputs; ++i) mismatches += mt_next32(&state) != reference();
  CHECK(mismatches == 0, "scalar seeding and outputs agree with std::mt19937");
}

static double first_double(const std::vector<uint32_t>& key) {
  MtState state{};
  mt_seed_key(&state, key.data(), static_cast<int32_t>(key.size()));
  return mt_next_double(&state);
}

int main() {
  for (uint32_t seed : {0u, 1u, 5489u, 4294967295u}) same_stream_as_std(seed, 1000000);

  MtState state{};
  mt_seed_scalar(&state, 5489);
  CHECK(mt_next32(&state) == 3499211612u, "first output for seed 5489");

  const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
  mt_seed_key(&state, key, 4);
  const uint32_t published[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
  for (uint32_t expected : published) CHECK(mt_next32(&state) == expected, "published key stream");

  CHECK(first_double({0}) == 0.8444218515250481, "key {0}");
  CHECK(first_double({42}) == 0.6394267984578837, "key {42}");

  mt_seed_scalar(&state, 0);
  CHECK(mt_next_double(&state) == 0.5488135039273248, "scalar seed 0");
  mt_seed_scalar(&state, 42);
  CHECK(mt_next_double(&state) == 0.3745401188473625, "scalar seed 42");

  std::vector<uint32_t> long_key(700);
  for (uint32_t i = 0; i < 700; ++i) long_key[i] = i + 1;
  mt_seed_key(&state, long_key.data(), 700);
  CHECK(mt_next_double(&state) == 0.33391811713206, "700-word key, first double");
  CHECK(mt_next_double(&state) == 0.4611953719884133, "700-word key, second double");

  // Mixed in pieces (one step, a run that wraps the block, more than is left),
  // a key gives the record that one call gives: both wrap around here.
  for (int32_t piece : {1, 623, 625, 5000}) {
    MtState pieces{};
    MtKeyMix mix;
    mt_seed_key_start(&pieces, &mix, 700);
    int32_t left = 700;
    bool counted = true;
    while (left > 0) {
      int32_t expected_left = left > piece ? left - piece : 0;
      left = mt_seed_key_mix(&pieces, &mix, long_key.data(), 700, piece);
      counted = counted && left == expected_left;
    }
    CHECK(counted, "mixing reports the steps left");
    mt_seed_key_finish(&pieces, &mix);
    mt_seed_key(&state, long_key.data(), 700);
    CHECK(std::equal(state.words, state.words + MT_N, pieces.words), "key mixed in pieces");
  }

  // Key seeding always leaves the block due for regeneration and the cache empty.
  state.has_cached_normal = 1;
  state.cached_normal = 1.5;
  mt_seed_key(&state, key, 4);
  CHECK(state.index == 624 && state.has_cached_normal == 0 && state.cached_normal == 0.0,
        "key seeding resets position and cached normal");

  // Output 625 regenerates the block: it must equal std::mt19937's 625th.
  mt_seed_scalar(&state, 7);
  std::mt19937 reference(7);
  for (int i = 0; i < 624; ++i) mt_next32(&state), reference();
  CHECK(state.index == 624, "624 outputs use up the block");
  CHECK(mt_next32(&state) == reference() && state.index == 1, "output 625 regenerates");

  return check_report();
}
