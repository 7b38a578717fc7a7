// The sampling draws on their own: bounded integers against the routines'
// own draws and hand-worked cases, the structures the samples keep (sets,
// sparse arrays, the weighted guide) against plain versions, the cases a
// stream cannot reach from chosen words, and the engine methods.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "check.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_draws.h"
#include "pcg64/pcg64_sample.h"
#include <vemo/vemo.h>

// Hands out the words it is given, in order, with the pending half-word of a
// PCG64 record; counts the words taken.
struct Scripted {
  explicit Scripted(std::vector<uint64_t> w = {}) : words(std::move(w)) {}
  std::vector<uint64_t> words;
  size_t used = 0;
  bool pending = false;
  uint32_t spare = 0;
  uint64_t next64() { return words.at(used++); }
  uint32_t next32() {
    if (pending) {
      pending = false;
      return spare;
    }
    const uint64_t w = next64();
    pending = true;
    spare = static_cast<uint32_t>(w >> 32);
    return static_cast<uint32_t>(w);
  }
  double random() { return static_cast<double>(next64() >> 11) * (1.0 / 9007199254740992.0); }
};

static uint64_t halves(uint32_t high, uint32_t low) { return (static_cast<uint64_t>(high) << 32) | low; }

// A word whose U() is u (a multiple of 2^-53 in [0, 1)).
static uint64_t word_of(double u) { return static_cast<uint64_t>(std::ldexp(u, 53)) << 11; }

static bool same_record(const Pcg64State& a, const Pcg64State& b) {
  return a.state_hi == b.state_hi && a.state_lo == b.state_lo && a.has_spare32 == b.has_spare32 &&
         a.spare32 == b.spare32;
}

// L(r) is the integers' Lemire draw on both widths and a half-word as it is
// at r = 2^32 - 1; J(r) is the permutation's interval draw. Each from a
// record with and without a pending half-word, the record left alike.
static void bounded_draws_match_the_routines() {
  const uint64_t ranges[] = {1, 2, 5, 6, 1000, 0x80000000u, 0xC0000001u, 0xFFFFFFFEu, 0xFFFFFFFFu,
                             0x100000000u, 0x100000001u, (uint64_t{1} << 53) - 1, 0xC000000000000001u};
  for (int spare = 0; spare < 2; ++spare) {
    for (uint64_t r : ranges) {
      Pcg64State a{}, b{};
      pcg64_seed_u32(&a, 7);
      if (spare) pcg64_next32(&a);
      b = a;
      vemo::pcg64_ref e(&a);
      bool same = true;
      for (int i = 0; i < 200; ++i) {
        uint64_t want;
        if (r < 0xFFFFFFFFu) {
          Pcg64Lemire lemire{0, static_cast<uint32_t>(r + 1), 0, 0};
          int32_t v;
          pcg64_fill_lemire(&b, &v, 1, &lemire);
          want = static_cast<uint32_t>(v);
        } else if (r == 0xFFFFFFFFu) {
          want = pcg64_next32(&b);
        } else {
          want = pcg64_lemire64(&b, r + 1);
        }
        same = same && vemo::bounded_lemire(e, r) == want;
      }
      CHECK(same && same_record(a, b), "L(r) draws as the integers do");

      b = a;
      same = true;
      for (int i = 0; i < 200; ++i) same = same && vemo::bounded_masked(e, r) == pcg64_interval(&b, r);
      CHECK(same && same_record(a, b), "J(r) draws as the permutation does");
    }
  }
  // r = 0 draws nothing by either.
  Scripted s;
  CHECK(vemo::bounded_lemire(s, 0) == 0 && vemo::bounded_masked(s, 0) == 0 && s.used == 0,
        "r = 0 draws nothing");
}

