// The PCG64 core on its own: the seeding walk-through for seed 42, the 32-bit
// draws that share one output, and the portable 128-bit step against the
// compiler's 128-bit integers.
#include <cstdio>

#include "check.h"
#include "pcg64/pcg64_core.h"

static bool same_record(const Pcg64State& a, const Pcg64State& b) {
  return a.state_hi == b.state_hi && a.state_lo == b.state_lo && a.inc_hi == b.inc_hi &&
         a.inc_lo == b.inc_lo && a.has_spare32 == b.has_spare32 && a.spare32 == b.spare32;
}

// The last stage of seeding, done by hand with a chosen step function, so the
// walk-through below pins each 128-bit path separately.
static Pcg64State seed_42_with(void (*step)(Pcg64State*)) {
  Pcg64State s{};
  s.inc_hi = 0xFA505436C9A8416Eu;
  s.inc_lo = 0x66CAF2E28D25ABFFu;
  step(&s);
  CHECK(s.state_hi == s.inc_hi && s.state_lo == s.inc_lo, "a step from 0 lands on inc");
  // Add initstate = v_0:v_1 by hand.
  const uint64_t v0 = 0x9F1E2E6DCD540AB7u, v1 = 0xD57873DC79FB94B6u;
  uint64_t lo = s.state_lo + v1;
  s.state_hi += v0 + (lo < v1);
  s.state_lo = lo;
  step(&s);
  return s;
}

static void seeding_walk_through() {
  uint32_t pool[4];
  uint64_t v[4];
  pcg64_seed_expand(42, pool, v);
  const uint32_t pool_expected[4] = {0x631D3606u, 0x07AE90AEu, 0x6FC4BE28u, 0x2CED5C75u};
  const uint64_t v_expected[4] = {0x9F1E2E6DCD540AB7u, 0xD57873DC79FB94B6u,
                                  0x7D282A1B64D420B7u, 0x336579714692D5FFu};
  for (int i = 0; i < 4; ++i) {
    CHECK(pool[i] == pool_expected[i], "seed 42: pool after mixing");
    CHECK(v[i] == v_expected[i], "seed 42: v_0..v_3");
  }

  Pcg64State s{};
  pcg64_seed_u32(&s, 42);
  CHECK(s.state_hi == 0xCEA44F6798798F2Au && s.state_lo == 0xACBC7C9D68860AC8u,
        "seed 42: state");
  CHECK(s.inc_hi == 0xFA505436C9A8416Eu && s.inc_lo == 0x66CAF2E28D25ABFFu, "seed 42: increment");
  CHECK(s.has_spare32 == 0 && s.spare32 == 0, "seed 42: no spare");

  Pcg64State next = s;
  CHECK(pcg64_next64(&next) == 0xC621FBCD16D92688u, "seed 42: first next64");

  // Both 128-bit paths must reach the same state and then the same output.
  struct Path {
    const char* name;
    void (*step)(Pcg64State*);
  };
  const Path paths[] = {
      {"portable", pcg64_step_portable},
#ifdef VEMO_PCG64_HAS_INT128
      {"int128", pcg64_step_int128},
#endif
  };
  for (const Path& path : paths) {
    Pcg64State t = seed_42_with(path.step);
    bool ok = t.state_hi == s.state_hi && t.state_lo == s.state_lo;
    path.step(&t);
    ok = ok && t.state_hi == next.state_hi && t.state_lo == next.state_lo;
    if (!ok) std::printf("  path: %s\n", path.name);
    CHECK(ok, "seed 42 walk-through on each 128-bit path");
  }
}

static void next32_halves() {
  Pcg64State a{}, b{};
  pcg64_seed_u32(&a, 42);
  pcg64_seed_u32(&b, 42);
  CHECK(pcg64_next32(&a) == 383329928u, "next32: low half first");
  CHECK(a.has_spare32 == 1 && a.spare32 == 3324115917u, "next32: high half kept");
  CHECK(pcg64_next32(&a) == 3324115917u, "next32: then the high half");
  pcg64_step(&b);
  CHECK(a.state_hi == b.state_hi && a.state_lo == b.state_lo && a.has_spare32 == 0,
        "two next32 draws step once");

  // The third draw starts a new output.
  uint64_t x = pcg64_next64(&b);
  CHECK(pcg64_next32(&a) == static_cast<uint32_t>(x), "third next32 is the next output's low half");

  // Reseeding drops a pending half-word: the record equals a fresh one.
  Pcg64State fresh{};
  pcg64_seed_u32(&fresh, 42);
  CHECK(a.has_spare32 == 1, "a half-word is pending");
  pcg64_seed_u32(&a, 42);
  CHECK(same_record(a, fresh), "seeding twice with the same seed gives identical records");

  Pcg64State other{};
  pcg64_seed_u32(&other, 43);
  CHECK(!same_record(other, fresh) && (other.inc_lo & 1u) == 1u, "seed 43 differs, inc odd");
}

