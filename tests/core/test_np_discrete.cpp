// The legacy MT19937 discrete family: known answers worked from the rules by
// a plain-R reference fed the same generator's outputs, and the cases a
// stream rarely reaches, from a scripted engine of chosen 32-bit outputs.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "check.h"
#include "mt/mt_np_sample.h"
#include <vemo/vemo.h>

// Hands out the outputs it is given, in order; U() is made of two of them as
// the MT19937 engine makes it.
struct Words {
  std::vector<uint32_t> w;
  size_t used = 0;
  uint32_t operator()() { return w.at(used++); }
  double random() {
    const uint64_t a = (*this)() >> 5;
    const uint64_t b = (*this)() >> 6;
    return static_cast<double>((a << 26) | b) / 9007199254740992.0;
  }
};

// The two outputs whose U() is u (a multiple of 2^-53 in [0, 1)).
static Words doubles(std::initializer_list<double> us) {
  Words s;
  for (double u : us) {
    const uint64_t k = static_cast<uint64_t>(u * 9007199254740992.0);
    s.w.push_back(static_cast<uint32_t>(k >> 26) << 5);
    s.w.push_back(static_cast<uint32_t>(k & 0x3FFFFFFu) << 6);
  }
  return s;
}

static vemo::mt19937 seeded(uint32_t seed) {
  vemo::mt19937 g;
  g.seed_uint32(seed);
  return g;
}

static const double TOP = 1.0 - 1.0 / 9007199254740992.0;  // the largest U()