// Worked by hand. L(5): e = 6, (2^32 - 6) mod 6 = 4. A half-word of
// 0x2AAAAAAB leaves a low half of 2 (6 * 0x2AAAAAAB = 2^32 + 2) and is drawn
// again; 0x55555556 leaves 4 (2 * 2^32 + 4), below e but not below 4: the
// value is 2. J(5) masks with 7: 6 and 7 are drawn again, 3 is kept.
static void bounded_draws_by_hand() {
  Scripted s({halves(0x55555556u, 0x2AAAAAABu)});
  CHECK(vemo::bounded_lemire(s, 5) == 2 && s.used == 1 && !s.pending, "L(5) redraws below the threshold only");
  s = Scripted({halves(7, 0xFFFFFFFEu)});  // 6 * 0xFFFFFFFE = 5 * 2^32 + 4294967284
  CHECK(vemo::bounded_lemire(s, 5) == 5 && s.pending && s.spare == 7, "L(5) of 0xFFFFFFFE is 5");
  s = Scripted({halves(0xFFFFFFF7u, 0xFFFFFFFEu), halves(9, 3)});
  CHECK(vemo::bounded_masked(s, 5) == 3 && s.used == 2 && s.pending && s.spare == 9, "J(5) rejects 6 and 7");
  // 64-bit: L(2^32) of the word 2^63 is (2^63 (2^32 + 1)) >> 64 = 2^31; a
  // pending half-word stays.
  s = Scripted({uint64_t{1} << 63});
  s.pending = true;
  s.spare = 77;
  CHECK(vemo::bounded_lemire(s, 0x100000000u) == 0x80000000u && s.pending && s.spare == 77,
        "L(2^32) on words leaves the half-word");
}

// The tail shuffle keeps the rest of the sequence in an array or as the
// entries that moved: both give the same sample from the same draws.
static void tail_shuffle_dense_and_sparse_agree() {
  const uint64_t cases[][2] = {{1, 1}, {2, 1}, {2, 2}, {10, 10}, {10, 3}, {300, 200}, {5000, 4999}};
  for (const auto& c : cases) {
    const uint64_t n = c[0], k = c[1];
    vemo::pcg64 e1(3), e2(3);
    std::vector<uint32_t> a(n);
    for (uint64_t i = 0; i < n; ++i) a[i] = static_cast<uint32_t>(i);
    vemo::DenseItems<uint32_t> dense(a.data());
    std::vector<double> out1(k), out2(k);
    vemo::sample_tail_shuffle(e1, n, k, dense, out1.data());
    const uint64_t cap = vemo::SparseItems::capacity_for(k);
    std::vector<uint64_t> keys(cap, 0), values(cap);
    vemo::SparseItems sparse(keys.data(), values.data(), cap);
    vemo::sample_tail_shuffle(e2, n, k, sparse, out2.data());
    CHECK(out1 == out2 && same_record(e1.state(), e2.state()), "tail shuffle: dense and sparse agree");
    // A sample of distinct indices below n.
    std::vector<char> hit(n, 0);
    bool distinct = true;
    for (double v : out1) distinct = distinct && v < n && !hit[static_cast<size_t>(v)]++;
    CHECK(distinct, "tail shuffle: distinct indices");
    // k = n is the whole Fisher-Yates pass.
    if (k == n) {
      vemo::pcg64 e3(3);
      std::vector<double> full(n);
      for (uint64_t i = 0; i < n; ++i) full[i] = static_cast<double>(i);
      vemo::shuffle_lemire(e3, full.data(), n);
      CHECK(full == out1 && same_record(e1.state(), e3.state()), "tail shuffle of all is the pass");
    }
  }
}

// Floyd's method: a v already taken gives j instead. Scripted: n = 5, k = 3;
// j = 2, 3, 4 draw L(2), L(3), L(4) from the half-words 0x60000000,
// 0x60000000, 0x40000000, each giving 1 (0x60000000 * 3 = 2^32 + 2^29,
// 0x60000000 * 4 = 2^32 + 2^31, 0x40000000 * 5 = 2^32 + 2^30).
static void floyd_takes_j_for_a_repeat() {
  Scripted s({halves(0x60000000u, 0x60000000u), halves(0, 0x40000000u)});
  std::vector<uint64_t> slots(vemo::IndexSet<>::capacity_for(3), 0);
  vemo::IndexSet<> seen(slots.data(), slots.size());
  double out[3];
  vemo::sample_floyd(s, 5, 3, seen, out);
  CHECK(out[0] == 1 && out[1] == 3 && out[2] == 4 && s.used == 2 && s.pending, "Floyd: repeats give j");
  // k = n: j = 0 draws nothing and gives 0.
  Scripted t;
  std::vector<uint64_t> slots1(16, 0);
  vemo::IndexSet<> one(slots1.data(), 16);
  double only[1];
  vemo::sample_floyd(t, 1, 1, one, only);
  CHECK(only[0] == 0 && t.used == 0, "Floyd over one draws nothing");
}

