// The bulk draws (interleaved copies, blocks of 32-bit halves), on every path
// this processor has, against a plain one-output-at-a-time generator written
// here on 32-bit limbs, so it shares no arithmetic with the core. Every call
// must give the same values and leave the same record, spare included.
#include <cstdio>
#include <cstring>
#include <vector>

#include "check.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_shuffle.h"
#include "simd.h"

namespace ref {

// 128-bit numbers as four 32-bit limbs, least significant first.
void to_limbs(uint64_t hi, uint64_t lo, uint32_t l[4]) {
  l[0] = static_cast<uint32_t>(lo);
  l[1] = static_cast<uint32_t>(lo >> 32);
  l[2] = static_cast<uint32_t>(hi);
  l[3] = static_cast<uint32_t>(hi >> 32);
}

// Schoolbook state * multiplier + inc, keeping the low four limbs.
void step(Pcg64State* s) {
  const uint32_t mult[4] = {0x9FCCF645u, 0x4385DF64u, 0x1FC65DA4u, 0x2360ED05u};
  uint32_t a[4], inc[4], r[4] = {0, 0, 0, 0};
  to_limbs(s->state_hi, s->state_lo, a);
  to_limbs(s->inc_hi, s->inc_lo, inc);
  for (int i = 0; i < 4; ++i) {
    uint64_t carry = 0;
    for (int j = 0; i + j < 4; ++j) {
      uint64_t t = static_cast<uint64_t>(a[i]) * mult[j] + r[i + j] + carry;
      r[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }
  uint64_t carry = 0;
  for (int i = 0; i < 4; ++i) {
    uint64_t t = static_cast<uint64_t>(r[i]) + inc[i] + carry;
    r[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  s->state_lo = r[0] | (static_cast<uint64_t>(r[1]) << 32);
  s->state_hi = r[2] | (static_cast<uint64_t>(r[3]) << 32);
}

uint64_t next64(Pcg64State* s) {
  step(s);
  uint64_t x = s->state_hi ^ s->state_lo;
  unsigned rot = static_cast<unsigned>(s->state_hi >> 58);
  return rot == 0 ? x : (x >> rot) | (x << (64 - rot));
}

uint32_t next32(Pcg64State* s) {
  if (s->has_spare32) {
    s->has_spare32 = 0;
    return s->spare32;
  }
  uint64_t x = next64(s);
  s->spare32 = static_cast<uint32_t>(x >> 32);
  s->has_spare32 = 1;
  return static_cast<uint32_t>(x);
}

int32_t integer(Pcg64State* s, int32_t low, uint32_t range) {
  uint64_t m = static_cast<uint64_t>(next32(s)) * range;
  if (static_cast<uint32_t>(m) < range) {
    uint32_t threshold = static_cast<uint32_t>(((uint64_t{1} << 32) - range) % range);
    while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(next32(s)) * range;
  }
  int64_t v = static_cast<int64_t>(low) + static_cast<int64_t>(m >> 32);
  return static_cast<int32_t>(v);  // low + offset < low + range: in range
}

// A draw in [0, m], m < 2^32: 32-bit draws under the smallest all-ones mask
// covering m until one is at most m.
uint32_t interval(Pcg64State* s, uint32_t m) {
  uint32_t mask = 0;
  while (mask < m) mask = mask << 1 | 1u;
  uint32_t v;
  do {
    v = next32(s) & mask;
  } while (v > m);
  return v;
}

}  // namespace ref

static bool same_record(const Pcg64State& a, const Pcg64State& b) {
  return a.state_hi == b.state_hi && a.state_lo == b.state_lo && a.inc_hi == b.inc_hi &&
         a.inc_lo == b.inc_lo && a.has_spare32 == b.has_spare32 && a.spare32 == b.spare32;
}

static Pcg64State seeded(uint32_t seed) {
  Pcg64State s{};
  pcg64_seed_u32(&s, seed);
  return s;
}

// Starting records: seeds, and raw states that stress the carries, some with
// a spare half-word pending that the 64-bit fills must leave alone.
static std::vector<Pcg64State> starts() {
  std::vector<Pcg64State> out;
  const uint32_t seeds[] = {0, 1, 42, 12345, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  for (uint32_t seed : seeds) out.push_back(seeded(seed));
  out.push_back(Pcg64State{0, 0, 0, 1, 0, 0});
  out.push_back(Pcg64State{~0ull, ~0ull, ~0ull, ~0ull, 1, 0xDEADBEEFu});
  out.push_back(Pcg64State{0x0123456789ABCDEFu, 0xFEDCBA9876543210u, 1, ~0ull, 1, 7});
  return out;
}

// Lengths that sit on and around the lane count and the block of halves.
static const std::size_t edge_lengths[] = {0,   1,   2,   3,   4,    5,    7,    8,    9,    15,
                                           16,  17,  31,  32,  33,   511,  512,  513,  1023, 1024,
                                           1025, 1535, 2047, 2048, 2049, 4095, 4096, 4097};

// A run of consecutive calls of the given lengths on one record.
static std::vector<std::size_t> call_lengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 2000; n += 1 + n / 40) lengths.push_back(n);
  for (std::size_t n : edge_lengths) lengths.push_back(n);
  return lengths;
}

struct Path {
  Pcg64Path path;
  const char* name;
};

static std::vector<Path> available_paths() {
  const Path all[] = {
      {PCG64_PATH_LANES, "lanes"}, {PCG64_PATH_AVX2, "AVX2"}, {PCG64_PATH_AVX512, "AVX-512"}};
  std::vector<Path> out;
  for (const Path& p : all) {
    if (pcg64_path_available(p.path)) {
      out.push_back(p);
    } else {
      std::printf("note: no %s path here; not checked\n", p.name);
    }
  }
  return out;
}

static void fills_match_one_at_a_time(Pcg64Path path) {
  const std::vector<std::size_t> lengths = call_lengths();
  int bad64 = 0, bad_doubles = 0, bad_halves = 0, bad_record = 0;
  for (const Pcg64State& start : starts()) {
    Pcg64State a = start, b = start, c = start, r = start;
    for (std::size_t n : lengths) {
      std::vector<uint64_t> x(n);
      std::vector<double> d(n);
      std::vector<uint32_t> h(2 * n);
      pcg64_fill_next64_via(path, &a, x.data(), n);
      pcg64_fill_doubles_via(path, &b, d.data(), n);
      pcg64_fill_halves_via(path, &c, h.data(), n);
      for (std::size_t i = 0; i < n; ++i) {
        uint64_t want = ref::next64(&r);
        bad64 += x[i] != want;
        bad_doubles += d[i] != static_cast<double>(want >> 11) / 9007199254740992.0;
        bad_halves += h[2 * i] != static_cast<uint32_t>(want) ||
                      h[2 * i + 1] != static_cast<uint32_t>(want >> 32);
      }
      bad_record += !same_record(a, r) || !same_record(b, r) || !same_record(c, r);
    }
  }
  CHECK(bad64 == 0, "fill_next64 gives the one-at-a-time outputs");
  CHECK(bad_doubles == 0, "fill_doubles gives (output >> 11) * 2^-53");
  CHECK(bad_halves == 0, "fill_halves gives low then high halves");
  CHECK(bad_record == 0, "fills leave the record as n single steps would, spare untouched");

  // Every length from 0 to 2000 from one fresh record.
  int bad = 0;
  for (std::size_t n = 0; n <= 2000; ++n) {
    Pcg64State a = seeded(7), r = seeded(7);
    std::vector<uint64_t> x(n);
    pcg64_fill_next64_via(path, &a, x.data(), n);
    for (std::size_t i = 0; i < n; ++i) bad += x[i] != ref::next64(&r);
    bad += !same_record(a, r);
  }
  CHECK(bad == 0, "fill_next64 for every length 0..2000");
}

// Ranges with no redraws to speak of, with many (a threshold of 2^30 for
// 1610612736), above 2^31, and the extremes 1 and 2^32 - 1.
static void integers_match_one_at_a_time(Pcg64Path path) {
  struct Range {
    int32_t low;
    uint32_t range;
  };
  const Range ranges[] = {{0, 10},          {-5, 10},          {0, 1},
                          {5, 1},           {0, 2},            {0, 3},
                          {0, 1000},        {0, 1610612736u},  {-2000000000, 4000000000u},
                          {0, 0x7FFFFFFFu}, {0, 0x80000000u},  {-2147483647 - 1, 0x80000001u},
                          {-2147483647, 0xFFFFFFFEu}, {-2147483647 - 1, 0xFFFFFFFFu}};
  const std::vector<std::size_t> lengths = call_lengths();
  int bad_values = 0, bad_record = 0;
  for (const Range& rg : ranges) {
    for (const Pcg64State& start : starts()) {
      Pcg64State a = start, r = start;
      for (std::size_t n : lengths) {
        std::vector<int32_t> v(n);
        // A fresh threshold per call, as each call of the routine starts.
        Pcg64Lemire lemire{static_cast<uint32_t>(rg.low), rg.range, 0, 0};
        pcg64_fill_lemire_via(path, &a, v.data(), n, &lemire);
        for (std::size_t i = 0; i < n; ++i) {
          bad_values += v[i] != ref::integer(&r, rg.low, rg.range);
        }
        bad_record += !same_record(a, r);
      }
    }
    if (bad_values || bad_record) std::printf("  range %u from %d\n", rg.range, rg.low);
  }
  CHECK(bad_values == 0, "fill_lemire gives the one-at-a-time integers");
  CHECK(bad_record == 0, "fill_lemire leaves the record and spare as the single draws do");

  // One long run split into pieces sharing one threshold, as the routine's
  // chunks do: the pieces must join into the same stream.
  int bad = 0;
  for (const Range& rg : ranges) {
    Pcg64State a = seeded(99), r = seeded(99);
    Pcg64Lemire lemire{static_cast<uint32_t>(rg.low), rg.range, 0, 0};
    std::vector<int32_t> v(6000);
    const std::size_t pieces[] = {1, 1, 3, 1024, 1025, 2, 2049, 1, 1894};
    std::size_t at = 0;
    for (std::size_t n : pieces) {
      pcg64_fill_lemire_via(path, &a, v.data() + at, n, &lemire);
      at += n;
    }
    for (std::size_t i = 0; i < at; ++i) bad += v[i] != ref::integer(&r, rg.low, rg.range);
    bad += !same_record(a, r);
  }
  CHECK(bad == 0, "pieces of a long integer run join into one stream");
}

// Permutations made a piece of steps at a time, as the routine's chunks make
// them, against Fisher-Yates with one interval draw after another: lengths
// around the batch of partners, positions that cross powers of two inside a
// block of draws, and a pending half-word at the start or none.
static void shuffles_match_one_at_a_time() {
  struct Case {
    int32_t length;
    std::vector<int64_t> cuts;  // where the calls split the length - 1 steps
  };
  const Case cases[] = {{0, {}},        {1, {}},          {2, {}},           {3, {1}},
                        {17, {}},       {513, {}},        {514, {1, 2, 3}},  {1025, {511, 512, 1000}},
                        {4096, {2047}}, {70000, {16384, 32768, 49152, 65536}}};
  int bad_perm = 0, bad_record = 0;
  for (const Case& c : cases) {
    for (uint32_t seed : {3u, 4u}) {
      Pcg64State a = seeded(seed), r = seeded(seed);
      if (seed == 4) {
        pcg64_next32(&a);
        ref::next32(&r);
      }
      std::vector<int32_t> perm(c.length), want(c.length);
      for (int32_t i = 0; i < c.length; ++i) perm[i] = want[i] = i + 1;
      const int64_t steps = c.length > 1 ? c.length - 1 : 0;
      int64_t from = 0;
      std::vector<int64_t> ends = c.cuts;
      ends.push_back(steps);
      for (int64_t to : ends) {
        pcg64_shuffle_steps(&a, perm.data(), c.length, from, to);
        from = to;
      }
      for (int64_t s = 0; s < steps; ++s) {
        const uint32_t i = static_cast<uint32_t>(c.length - 1 - s);
        std::swap(want[i], want[ref::interval(&r, i)]);
      }
      bad_perm += perm != want;
      bad_record += !same_record(a, r);
    }
  }
  CHECK(bad_perm == 0, "shuffles give the one-at-a-time permutations");
  CHECK(bad_record == 0, "shuffles leave the record and spare as the single draws do");
}

// The known seed-42 answers, through the bulk path.
static void known_answers() {
  Pcg64State s = seeded(42);
  double d[3];
  pcg64_fill_doubles(&s, d, 3);
  CHECK(d[0] == 0.7739560485559633 && d[1] == 0.4388784397520523 && d[2] == 0.8585979199113825,
        "seed 42: first three doubles");

  s = seeded(42);
  int32_t v[13];
  Pcg64Lemire lemire{0, 1610612736u, 0, 0};
  pcg64_fill_lemire(&s, v, 13, &lemire);
  const int32_t want[13] = {1246543468, 1054261224, 706863204,  697419853,  1382868744,
                            138425140,  1123189829, 151683235,  847953748,  1571349784,
                            1185012138, 1225901297, 206341448};
  CHECK(std::memcmp(v, want, sizeof want) == 0, "seed 42: 13 integers below 1610612736");
  Pcg64State r = seeded(42);
  for (int i = 0; i < 9; ++i) ref::step(&r);
  CHECK(s.state_hi == r.state_hi && s.state_lo == r.state_lo && s.has_spare32 == 0,
        "18 draws take exactly nine outputs");
}

int main() {
  const VemoPaths kept = vemo_paths;
  for (const Path& p : available_paths()) {
    const int failed_before = checks_failed;
    fills_match_one_at_a_time(p.path);
    integers_match_one_at_a_time(p.path);
    // The shuffles take the path the library chose.
    vemo_paths.avx512 = p.path == PCG64_PATH_AVX512;
    vemo_paths.avx2 = p.path == PCG64_PATH_AVX2;
    shuffles_match_one_at_a_time();
    vemo_paths = kept;
    if (checks_failed != failed_before) std::printf("  path: %s\n", p.name);
  }
  known_answers();
  return check_report();
}