#ifdef VEMO_PCG64_HAS_INT128
__extension__ typedef unsigned __int128 u128;

static u128 join(uint64_t hi, uint64_t lo) { return (static_cast<u128>(hi) << 64) | lo; }

static void portable_matches_int128() {
  // Limb products whose partial sums carry: all ones, single high bits, mixed.
  const uint64_t edges[] = {0,
                            1,
                            0xFFFFFFFFu,
                            0x100000000u,
                            0x8000000000000000u,
                            0xFFFFFFFFFFFFFFFFu,
                            0xFFFFFFFF00000000u,
                            PCG64_MULT_LO,
                            PCG64_MULT_HI};
  int mismatches = 0;
  for (uint64_t a : edges) {
    for (uint64_t b : edges) {
      u128 p = static_cast<u128>(a) * b;
      mismatches += pcg64_mulhi_portable(a, b) != static_cast<uint64_t>(p >> 64);
    }
  }
  CHECK(mismatches == 0, "portable high product on edge values");

  // Long streams from states that exercise the low-half carry, including the
  // all-ones state and increment.
  const uint64_t starts[][4] = {{0, 0, 0, 1},
                                {~0ull, ~0ull, ~0ull, ~0ull},
                                {0x0123456789ABCDEFu, 0xFEDCBA9876543210u, 0x1u, 0xFFFFFFFFFFFFFFFFu}};
  for (const auto& start : starts) {
    Pcg64State p{start[0], start[1], start[2], start[3], 0, 0};
    Pcg64State q = p;
    mismatches = 0;
    for (int i = 0; i < 1000000; ++i) {
      pcg64_step_portable(&p);
      pcg64_step_int128(&q);
      mismatches += p.state_hi != q.state_hi || p.state_lo != q.state_lo;
    }
    CHECK(mismatches == 0, "portable step matches the 128-bit step over a long stream");
  }
}

// A state whose next step has a zero rotation: the output is the plain
// xor of the halves (no shift by 64 on the way).
static void rotation_by_zero() {
  const u128 mult = join(PCG64_MULT_HI, PCG64_MULT_LO);
  u128 inverse = mult;  // Newton's iteration doubles the correct low bits each time
  for (int i = 0; i < 7; ++i) inverse *= 2 - mult * inverse;
  CHECK(mult * inverse == 1, "multiplier inverse");

  Pcg64State s{};
  pcg64_seed_u32(&s, 42);
  const u128 inc = join(s.inc_hi, s.inc_lo);
  const u128 target = join(0x00ABCDEF01234567u, 0x89ABCDEF00FF00FFu);  // top 6 bits zero
  const u128 before = (target - inc) * inverse;
  s.state_hi = static_cast<uint64_t>(before >> 64);
  s.state_lo = static_cast<uint64_t>(before);
  CHECK(pcg64_next64(&s) == (0x00ABCDEF01234567u ^ 0x89ABCDEF00FF00FFu), "rotation by 0");

  const u128 top = join(0xFC00000000000001u, 0x0000000000000003u);  // rotation 63
  const u128 before_top = (top - inc) * inverse;
  s.state_hi = static_cast<uint64_t>(before_top >> 64);
  s.state_lo = static_cast<uint64_t>(before_top);
  const uint64_t x = 0xFC00000000000001u ^ 0x0000000000000003u;
  CHECK(pcg64_next64(&s) == ((x >> 63) | (x << 1)), "rotation by 63");
}
#endif

int main() {
  seeding_walk_through();
  next32_halves();
#ifdef VEMO_PCG64_HAS_INT128
  portable_matches_int128();
  rotation_by_zero();
#else
  std::printf("note: no 128-bit integer type; only the portable step is checked\n");
#endif
  return check_report();
}