// The guide finds, for every u, the number of q[i] <= u: checked against a
// plain count over weights with zeros at the ends and inside, for u at the
// q themselves, next to them and at bucket edges.
static void weighted_guide_counts_exactly() {
  vemo::pcg64 gen(11);
  for (int round = 0; round < 40; ++round) {
    const int64_t n = 1 + static_cast<int64_t>(gen.bounded(round < 20 ? 12 : 3000));
    std::vector<double> p(n);
    for (int64_t i = 0; i < n; ++i) p[i] = gen.bounded(3) == 0 ? 0.0 : gen.random();
    if (n > 2) p[0] = p[n - 1] = 0.0;
    p[n > 2 ? 1 + gen.bounded(n - 3) : 0] = 0.5;  // a positive sum
    std::vector<double> q(n);
    vemo::weighted_cumulative(p.data(), n, q.data());
    for (int bits : {0, 1, 3, 12}) {
      std::vector<int64_t> first((size_t{1} << bits) + 1);
      const vemo::WeightedIndex w = vemo::weighted_index_guide(q.data(), n, bits, first.data());
      std::vector<double> us = {0.0, 0.5, 0.25, std::nextafter(1.0, 0.0)};
      for (int64_t i = 0; i < n; ++i) {
        if (q[i] < 1.0) {
          us.push_back(q[i]);
          if (q[i] > 0) us.push_back(std::nextafter(q[i], 0.0));
          us.push_back(std::nextafter(q[i], 1.0));
        }
      }
      bool exact = true;
      for (double u : us) {
        int64_t count = 0;
        for (int64_t i = 0; i < n; ++i) count += q[i] <= u;
        const int64_t got = vemo::weighted_index(w, u);
        exact = exact && got == count && p[got] > 0.0;
      }
      CHECK(exact, "weighted guide: the count of q <= u, never a zero weight");
    }
  }
}

// q[i] = c[i] / T <= u and c[i] <= u * T part, rarely, when T is not 1:
// here T = 0.99999998617300523 (within 2^-26 of 1), q[0] is just above u
// and c[0] is not above u * T. The index follows the quotients.
static void weighted_quotients_not_products() {
  const double p[] = {0.69070304018857021, 0.30929694598443502};
  const double u = 6221299994855709.0 / 9007199254740992.0;
  double q[2];
  vemo::weighted_cumulative(p, 2, q);
  const double total = p[0] + p[1];
  CHECK(q[0] == p[0] / total && q[1] == 1.0, "q = c / T, each rounded");
  CHECK(!(q[0] <= u) && p[0] <= u * total, "the two readings part at u");
  int64_t first[2];
  const vemo::WeightedIndex w = vemo::weighted_index_guide(q, 2, 0, first);
  Scripted s({0xb0d1ea41e048e800u});
  int out[1];
  vemo::sample_weighted_replace(s, w, out, 1);
  CHECK(vemo::weighted_index(w, u) == 0 && out[0] == 0 && s.used == 1, "weighted index follows q = c / T");
}

