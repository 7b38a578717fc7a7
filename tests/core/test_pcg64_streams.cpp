// PCG64 seeding from entropy words and a spawn key, advance and jump.
#include <cstdio>
#include <initializer_list>

#include "check.h"
#include "pcg64/pcg64_advance.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_seed_seq.h"

// Compares the pending half-word as well as state and increment, so two records at the same
// position still differ if one of them keeps a stale spare.
static bool same_record(const Pcg64State& a, const Pcg64State& b) {
  return a.state_hi == b.state_hi && a.state_lo == b.state_lo && a.inc_hi == b.inc_hi &&
         a.inc_lo == b.inc_lo && a.has_spare32 == b.has_spare32 && a.spare32 == b.spare32;
}

static void seed_words_known_answers() {
  // The arrays have fixed sizes, so n_entropy and n_key say how many words count. In the first
  // case the key's {0} is only filler, because n_key is 0.
  struct Case {
    const char* what;
    uint32_t entropy[3];
    std::size_t n_entropy;
    uint32_t key[1];
    std::size_t n_key;
    uint64_t v[4];
  };
  const Case cases[] = {
      {"entropy 1, 2, 3", {1, 2, 3}, 3, {0}, 0,
       {12997252459554536576u, 4810247055756232647u, 1222713447732757573u,
        10992519347067621260u}},
      {"entropy 42, key 0", {42}, 1, {0}, 1,
       {16138347438539916964u, 4837878136300915231u, 11281757838717630107u,
        8646149831747107473u}},
  };
  uint32_t pool[4];
  uint64_t v[4];
  for (const Case& c : cases) {
    pcg64_seed_words_expand(Pcg64SeedWords{c.entropy, c.n_entropy, c.key, c.n_key}, pool, v);
    bool ok = v[0] == c.v[0] && v[1] == c.v[1] && v[2] == c.v[2] && v[3] == c.v[3];
    // Both cases share one CHECK message, so the name printed here tells which one failed.
    if (!ok) std::printf("  %s\n", c.what);
    CHECK(ok, "seed words: v_0..v_3");
  }

  // The whole number 2^40: words 0, 256.
  const uint32_t e40[2] = {0, 256};
  pcg64_seed_words_expand(Pcg64SeedWords{e40, 2, nullptr, 0}, pool, v);
  // The first generated word sits in the low half of v[0] and the second in the high half.
  CHECK(static_cast<uint32_t>(v[0]) == 1156586168u && (v[0] >> 32) == 3687319657u,
        "2^40: w[0], w[1]");

  // One word and no key is the single-word seeding.
  for (uint32_t seed : {0u, 42u, 4294967295u}) {
    // Seed 0 is passed with a count of 1, so a zero word must still count as entropy.
    Pcg64State a{}, b{};
    pcg64_seed_u32(&a, seed);
    pcg64_seed_words(&b, Pcg64SeedWords{&seed, 1, nullptr, 0});
    CHECK(same_record(a, b), "one entropy word is the single-word seeding");
  }
  // A key is not entropy: 42 with key 0 differs from entropy 42, 0.
  const uint32_t e42_0[2] = {42, 0};
  // Both inputs hold the words 42 and 0 in the same order, so only the split between entropy and
  // key can tell them apart.
  const uint32_t zero = 0, e42 = 42;
  Pcg64State with_key{}, longer{};
  pcg64_seed_words(&with_key, Pcg64SeedWords{&e42, 1, &zero, 1});
  pcg64_seed_words(&longer, Pcg64SeedWords{e42_0, 2, nullptr, 0});
  CHECK(!same_record(with_key, longer), "a spawn key differs from more entropy");
}

static Pcg64State seeded(uint32_t seed) {
  Pcg64State s{};
  pcg64_seed_u32(&s, seed);
  return s;
}

static void advance_matches_steps() {
  for (uint64_t delta : {0u, 1u, 2u, 3u, 64u, 1000u, 12345u}) {
    Pcg64State stepped = seeded(42), advanced = seeded(42);
    for (uint64_t k = 0; k < delta; ++k) pcg64_step(&stepped);
    // A pending half-word from the old position is dropped.
    advanced.has_spare32 = 1;
    advanced.spare32 = 0xDEADBEEFu;
    // The stepped record has no spare and a zero spare32, so the comparison needs both fields
    // cleared, even for a delta of 0.
    pcg64_advance(&advanced, {0, delta});
    CHECK(same_record(stepped, advanced), "advance by a small delta equals that many steps");
  }
}

// Adds modulo 2^128. The low sum wrapped exactly when it is below a.lo, and that carry goes into
// the high half: {0, ~0} plus {0, 1} gives {1, 0}. Dropping a carry out of the high half is
// harmless, since the generator repeats after 2^128 steps.
static U128 add(U128 a, U128 b) {
  uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo), lo};
}

static void advance_composes() {
  const U128 all_ones{~0ull, ~0ull};
  // In the second pair, 2^128 - 16 plus 32 leaves a single advance of 16.
  const U128 deltas[][2] = {
      {{0x0123456789ABCDEFu, 0xFEDCBA9876543210u}, {0xF0F0F0F0F0F0F0F0u, 0x0F0F0F0F0F0F0F0Fu}},
      {{0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFF0u}, {0, 0x20}},  // wraps past 2^128
      {{0, ~0ull}, {0, 1}},                                     // carries into the high half
      {all_ones, {0, 1}},                                       // back one, forward one
  };
  for (const auto& d : deltas) {
    Pcg64State twice = seeded(7), once = seeded(7);
    pcg64_advance(&twice, d[0]);
    pcg64_advance(&twice, d[1]);
    pcg64_advance(&once, add(d[0], d[1]));
    CHECK(same_record(twice, once), "advance(a) then advance(b) equals advance(a + b)");
  }
  // A negative delta steps back: -1 undoes one step.
  Pcg64State s = seeded(42);
  pcg64_step(&s);
  pcg64_advance(&s, all_ones);
  CHECK(same_record(s, seeded(42)), "advance by 2^128 - 1 undoes a step");
}

static void jump_is_advance() {
  Pcg64State jumped = seeded(42), advanced = seeded(42);
  pcg64_jump(&jumped, {0, 1});
  pcg64_advance(&advanced, {0x9E3779B97F4A7C15u, 0xF39CC0605CEDC835u});
  CHECK(same_record(jumped, advanced), "a jump is an advance by the golden-ratio constant");

  Pcg64State three = seeded(42);
  pcg64_jump(&three, {0, 3});
  // Continues from the one jump made above, so this must stay after that comparison. Three times
  // the constant is about 1.85 * 2^128, so the combined distance wraps too.
  pcg64_jump(&jumped, {0, 2});
  CHECK(same_record(three, jumped), "three jumps at once equal one and then two");
}

int main() {
  seed_words_known_answers();
  advance_matches_steps();
  advance_composes();
  jump_is_advance();
  return check_report();
}
