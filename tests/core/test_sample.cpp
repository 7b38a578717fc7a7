// Sampling and range pieces that R cannot reach or rarely hits: the batched
// shuffle across slices, the weighted guide table at exact ties and
// neighbouring doubles, PCG64 interval draws beyond 32 bits, and Lemire's
// 64-bit method on both 128-bit paths.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "check.h"
#include "mt/mt_sample.h"
#include "pcg64/pcg64_draws.h"

// The rule itself: how many of the first n - 1 sums are <= x.
static int64_t plain_count(const std::vector<double>& cum, double x) {
  int64_t count = 0;
  for (size_t i = 0; i + 1 < cum.size(); ++i) count += cum[i] <= x;
  return count;
}

static void weighted_guide_is_exact() {
  const std::vector<std::vector<double>> weights = {
      {1, 2, 3},
      {0, 0, 1, 0, 0},
      {0.1, 0.2, 0.3, 0.4},
      {5, 0, 0, 5},
      {1e-300, 1, 1e-300},
      {1},
      {1e-320, 1e-320, 0, 1e-320},  // subnormal total: buckets / total overflows
      {3, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1e300, 1e300, 1e-300},
  };
  for (const auto& prob : weights) {
    const int64_t n = static_cast<int64_t>(prob.size());
    std::vector<double> cum(n);
    std::vector<int64_t> first(n + 1);
    MtWeighted w = mt_weighted_prepare(prob.data(), n, cum.data(), first.data());
    std::vector<double> padded(n - 1 + (int64_t{1} << w.steps));
    mt_weighted_pad(&w, padded.data());
    std::vector<double> xs = {0.0, w.total, std::nextafter(w.total, 0.0)};
    for (double c : cum) {
      xs.push_back(c);
      xs.push_back(std::nextafter(c, 0.0));
      xs.push_back(std::nextafter(c, INFINITY));
    }
    for (int k = 0; k < 1000; ++k) xs.push_back(w.total * (k / 1000.0));
    bool all = true;
    for (double x : xs) all = all && mt_weighted_index(&w, x) == plain_count(cum, x);
    CHECK(all, "weighted guide: the index of the rule at every tie and neighbour");
  }
}

static void pcg64_interval_beyond_32_bits() {
  // Outputs of seed 42, as (low, high) halves: (383329928, 3324115917),
  // (2811363265, 1884968545), (1859786276, 3687649986). Under the mask
  // 2^33 - 1 for m = 2^32 + 1, the first two give 4678297224 and
  // 7106330561, both above m; the third gives 1859786276.
  Pcg64State s{};
  pcg64_seed_u32(&s, 42);
  CHECK(pcg64_interval(&s, 4294967297u) == 1859786276u, "interval [0, 2^32 + 1]: two redraws");
  CHECK(pcg64_next32(&s) == 369133709u, "interval: three whole outputs used");

  // Below 2^32 the draws are 32-bit ones and share the pending half-word.
  pcg64_seed_u32(&s, 42);
  CHECK(pcg64_interval(&s, 4294967295u) == 383329928u, "interval [0, 2^32 - 1]: one 32-bit draw");
  CHECK(s.has_spare32 == 1 && s.spare32 == 3324115917u, "interval: the other half pending");
}

static void lemire64_known_answers() {
  // From the outputs of seed 42, worked through with 128-bit products.
  Pcg64State s{};
  pcg64_seed_u32(&s, 42);
  s.has_spare32 = 1;
  s.spare32 = 7;
  const uint64_t width53[] = {6971176343755556u, 3953065555456575u, 7733562544347970u};
  bool all = true;
  for (uint64_t expected : width53) all = all && pcg64_lemire64(&s, 9007199254740992u) == expected;
  CHECK(all, "Lemire 64: width 2^53");
  CHECK(s.has_spare32 == 1 && s.spare32 == 7, "Lemire 64: the pending half-word untouched");

  pcg64_seed_u32(&s, 42);
  const uint64_t width32_1[] = {3324115917u, 1884968546u, 3687649987u};
  all = true;
  for (uint64_t expected : width32_1) all = all && pcg64_lemire64(&s, 4294967297u) == expected;
  CHECK(all, "Lemire 64: width 2^32 + 1");
}

// The batched shuffle against the rule one draw at a time, over lengths that
// cross batch, block and bit-length boundaries, run in uneven slices.
static void shuffle_matches_plain_rule() {
  bool all = true;
  for (int32_t length : {2, 3, 513, 1000, 4097, 70000}) {
    MtState plain{}, batched{};
    mt_seed_scalar(&plain, 5489u + static_cast<uint32_t>(length));
    batched = plain;
    std::vector<int32_t> want(length), got(length);
    for (int32_t p = 0; p < length; ++p) want[p] = got[p] = p + 1;
    for (int32_t i = length; i >= 2; --i) std::swap(want[i - 1], want[mt_below32(&plain, i)]);
    for (int64_t from = 0, slice = 1; from < length - 1; from += slice, slice = slice * 3 + 7) {
      mt_shuffle_run(&batched, got.data(), length, from, std::min<int64_t>(from + slice, length - 1));
    }
    all = all && got == want && mt_next32(&plain) == mt_next32(&batched);
  }
  CHECK(all, "shuffle: batched draws give the plain rule's permutation and leave the same state");
}

int main() {
  shuffle_matches_plain_rule();
  weighted_guide_is_exact();
  pcg64_interval_beyond_32_bits();
  lemire64_known_answers();
  return check_report();
}