// Without replacement: a second round when the first repeats an index, the
// weights of those found set to 0 before the sums are formed again.
static void weighted_rounds() {
  // Weights 0.5, 0.25, 0.25; k = 2. Round 1 draws u = 0.1, 0.2: both index
  // 0, kept once. Round 2 draws one u = 0.75 over (0, 0.25, 0.25) / 0.5:
  // q = 0, 0.5, 1, so index 2.
  Scripted s({word_of(0.1), word_of(0.2), word_of(0.75)});
  double w[] = {0.5, 0.25, 0.25}, c[3], u[2];
  int out[2];
  vemo::sample_weighted_without(s, w, 3, c, u, 2, out);
  CHECK(out[0] == 0 && out[1] == 2 && s.used == 3, "weighted rounds: a repeat takes a second round");
  // Against a plain version of the rounds, many times over.
  vemo::pcg64 gen(5);
  bool same = true;
  for (int round = 0; round < 200; ++round) {
    const int64_t n = 1 + static_cast<int64_t>(gen.bounded(30));
    std::vector<double> p(n);
    int64_t positive = 0;
    for (int64_t i = 0; i < n; ++i) {
      p[i] = gen.bounded(4) == 0 ? 0.0 : std::ldexp(gen.random(), -static_cast<int>(gen.bounded(8)));
      positive += p[i] > 0;
    }
    if (positive == 0) continue;
    const int64_t k = static_cast<int64_t>(gen.bounded(static_cast<uint64_t>(positive)));
    vemo::pcg64 a(round), b(round);
    std::vector<double> wa(p), ca(n), ua(k + 1);
    std::vector<int64_t> got(k + 1);
    vemo::sample_weighted_without(a, wa.data(), n, ca.data(), ua.data(), k, got.data());
    // Plain: the whole q formed afresh each round, a linear count.
    std::vector<double> wb(p);
    std::vector<int64_t> want;
    while (static_cast<int64_t>(want.size()) < k) {
      const int64_t r = k - static_cast<int64_t>(want.size());
      std::vector<double> us(r);
      for (auto& x : us) x = b.random();
      for (int64_t i : want) wb[i] = 0.0;
      std::vector<double> q(n);
      vemo::weighted_cumulative(wb.data(), n, q.data());
      std::vector<int64_t> round_found;
      for (double x : us) {
        int64_t idx = 0;
        for (int64_t i = 0; i < n; ++i) idx += q[i] <= x;
        bool repeat = false;
        for (int64_t f : round_found) repeat = repeat || f == idx;
        if (!repeat) round_found.push_back(idx);
      }
      want.insert(want.end(), round_found.begin(), round_found.end());
    }
    got.resize(k);
    same = same && got == want && same_record(a.state(), b.state());
  }
  CHECK(same, "weighted rounds: as the plain rule, state included");
}

// Bytes: least significant first, max(1, ceil(n / 4)) half-words.
static void bytes_order() {
  for (size_t n = 0; n <= 9; ++n) {
    Scripted s({0x0C0B0A0908070605u, 0x100F0E0Du});
    s.pending = true;
    s.spare = 0x04030201u;
    unsigned char out[9];
    vemo::random_bytes(s, out, n);
    bool ok = true;
    for (size_t i = 0; i < n; ++i) ok = ok && out[i] == i + 1;
    const size_t halfwords = n == 0 ? 1 : (n + 3) / 4;
    ok = ok && s.used == halfwords / 2 && s.pending == (halfwords % 2 == 0);
    CHECK(ok, "bytes: order and half-words taken");
  }
}

// Zipf from chosen words: the a of the worked fault, whose first word makes
// X exactly 2^63, returned as the double; X beyond 2^63 (U() = 1 - 2^-53,
// so 1 - U is 2^-53) starts over; a - 1 >= 1024 gives 1 after two words.
static void zipf_edges() {
  {
    Scripted s({0x7fffffff9592c000u, word_of(0.0)});
    const double a = 1.0158730158685827;
    CHECK(std::floor(std::pow(1.0 - std::ldexp(static_cast<double>(s.words[0] >> 11), -53), -1.0 / (a - 1.0))) ==
              9223372036854775808.0,
          "zipf: the worked word makes X = 2^63");
    CHECK(vemo::dist_zipf(s, a) == 9223372036854775808.0 && s.used == 2, "zipf: X = 2^63 is returned");
  }
  {
    Scripted s({word_of(std::nextafter(1.0, 0.0)), word_of(0.0), word_of(0.0), word_of(0.0)});
    CHECK(vemo::dist_zipf(s, 1.5) == 1.0 && s.used == 4, "zipf: X beyond 2^63 is tried again");
  }
  for (double a : {55.0, 1000.0}) {
    Scripted s({word_of(0.3), word_of(0.99), word_of(0.9)});
    CHECK(vemo::dist_zipf(s, a) == 1.0 && s.used == 2, "zipf: X is 1 for large a");
  }
  for (double a : {1025.0, 1e300}) {
    Scripted s({word_of(0.9), word_of(0.9), word_of(0.9)});
    CHECK(vemo::dist_zipf(s, a) == 1.0 && s.used == 2, "zipf: a - 1 >= 1024 is 1 after two words");
  }
  {
    // Rejected: U = 1 - 0.5, X = floor(0.5^-1) = 2 at a = 2, T = 1.5, b = 2:
    // V * 2 * 0.5 / 1 <= 0.75 fails for V = 0.875, passes for 0.5.
    Scripted s({word_of(0.5), word_of(0.875), word_of(0.5), word_of(0.5)});
    CHECK(vemo::dist_zipf(s, 2.0) == 2.0 && s.used == 4, "zipf: a rejected try");
  }
}

