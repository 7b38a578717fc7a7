// The vectorised block regeneration and the bulk fills against a plain
// element-by-element generator written here, over many states, starting
// positions and lengths, across many regenerations.
#include <cstring>
#include <random>
#include <vector>

#include "check.h"
#include "mt/mt_core.h"

namespace plain {

// MT19937 one step at a time, in the published order.
struct Gen {
  uint32_t w[624];
  int index;
};

void regenerate(Gen* g) {
  for (int k = 0; k < 624; ++k) {
    uint32_t y = (g->w[k] & 0x80000000u) | (g->w[(k + 1) % 624] & 0x7FFFFFFFu);
    uint32_t v = g->w[(k + 397) % 624] ^ (y >> 1);
    if (y & 1u) v ^= 0x9908B0DFu;
    g->w[k] = v;
  }
  g->index = 0;
}

uint32_t next32(Gen* g) {
  if (g->index >= 624) regenerate(g);
  uint32_t y = g->w[g->index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double next_double(Gen* g) {
  uint32_t a = next32(g) >> 5;
  uint32_t b = next32(g) >> 6;
  return (a * 67108864.0 + b) / 9007199254740992.0;
}

}  // namespace plain

static uint64_t bits(double x) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

static bool same_record(const MtState& s, const plain::Gen& g) {
  return s.index == g.index && std::memcmp(s.words, g.w, sizeof g.w) == 0;
}

// A record and its plain twin in the same arbitrary state (not necessarily
// one that seeding can reach: every bit pattern must regenerate alike).
static void random_pair(std::mt19937_64& rng, int index, MtState* s, plain::Gen* g) {
  *s = MtState{};
  for (int i = 0; i < 624; ++i) s->words[i] = g->w[i] = static_cast<uint32_t>(rng());
  s->index = g->index = index;
}

enum Fill { WORDS, WORD_DOUBLES, DOUBLES };

// One bulk fill of n values against n plain draws: values and final record.
static bool fill_agrees(Fill fill, MtState* s, plain::Gen* g, int64_t n) {
  bool same = true;
  if (fill == WORDS) {
    std::vector<uint32_t> out(n + 1, 0xDEADBEEFu);
    mt_fill_words(s, out.data(), n);
    for (int64_t i = 0; i < n; ++i) same = same && out[i] == plain::next32(g);
    same = same && out[n] == 0xDEADBEEFu;
  } else if (fill == WORD_DOUBLES) {
    std::vector<double> out(n + 1, -1.0);
    mt_fill_word_doubles(s, out.data(), n);
    for (int64_t i = 0; i < n; ++i) same = same && bits(out[i]) == bits(plain::next32(g));
    same = same && out[n] == -1.0;
  } else {
    std::vector<double> out(n + 1, -1.0);
    mt_fill_doubles(s, out.data(), n);
    for (int64_t i = 0; i < n; ++i) same = same && bits(out[i]) == bits(plain::next_double(g));
    same = same && out[n] == -1.0;
  }
  return same && same_record(*s, *g);
}

int main() {
  std::mt19937_64 rng(20240601);

  // Regeneration alone, from arbitrary words and from all-ones/all-zero edges.
  int regen_mismatches = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    MtState s;
    plain::Gen g;
    random_pair(rng, 624, &s, &g);
    if (trial == 0) std::memset(s.words, 0xFF, sizeof s.words), std::memset(g.w, 0xFF, sizeof g.w);
    if (trial == 1) std::memset(s.words, 0, sizeof s.words), std::memset(g.w, 0, sizeof g.w);
    for (int round = 0; round < 3; ++round) {
      mt_regenerate(&s);
      plain::regenerate(&g);
      regen_mismatches += !same_record(s, g);
    }
  }
  CHECK(regen_mismatches == 0, "block regeneration equals the step-by-step order");

  // The scalar path over many blocks of seeded states.
  int scalar_mismatches = 0;
  for (uint32_t seed : {0u, 1u, 42u, 5489u, 19650218u, 4294967295u}) {
    MtState s{};
    mt_seed_scalar(&s, seed);
    plain::Gen g;
    std::memcpy(g.w, s.words, sizeof g.w);
    g.index = s.index;
    for (int i = 0; i < 624 * 50 + 7; ++i) scalar_mismatches += mt_next32(&s) != plain::next32(&g);
  }
  CHECK(scalar_mismatches == 0, "mt_next32 equals the plain generator");

  // Bulk fills from every kind of starting position (block start, odd and even
  // positions, the last word, an exhausted block) and lengths around the block
  // and pair boundaries, then random ones; each fill continues where the last
  // one stopped, so consecutive fills also cross regenerations.
  const int starts[] = {0, 1, 2, 3, 4, 5, 310, 311, 312, 313, 620, 621, 622, 623, 624};
  const int64_t lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 311, 312, 313, 623, 624, 625, 626,
                             1247, 1248, 1249, 1250, 65536, 100003};
  const char* names[] = {"mt_fill_words", "mt_fill_word_doubles", "mt_fill_doubles"};
  for (Fill fill : {WORDS, WORD_DOUBLES, DOUBLES}) {
    int failures = 0;
    for (int start : starts) {
      for (int64_t n : lengths) {
        MtState s;
        plain::Gen g;
        random_pair(rng, start, &s, &g);
        failures += !fill_agrees(fill, &s, &g, n);
        failures += !fill_agrees(fill, &s, &g, n);  // continues mid-stream
        // A scalar draw in between shifts the pairing of words into doubles.
        failures += mt_next32(&s) != plain::next32(&g);
        failures += !fill_agrees(fill, &s, &g, n);
      }
    }
    for (int trial = 0; trial < 300; ++trial) {
      MtState s;
      plain::Gen g;
      random_pair(rng, static_cast<int>(rng() % 625), &s, &g);
      for (int piece = 0; piece < 5; ++piece) {
        failures += !fill_agrees(fill, &s, &g, static_cast<int64_t>(rng() % 3000));
      }
    }
    CHECK(failures == 0, names[fill]);
  }

