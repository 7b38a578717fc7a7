// MT19937 jump-ahead: the characteristic polynomial found from the output,
// the shipped 2^128 constant, and jumps of small distances against drawing
// that many words one by one, from every kind of position in the block.
#include <cstdio>
#include <cstring>

#include "check.h"
#include "mt/mt_core.h"
#include "mt/mt_jump.h"

static bool same_state(const MtState& a, const MtState& b) {
  return std::memcmp(a.words, b.words, sizeof a.words) == 0 && a.index == b.index &&
         a.has_cached_normal == b.has_cached_normal && a.cached_normal == b.cached_normal;
}

static void charpoly_known_answers() {
  MtCharPoly p{};
  CHECK(mt_charpoly_from_output(&p), "a recurrence of degree 19937 is found");
  CHECK(p.n_terms + 1 == 135, "135 nonzero coefficients");
  const int lowest[4] = {0, 1189, 1416, 1585};
  for (int t = 0; t < 4; ++t) CHECK(p.exponents[t] == lowest[t], "lowest exponents");
  CHECK(p.exponents[p.n_terms - 1] == 19314 && p.exponents[p.n_terms - 2] == 19087,
        "highest exponents below 19937");
  bool same = p.n_terms == MT_CHARPOLY.n_terms;
  for (int t = 0; same && t < p.n_terms; ++t) same = p.exponents[t] == MT_CHARPOLY.exponents[t];
  CHECK(same, "the shipped polynomial is the one found from the output");

  // x^(2^128) by repeated squaring, with p as found above; the small jumps
  // below check the same arithmetic against plain draws.
  const uint64_t n[3] = {0, 0, 1};
  MtPoly direct{};
  mt_poly_x_pow(p, n, 3, &direct);
  CHECK(std::memcmp(direct.bits, MT_JUMP_2_128.bits, sizeof direct.bits) == 0,
        "the shipped constant is x^(2^128) mod p");
}

// A block of arbitrary words, the oldest word's low bits included, at index i.
static MtState state_at(int index, uint32_t seed) {
  MtState source{};
  mt_seed_scalar(&source, seed);
  MtState s{};
  for (int k = 0; k < MT_N; ++k) s.words[k] = mt_next32(&source);
  s.index = index;
  s.has_cached_normal = 1;
  s.cached_normal = 0.25;
  return s;
}

static bool jump_matches_draws(MtState start, uint64_t distance) {
  MtPoly g{};
  mt_poly_x_pow(MT_CHARPOLY, &distance, 1, &g);
  MtState jumped = start;
  mt_jump_ahead(&jumped, MT_CHARPOLY, g, &distance, 1);
  MtState drawn = start;
  for (uint64_t k = 0; k < distance; ++k) mt_next32(&drawn);
  drawn.has_cached_normal = 0;
  drawn.cached_normal = 0.0;
  return same_state(jumped, drawn);
}

static void small_jumps() {
  const uint64_t distances[] = {1, 2, 623, 624, 625, 1248, 1249, 100000, 1u << 20};
  const int positions[] = {0, 1, 2, 227, 396, 397, 623, 624};
  for (uint64_t distance : distances) {
    for (int index : positions) {
      bool ok = jump_matches_draws(state_at(index, 7u + index), distance);
      if (!ok) std::printf("  distance %llu from index %d\n", (unsigned long long)distance, index);
      CHECK(ok, "a jump equals drawing that many words");
    }
  }
  // Every position, for a distance that crosses several blocks.
  int wrong = 0;
  for (int index = 0; index <= MT_N; ++index) {
    wrong += !jump_matches_draws(state_at(index, 99u), 3 * MT_N + 5);
  }
  CHECK(wrong == 0, "a jump is exact from every position in the block");

  // Nothing to do: the cached normal still goes.
  MtState s = state_at(5, 1u);
  const uint64_t zero = 0;
  MtPoly one{};
  mt_poly_x_pow(MT_CHARPOLY, &zero, 1, &one);
  mt_jump_ahead(&s, MT_CHARPOLY, one, &zero, 1);
  CHECK(s.index == 5 && s.has_cached_normal == 0 && s.cached_normal == 0.0,
        "a jump by 0 only drops the cached normal");
}

// 2^128 twice equals 2^129 in one go, from positions with different
// remainders: the block-and-index bookkeeping for distances beyond 64 bits.
static void large_jumps_compose() {
  const uint64_t n129[3] = {0, 0, 2};
  MtPoly g129{};
  mt_poly_x_pow(MT_CHARPOLY, n129, 3, &g129);
  const int positions[] = {0, 1, 300, 624};
  for (int index : positions) {
    MtState twice = state_at(index, 3u);
    mt_jump_2_128(&twice);
    mt_jump_2_128(&twice);
    MtState once = state_at(index, 3u);
    mt_jump_ahead(&once, MT_CHARPOLY, g129, n129, 3);
    CHECK(same_state(twice, once), "two jumps of 2^128 equal one of 2^129");
  }
}

// The engine classes' methods, owning and referring: jump_by with the
// polynomial for n equals n draws, and jump(k) equals k jumps of 2^128.
static void engine_methods() {
  const uint64_t n = 1000;
  vemo::MtPoly g{};
  vemo::mt_jump_poly(&n, 1, &g);
  vemo::mt19937 jumped, drawn;
  jumped.seed_words({5, 6});
  drawn.seed_words({5, 6});
  jumped.randn();  // leaves a cached normal
  drawn.randn();
  jumped.jump_by(g, &n, 1);
  for (uint64_t k = 0; k < n; ++k) drawn();
  CHECK(jumped.state().has_cached_normal == 0, "jump_by drops the cached normal");
  CHECK(jumped.random() == drawn.random() && jumped() == drawn(),
        "jump_by continues where the draws leave off");

  MtState record = state_at(17, 4u), by_hand = record;
  vemo::mt19937_ref(&record).jump(2);
  mt_jump_2_128(&by_hand);
  mt_jump_2_128(&by_hand);
  CHECK(same_state(record, by_hand), "jump(2) on a referring engine jumps its record twice");
}

int main() {
  charpoly_known_answers();
  small_jumps();
  large_jumps_compose();
  engine_methods();
  return check_report();
}