// Both multivariate methods against the sequence of draws they are defined
// by, halves and zero colours included; the engine method is marginals.
static void mvhypergeometric_methods() {
  const std::vector<std::vector<int64_t>> colours = {{5, 3, 2}, {0, 30, 30}, {4}, {10, 0, 7, 1}, {0, 0, 3}};
  for (const auto& c : colours) {
    int64_t total = 0;
    for (int64_t x : c) total += x;
    const int64_t d = static_cast<int64_t>(c.size());
    for (int64_t size : {int64_t{0}, int64_t{1}, total / 2, total / 2 + 1, total - 1, total}) {
      if (size < 0 || size > total) continue;
      vemo::pcg64 a(9), b(9);
      std::vector<int64_t> got(d), want(d, 0);
      a.mvhypergeometric(c.data(), d, size, got.data());
      const bool half = size > total / 2;
      int64_t left = half ? total - size : size, rest = total;
      for (int64_t j = 0; j + 1 < d && left > 0; ++j) {
        rest -= c[j];
        want[j] = vemo::dist_hypergeometric(b, c[j], rest, left);
        left -= want[j];
      }
      if (left > 0) want[d - 1] = left;
      int64_t sum = 0;
      for (int64_t j = 0; j < d; ++j) {
        if (half) want[j] = c[j] - want[j];
        sum += got[j];
      }
      CHECK(got == want && sum == size && same_record(a.state(), b.state()), "marginals: HG by colour");

      // Count: two rows from one urn, the second starting where the first left it.
      vemo::pcg64 e(9), f(9);
      std::vector<int32_t> urn(total);
      vemo::mvhypergeometric_urn(c.data(), d, urn.data());
      std::vector<int32_t> plain(urn);
      bool same = true;
      for (int row = 0; row < 2; ++row) {
        std::vector<int64_t> counts(d), expect(d, 0);
        vemo::dist_mvhypergeometric_count(e, urn.data(), c.data(), d, total, size, counts.data());
        const int64_t taken = half ? total - size : size;
        for (int64_t t = 0; t < taken; ++t) {
          const uint64_t r = static_cast<uint64_t>(total - t - 1);
          const int64_t v = t + static_cast<int64_t>(r > 0 ? pcg64_interval(&f.state(), r) : 0);
          std::swap(plain[t], plain[v]);
        }
        for (int64_t t = 0; t < taken; ++t) ++expect[plain[t]];
        for (int64_t j = 0; j < d; ++j) {
          if (half) expect[j] = c[j] - expect[j];
        }
        same = same && counts == expect;
      }
      CHECK(same && same_record(e.state(), f.state()), "count: a pass over the urn per row");
    }
  }
}

// The routines' host: scratch memory it keeps until it goes, slices run
// straight through.
struct PlainHost {
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  template <class T>
  T* alloc(uint64_t count) {
    blocks.emplace_back(new unsigned char[(count > 0 ? count : 1) * sizeof(T)]);
    // Not zeroed, as R's scratch memory is not: fill with junk.
    std::memset(blocks.back().get(), 0xA5, (count > 0 ? count : 1) * sizeof(T));
    return reinterpret_cast<T*>(blocks.back().get());
  }
  template <class Step>
  void slices(uint64_t count, uint64_t chunk, Step step) {
    for (uint64_t from = 0; from < count; from += chunk) step(from, count - from > chunk ? from + chunk : count);
  }
};

// A set by std::set, as plain as a set gets.
struct PlainSet {
  std::set<uint64_t> values;
  bool insert(uint64_t v) { return values.insert(v).second; }
};