  // Peeking takes nothing; taking k of the peeked words leaves the record as
  // k single draws would, from any position.
  {
    int failures = 0;
    for (int start : starts) {
      MtState s;
      plain::Gen g;
      random_pair(rng, start, &s, &g);
      for (int round = 0; round < 6; ++round) {
        uint32_t peeked[MT_N];
        const int available = mt_peek_block(&s, peeked);
        const int expected = 624 - (g.index >= 624 ? 0 : g.index);
        failures += available != expected;
        const int take = static_cast<int>(rng() % (available + 1));
        for (int i = 0; i < take; ++i) failures += peeked[i] != plain::next32(&g);
        s.index += take;
        failures += !same_record(s, g) && !(take == 0 && g.index == 624 && s.index == 0);
        failures += mt_next32(&s) != plain::next32(&g);
      }
    }
    CHECK(failures == 0, "mt_peek_block");
  }

  // Masked rejection in bulk against a plain loop, for ranges whose rejection
  // rates run from none to almost one half, the full 32-bit mask included.
  {
    struct Range {
      uint32_t base, range;
    };
    const Range ranges[] = {{0, 9}, {0xFFFFFFFDu, 5}, {7, 1}, {0, 15}, {100, 16},
                            {0x80000001u, 0xFFFFFFFDu}, {0, 0x7FFFFFFFu}, {0, 0x80000000u}};
    int failures = 0;
    for (const Range& r : ranges) {
      uint32_t mask = r.range;
      for (int shift : {1, 2, 4, 8, 16}) mask |= mask >> shift;
      for (int start : starts) {
        for (int64_t n : {0, 1, 2, 623, 624, 625, 5000}) {
          MtState s;
          plain::Gen g;
          random_pair(rng, start, &s, &g);
          std::vector<uint32_t> out(n + 1, 0xDEADBEEFu);
          mt_fill_masked(&s, r.base, r.range, mask, out.data(), n);
          for (int64_t i = 0; i < n; ++i) {
            uint32_t v;
            do {
              v = plain::next32(&g) & mask;
            } while (v > r.range);
            failures += out[i] != r.base + v;
          }
          failures += out[n] != 0xDEADBEEFu;
          failures += !same_record(s, g);
        }
      }
    }
    CHECK(failures == 0, "mt_fill_masked");
  }

  // The fills of a key-seeded record against the scalar draws of a twin: the
  // same operations the routines mix, on reachable states.
  {
    const uint32_t key[] = {0};
    MtState bulk{}, scalar{};
    mt_seed_key(&bulk, key, 1);
    mt_seed_key(&scalar, key, 1);
    std::vector<double> out(1000001);
    mt_fill_doubles(&bulk, out.data(), 1000001);
    int mismatches = 0;
    for (double x : out) mismatches += bits(x) != bits(mt_next_double(&scalar));
    CHECK(mismatches == 0 && std::memcmp(&bulk, &scalar, sizeof bulk) == 0,
          "a million doubles in bulk equal a million scalar draws");
    CHECK(out[0] == 0.8444218515250481 && out[1] == 0.7579544029403025 &&
              out[2] == 0.420571580830845,
          "default-key doubles");
  }

  // Words in bulk against std::mt19937, an independent implementation.
  {
    MtState s{};
    mt_seed_scalar(&s, 5489);
    std::mt19937 reference(5489);
    std::vector<uint32_t> out(1000003);
    mt_fill_words(&s, out.data(), static_cast<int64_t>(out.size()));
    int mismatches = 0;
    for (uint32_t x : out) mismatches += x != reference();
    CHECK(mismatches == 0, "a million words in bulk equal std::mt19937");
  }

  return check_report();
}