int main() {
  // Masked draws: a candidate above m is drawn again; beyond 32 bits the
  // first output is the high half of the word.
  {
    Words s{{0x0000000Bu, 0xFFFFFFF3u, 0x00000005u}};
    CHECK(vemo::np_interval(s, 9) == 3 && s.used == 2, "32-bit masked draw redraws above m");
    Words w{{0x00000001u, 0x00000002u}};
    CHECK(vemo::np_interval(w, 0x1FFFFFFFFull) == 0x100000002ull && w.used == 2,
          "64-bit masked draw: high half first");
    Words none{{}};
    CHECK(vemo::np_interval(none, 0) == 0 && none.used == 0, "m = 0 draws nothing");
  }

  // Known answers of seeded streams, with the outputs each call takes.
  {
    vemo::mt19937 g = seeded(1);
    int64_t a[10];
    g.np_permutation(a, 10);
    const int64_t want[10] = {2, 9, 6, 4, 0, 3, 1, 7, 8, 5};
    bool same = true;
    for (int i = 0; i < 10; ++i) same = same && a[i] == want[i];
    CHECK(same && g.state().index == 13, "permutation of 10");
    int32_t one = 7;
    g.np_permutation(&one, 1);
    CHECK(one == 0 && g.state().index == 13, "permutation of 1 draws nothing");
  }
  {
    vemo::mt19937 g = seeded(2);
    const uint64_t first = g.np_sample_index(uint64_t{1} << 40);
    CHECK(first == 722349427215ull, "index beyond 2^32");
    vemo::mt19937 h = seeded(3);
    const double p[5] = {0.0, 0.2, 0.3, 0.5, 0.0};
    double F[5];
    vemo::np_cdf(p, 5, F);
    const int64_t want[8] = {3, 3, 2, 3, 3, 3, 1, 2};
    bool same = F[4] == 1.0;
    for (int i = 0; i < 8; ++i) same = same && h.np_sample_weighted_index(F, 5) == want[i];
    CHECK(same && h.state().index == 16, "weighted with replacement, zeros at both ends");
  }
  {
    vemo::mt19937 g = seeded(4);
    const double p[4] = {0.1, 0.6, 0.05, 0.25};
    int64_t out[3];
    double work[11];
    g.np_sample_weighted(p, 4, 3, out, work);
    CHECK(out[0] == 3 && out[1] == 1 && out[2] == 2 && g.state().index == 8,
          "weighted without replacement");
  }
  {
    vemo::mt19937 g = seeded(5);
    const double p[4] = {0.5, 0.01, 0.9, 0.2};
    const double want[8] = {1, 204, 1, 12, 1, 95, 1, 4};
    bool same = true;
    for (int i = 0; i < 8; ++i) same = same && g.np_geometric(p[i % 4]) == want[i];
    CHECK(same && g.state().index == 16, "geometric by search and by inversion");
  }
  {
    // Gamma shapes below 1, 1 and above (normals from the cache), and p = 1,
    // where the gamma is drawn and the Poisson of mean 0 draws nothing.
    vemo::mt19937 g = seeded(11);
    const double r[4] = {0.4, 1.0, 4.5, 30.0}, p[4] = {0.3, 1.0, 0.6, 0.05};
    const int64_t want[8] = {0, 0, 4, 354, 0, 0, 0, 697};
    bool same = true;
    for (int i = 0; i < 8; ++i) same = same && g.np_negative_binomial(r[i % 4], p[i % 4]) == want[i];
    CHECK(same && g.state().index == 56 && g.state().has_cached_normal == 0, "negative binomial");
    vemo::mt19937 h = seeded(12);
    h.randn();
    same = true;
    for (int i = 0; i < 3; ++i) same = same && h.np_negative_binomial(2.5, 0.4) == i + 1;
    CHECK(same && h.state().index == 40 && h.state().has_cached_normal == 0,
          "negative binomial takes the normal randn() left");
  }
  {
    vemo::mt19937 g = seeded(6);
    const int64_t cases[6][3] = {{5, 7, 4},    {9, 3, 10},    {0, 5, 3},
                                 {50, 50, 20}, {200, 30, 150}, {1000, 2000, 11}};
    const int64_t want[18] = {2, 8, 0, 10, 132, 4, 1, 7, 0, 7, 135, 3, 2, 8, 0, 13, 129, 5};
    bool same = true;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 6; ++c) {
        same = same && g.np_hypergeometric(cases[c][0], cases[c][1], cases[c][2]) == want[6 * r + c];
      }
    }
    CHECK(same && g.state().index == 138, "hypergeometric, HYP and HRUA");
  }
  {
    vemo::mt19937 g = seeded(7);
    const double p[3] = {0.5, 0.99, 0.9999999};
    const double want[9] = {3, 23, 131, 1, 8, 39408, 1, 1, 2897851};
    bool same = true;
    for (int i = 0; i < 9; ++i) same = same && g.np_logseries(p[i % 3]) == want[i];
    CHECK(same && g.state().index == 32, "logarithmic series");
  }
  {
    vemo::mt19937 g = seeded(8);
    const double a[4] = {1.5, 1.01, 4.0, 2000.0};
    const double want[8] = {58, 319951081816.0, 1, 1, 4, 657087258123257.0, 1, 1};
    bool same = true;
    for (int i = 0; i < 8; ++i) same = same && g.np_zipf(a[i % 4]) == want[i];
    CHECK(same && g.state().index == 40, "Zipf, and a >= 1025 draws nothing");
  }
  {
    vemo::mt19937 g = seeded(9);
    const double p[3] = {0.2, 0.3, 0.5};
    const int64_t want[9] = {11, 34, 55, 17, 26, 57, 15, 37, 48};
    bool same = true;
    for (int r = 0; r < 3; ++r) {
      int64_t out[3];
      g.np_multinomial(100, p, 3, out);
      for (int j = 0; j < 3; ++j) same = same && out[j] == want[3 * r + j];
    }
    CHECK(same && g.state().index == 22, "multinomial");
  }
  {
    vemo::mt19937 g = seeded(10);
    uint8_t b[9];
    g.np_bytes(b, 0);
    CHECK(g.state().index == 1, "no bytes still draw an output");
    g.np_bytes(b, 1);
    CHECK(b[0] == 0x7D && g.state().index == 2, "one byte is an output's lowest");
    g.np_bytes(b, 2);
    g.np_bytes(b, 3);
    g.np_bytes(b, 4);
    g.np_bytes(b, 5);
    CHECK(b[0] == 0x71 && b[4] == 0x7B && g.state().index == 7, "five bytes take two outputs");
  }

  // The mended faults, and branches a stream seldom reaches.
  {
    // The search's running sum stalls below 1 for this p: the largest U()
    // stops the draw at trial 91 instead of looping for ever.
    Words s = doubles({TOP});
    CHECK(vemo::np_geometric(s, 0.33363333333333334) == 91.0 && s.used == 2,
          "geometric search stops where the sum stalls");
    Words zero = doubles({0.0});
    CHECK(vemo::np_geometric(zero, 0.01) == 1.0, "geometric inversion: U() = 0 is trial 1");
  }
  {
    // One good and one bad item, both drawn: after a bad one, the last draw
    // must take the good one, though floor(U() + 1) is 2 for the largest U().
    Words s = doubles({0.25, TOP});
    CHECK(vemo::np_hypergeometric(s, 1, 1, 2) == 1 && s.used == 4,
          "HYP takes one item at a time");
    Words none{{}};
    CHECK(vemo::np_hypergeometric(none, 0, 8, 5) == 0 && none.used == 0 &&
              vemo::np_hypergeometric(none, 8, 0, 5) == 5 && vemo::np_hypergeometric(none, 3, 4, 0) == 0,
          "HYP with no item of one kind draws nothing");
  }
  {
    // HRUA: X = 0 with Y = 0.5 makes W NaN, rejected like a point outside.
    Words plain = doubles({0.3, 0.52, 0.7, 0.41, 0.9, 0.45, 0.2, 0.6});
    Words with_nan = doubles({0.0, 0.5, 0.3, 0.52, 0.7, 0.41, 0.9, 0.45, 0.2, 0.6});
    const int64_t a = vemo::np_hypergeometric(plain, 50, 50, 20);
    const int64_t b = vemo::np_hypergeometric(with_nan, 50, 50, 20);
    CHECK(a == b && with_nan.used == plain.used + 4, "HRUA rejects a NaN W");
  }
  {
    // Logseries: V = 0 below q^2 starts over with a fresh V (then q = 0.68
    // for U = 0.5, and V = 0.6 between q^2 and q gives 2).
    Words s = doubles({0.0, 0.5, 0.6, 0.5});
    CHECK(vemo::np_logseries(s, 0.9) == 2.0 && s.used == 8, "logseries V = 0 starts over");
  }
  {
    // Zipf: this candidate is exactly 2^63, within the law's range.
    Words s = doubles({1.0 - 0.6461748069285068, 0.0});
    CHECK(vemo::np_zipf(s, 1.010000057) == 9223372036854775808.0 && s.used == 4,
          "Zipf keeps a candidate of 2^63");
    Words none{{}};
    CHECK(vemo::np_zipf(none, 1025.0) == 1.0 && none.used == 0, "Zipf from a = 1025 draws nothing");
  }
  // The routines' bulk paths draw as the one-at-a-time draws do, with the
  // record left alike: permutations across stretches of one mask and batch
  // ends, indices with replacement on both sides of 2^32, HRUA's kept sums.
  {
    vemo::mt19937 bulk = seeded(20), single = seeded(20);
    bool same = true;
    for (int n : {2, 3, 5, 513, 1025, 3000}) {
      std::vector<int32_t> a(n), b(n);
      for (int i = 0; i < n; ++i) a[i] = i;
      mt_np_permute_run(&bulk.state(), a.data(), n, 0, 700 < n - 1 ? 700 : n - 1);
      if (n - 1 > 700) mt_np_permute_run(&bulk.state(), a.data(), n, 700, n - 1);
      single.np_permutation(b.data(), n);
      same = same && a == b && bulk.state().index == single.state().index;
    }
    CHECK(same, "bulk permutation steps");
    same = true;
    for (uint64_t m : {0ull, 1ull, 6ull, 0xFFFFFFFFull, 0x100000000ull, 0x1FFFFFFFFFFFFFull}) {
      std::vector<double> out(700);
      mt_np_fill_indices(&bulk.state(), m, out.data(), 700);
      for (double v : out) same = same && v == static_cast<double>(single.np_interval(m) + 1);
      same = same && bulk.state().index == single.state().index;
    }
    CHECK(same, "bulk indices with replacement");
    const vemo::NpHrua s = vemo::np_hrua_setup(60, 40, 70);
    std::vector<double> sums(8);
    const MtNpHruaSums table{sums.data(), 8};  // smaller than d11: some sums are not kept
    mt_np_hrua_sums_clear(table);
    vemo::mt19937_ref e(&bulk.state());
    same = true;
    for (int i = 0; i < 500; ++i) {
      same = same && mt_np_hrua_kept(e, s, table) == vemo::np_hypergeometric(single, 60, 40, 70);
    }
    CHECK(same && bulk.state().index == single.state().index, "HRUA with kept sums");
    // A table of 16 slots, so that set-ups collide and are made again.
    std::vector<vemo::BinomialInversionSetup> inversions(16);
    std::vector<vemo::BinomialBtpeSetup> btpes(16);
    MtNpBinomialTable kept(inversions.data(), btpes.data(), 16);
    kept.clear();
    vemo::BinomialFreshSetups fresh;
    const double p[5] = {0.1, 0.35, 0.05, 0.3, 0.2};
    same = true;
    for (int i = 0; i < 2000; ++i) {
      int64_t a[5], b[5];
      vemo::np_multinomial(e, 1000 + i % 7, p, 5, a, kept);
      vemo::np_multinomial(single, 1000 + i % 7, p, 5, b, fresh);
      for (int j = 0; j < 5; ++j) same = same && a[j] == b[j];
    }
    CHECK(same && bulk.state().index == single.state().index, "multinomial with a table of set-ups");
  }
  return check_report();
}