// The routines' sampling without replacement, whichever structure each size
// takes (bit set or hashed set for Floyd; array, table or the result itself
// for the tail shuffle), against the public rules over plain structures.
static void routine_samples_match_the_rules() {
  struct Case {
    uint64_t n, k;
    bool shuffle;
  };
  const Case cases[] = {
      {10, 10, true}, {10, 7, false}, {100000, 1000, true}, {1000000, 1000, true},  // bit set, hashed
      {uint64_t{1} << 40, 300, true}, {10001, 201, true}, {10001, 10001, false},     // 64-bit keys; tail
      {10000, 9000, true},                                                             // repeats, batches
      {4000000000, 5000, false}, {1500000000, 3000, false}, {2147484648, 3000, true},  // thresholds followed
      {(uint64_t{1} << 24) + (uint64_t{1} << 20), 356516, true},                     // tail by a table
      {20000000, 2600000, false},                                                      // array by the size
  };
  for (const Case& c : cases) {
    Pcg64State a{}, b{};
    pcg64_seed_u32(&a, 17);
    pcg64_next32(&a);  // a pending half-word
    b = a;
    PlainHost host;
    std::vector<double> got(c.k), want(c.k);
    pcg64_sample::without(&a, c.n, c.k, c.shuffle, got.data(), host);
    vemo::pcg64_ref e(&b);
    if (vemo::sample_by_tail_shuffle(c.n, c.k, c.shuffle)) {
      std::vector<uint32_t> items(c.n);
      for (uint64_t i = 0; i < c.n; ++i) items[i] = static_cast<uint32_t>(i);
      vemo::DenseItems<uint32_t> dense(items.data());
      vemo::sample_tail_shuffle(e, c.n, c.k, dense, want.data());
    } else {
      PlainSet seen;
      vemo::sample_floyd(e, c.n, c.k, seen, want.data());
      if (c.shuffle) vemo::shuffle_lemire(e, want.data(), c.k);
    }
    for (double& v : want) v += 1;
    CHECK(got == want && same_record(a, b), "sampling without replacement: the routine as the rules");
  }
  const bool chosen = !pcg64_sample::tail_is_dense((uint64_t{1} << 24) + (uint64_t{1} << 20), 356516) &&
                      pcg64_sample::tail_is_dense(20000000, 2600000);
  CHECK(chosen, "the cases reach the tail's table and its array");
}

// The routines' weighted draws with replacement: the guide's buckets as the
// draws need, each index the count of quotients at most u.
static void routine_weighted_matches_the_rule() {
  for (int64_t n : {1, 2, 7, 1000}) {
    for (uint64_t count : {uint64_t{1}, uint64_t{5}, uint64_t{3000}}) {
      std::vector<double> p(n);
      for (int64_t i = 0; i < n; ++i) p[i] = i % 3 == 1 ? 0.0 : 1.0 / static_cast<double>(i + 1);
      if (n > 1) p[0] = 0.0;
      Pcg64State a{}, b{};
      pcg64_seed_u32(&a, 23);
      b = a;
      PlainHost host;
      const vemo::WeightedIndex w = pcg64_sample::weighted_guide(p.data(), n, count, host);
      std::vector<int> got(count), want(count);
      pcg64_sample::weighted_fill(&a, w, got.data(), count);
      std::vector<double> q(n);
      vemo::weighted_cumulative(p.data(), n, q.data());
      vemo::pcg64_ref e(&b);
      for (auto& v : want) {
        const double u = e.random();
        v = 1;
        for (int64_t i = 0; i < n; ++i) v += q[i] <= u;
      }
      CHECK(got == want && same_record(a, b), "weighted with replacement: the routine as the rule");
    }
  }
}

int main() {
  bounded_draws_match_the_routines();
  bounded_draws_by_hand();
  tail_shuffle_dense_and_sparse_agree();
  floyd_takes_j_for_a_repeat();
  weighted_guide_counts_exactly();
  weighted_quotients_not_products();
  weighted_rounds();
  bytes_order();
  zipf_edges();
  mvhypergeometric_methods();
  routine_samples_match_the_rules();
  routine_weighted_matches_the_rule();
  return check_report();
}
