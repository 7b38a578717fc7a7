// PCG64's distributions against a plain reference fed one word at a time:
// the ziggurat tables by their digests (the system's sha256sum), then normal,
// exponential, gamma and Poisson draws, each branch reached on purpose by
// scripted words and over long runs of the real stream.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_words.h"
#include "pcg64/pcg64_ziggurat.h"
#include "simd.h"
#include <vemo/distributions.h>
#include <vemo/pcg64.h>

namespace z = vemo::ziggurat;

// ---------------------------------------------------------------------------
// Table digests, each table packed as 256 little-endian 64-bit values.

static std::string sha256_of(const uint64_t* values) {
  // The array must be writable, since mkstemp replaces the six X's in place; the shell command and
  // the remove below both use the rewritten name.
  char path[] = "/tmp/vemo-zig-XXXXXX";
  const int fd = mkstemp(path);
  // An empty string matches none of the expected digests, so a failure here, or a missing
  // sha256sum further down, turns into failed checks and not a skipped test.
  if (fd < 0) return "";
  FILE* f = fdopen(fd, "wb");
  for (int i = 0; i < 256; ++i) {
    unsigned char bytes[8];
    // Shifting picks the bytes by value, so the packing is little-endian on any host: 0x0102 is
    // written as 02 01 followed by six zero bytes.
    for (int b = 0; b < 8; ++b) bytes[b] = static_cast<unsigned char>(values[i] >> (8 * b));
    std::fwrite(bytes, 1, 8, f);
  }
  // The close must come before the command runs: it flushes the 2048 buffered bytes that sha256sum
  // is to read, and it also closes fd, which fdopen took over.
  std::fclose(f);
  const std::string command = std::string("sha256sum ") + path;
  FILE* p = popen(command.c_str(), "r");
  char hex[65] = {0};
  // The format stops at the blank after the 64 hex digits, leaving out the file name; the 65th
  // char holds the terminator. Any failure clears the string.
  if (p == nullptr || std::fscanf(p, "%64s", hex) != 1) hex[0] = 0;
  if (p != nullptr) pclose(p);
  std::remove(path);
  return hex;
}

static std::string sha256_of(const double* values) {
  uint64_t bits[256];
  // Copies the bit patterns unconverted, so the digest depends on every bit of every double, the
  // sign of a zero included.
  std::memcpy(bits, values, sizeof bits);
  return sha256_of(bits);
}

// The reference draws below read these same tables, so a wrong entry could give the same wrong
// value on both sides of a comparison. The digests check the entries on their own.
static void table_digests() {
  CHECK(sha256_of(z::ki) == "565295797825931547a1036f5b012a247be54abbe077c39fe06c8ed1e9d0a5a9", "ki");
  CHECK(sha256_of(z::wi) == "33c6472209e1d09ea3548f0291e5e1ad67fb4f1d0305e9f1086689584b7bb7fa", "wi");
  CHECK(sha256_of(z::fi) == "acd898d9d87e212f657755ba43b21e40958090a7ff2103c9e79f4ea1b0fe2bc5", "fi");
  CHECK(sha256_of(z::ke) == "785bcf5a662793cf25870d33474a750da43f0e903fa734292e1eeefb38e8efce", "ke");
  CHECK(sha256_of(z::we) == "12751415cc5c2d3a76783f682d265bbfdd63c8775b4d3ded9926d3bb673871a1", "we");
  CHECK(sha256_of(z::fe) == "1f4b2a07fcf8396e73fc378ce2199c83cf46da21f0d6469f43375c29cb2d8635", "fe");
  CHECK(z::nor_r == 0x1.d3bb48209ad33p+1, "nor_r");
  CHECK(z::nor_inv_r == 0x1.183aa6c20e8c1p-2, "nor_inv_r");
  CHECK(z::exp_r == 0x1.ec9d9297ebb83p+2, "exp_r");
}

// ---------------------------------------------------------------------------
// The reference: every operation stored to a volatile double, so each is
// rounded on its own whatever the compiler does, and words taken one by one.

typedef volatile double vd;

struct Words {
  virtual uint64_t word() = 0;
  virtual ~Words() {}
  // The top 53 bits over 2^53, so the result lies in [0, 1) and is at most 1 - 2^-53. The callers
  // rely on this: 1 - u is never 0, and log1p(-u) stays finite.
  double unit() { return static_cast<double>(word() >> 11) / 9007199254740992.0; }
};

// The real stream, one pcg64_next64() at a time.
struct StreamWords : Words {
  // A copy, not a reference: the reference side advances its own record, which can then be
  // compared with the engine's at the end of a run.
  vemo::Pcg64State s;
  explicit StreamWords(const vemo::Pcg64State& from) : s(from) {}
  uint64_t word() override { return vemo::pcg64_next64(&s); }
};

// Which rare branches the reference went through.
struct Hits {
  long normal_tail = 0, normal_wedge = 0, normal_wedge_reject = 0;
  long exp_tail = 0, exp_wedge = 0, exp_wedge_reject = 0;
  long gamma_low = 0, gamma_high = 0, gamma_reject = 0, gamma_squeeze = 0, gamma_log = 0;
  long ptrs_fast = 0, ptrs_slow = 0, ptrs_reject = 0;
};
// Counted by the reference functions only, and summed over calls until stream_runs() resets it.
static Hits hits;

static double ref_normal(Words& w) {
  for (;;) {
    const uint64_t word = w.word();
    // One word supplies everything for the fast path: bits 0-7 the layer, bit 8 the sign, bits
    // 9-60 the position m. The top three bits are unused.
    const int idx = static_cast<int>(word % 256);
    const bool negative = (word / 256) % 2 == 1;
    const uint64_t m = (word / 512) % (uint64_t(1) << 52);
    vd x = static_cast<double>(m) * z::wi[idx];
    // The sign goes on before the acceptance test, so m = 0 with the sign bit set returns -0.0,
    // which same_bits() tells from +0.0.
    if (negative) x = -x;
    if (m < z::ki[idx]) return x;
    // Layer 0 must be handled before the wedge code, which reads fi[idx - 1]. Past its limit lies
    // the unbounded tail beyond nor_r.
    if (idx == 0) {
      ++hits.normal_tail;
      // A rejected pair is replaced by two new uniforms within this inner loop; the first word is
      // kept, because its m still decides the sign.
      for (;;) {
        vd u1 = w.unit();
        vd u2 = w.unit();
        vd l1 = std::log1p(-u1);
        vd xx = -z::nor_inv_r * l1;
        vd yy = -std::log1p(-u2);
        vd two_yy = yy + yy;
        vd sq = xx * xx;
        if (two_yy > sq) {
          vd value = z::nor_r + xx;
          // Bit 8 of m sets the sign here; the x computed above, with its own sign, is dropped.
          return (m / 256) % 2 == 1 ? -value : value;
        }
      }
    }
    ++hits.normal_wedge;
    // The uniform picks a height between fi[idx] (at u = 0) and fi[idx - 1], and x is kept if that
    // height is under exp(-x*x/2). Otherwise the outer loop starts again with a fresh word and a
    // fresh layer.
    vd u = w.unit();
    vd diff = z::fi[idx - 1] - z::fi[idx];
    vd prod = diff * u;
    vd lhs = prod + z::fi[idx];
    vd t1 = -0.5 * x;
    vd t2 = t1 * x;
    vd density = std::exp(t2);
    if (lhs < density) return x;
    ++hits.normal_wedge_reject;
  }
}

static double ref_exponential(Words& w) {
  for (;;) {
    const uint64_t word = w.word();
    // The layout differs from the normal's: bits 0-2 are unused, bits 3-10 give the layer and the
    // upper 53 bits the position; no sign is needed.
    const int idx = static_cast<int>((word / 8) % 256);
    const uint64_t m = word / 2048;
    vd x = static_cast<double>(m) * z::we[idx];
    if (m < z::ke[idx]) return x;
    // Beyond exp_r an exponential looks like a new one shifted by exp_r, so the tail takes exactly
    // one uniform and cannot reject.
    if (idx == 0) {
      ++hits.exp_tail;
      vd u = w.unit();
      vd l = std::log1p(-u);
      vd value = z::exp_r - l;
      return value;
    }
    ++hits.exp_wedge;
    vd u = w.unit();
    vd diff = z::fe[idx - 1] - z::fe[idx];
    vd prod = diff * u;
    vd lhs = prod + z::fe[idx];
    vd density = std::exp(-x);
    if (lhs < density) return x;
    ++hits.exp_wedge_reject;
  }
}

static double ref_gamma(Words& w, double a) {
  // Shape 1 is a plain exponential, and shape 0 (also -0.0, which compares equal) returns 0
  // without taking a word. Both must be settled before the rejection loops.
  if (a == 1.0) return ref_exponential(w);
  if (a == 0.0) return 0.0;
  if (a < 1.0) {
    for (;;) {
      // The uniform comes before the exponential; swapping them would use the same stream for
      // different values.
      vd u = w.unit();
      vd v = ref_exponential(w);
      vd one_minus_a = 1.0 - a;
      vd inv_a = 1.0 / a;
      if (u <= one_minus_a) {
        ++hits.gamma_low;
        // With a = 0.5 and u = 0.3, x is 0.3 squared, 0.09, and it is kept if the exponential v is
        // at least that.
        vd x = std::pow(u, inv_a);
        if (x <= v) return x;
      } else {
        ++hits.gamma_high;
        // Here u > 1 - a, so q / a is below 1 and y is not negative. With a = 0.5 and u = 0.8, q2
        // = 0.4, y = 0.916, base = 0.958 and x = 0.918, kept if v + y reaches it.
        vd q = (1.0 - u);
        vd q2 = q / a;
        vd y = -std::log(q2);
        vd ay = a * y;
        vd base = one_minus_a + ay;
        vd x = std::pow(base, inv_a);
        vd vy = v + y;
        if (x <= vy) return x;
      }
      ++hits.gamma_reject;
    }
  }
  // Shapes above 1 are drawn by Marsaglia and Tsang's method: a cubed, shifted normal, then a
  // uniform to accept it. As a > 1, b exceeds 2/3 and the square root is of a positive number.
  vd b = a - 1.0 / 3.0;
  vd nine_b = 9.0 * b;
  vd root = std::sqrt(nine_b);
  vd c = 1.0 / root;
  for (;;) {
    vd x, v;
    // Only the normal is redrawn while v is not positive, with no uniform spent, since log(v)
    // below needs v > 0. For a = 2.5, c is about 0.226, so any x below about -4.42 is drawn again.
    do {
      x = ref_normal(w);
      vd cx = c * x;
      v = 1.0 + cx;
    } while (!(v > 0.0));
    vd v2 = v * v;
    v = v2 * v;
    vd u = w.unit();
    vd x2 = x * x;
    vd t = 0.0331 * x2;
    vd t2 = t * x2;
    // A cheap bound that settles most draws without a logarithm: at x = 1 any u below 0.9669 is
    // accepted at once. The exact test further down uses the same u and takes no new word.
    vd squeeze = 1.0 - t2;
    if (u < squeeze) {
      ++hits.gamma_squeeze;
      vd value = b * v;
      return value;
    }
    vd h = 0.5 * x;
    vd h2 = h * x;
    vd one_minus_v = 1.0 - v;
    vd lv = std::log(v);
    vd inner = one_minus_v + lv;
    vd binner = b * inner;
    vd rhs = h2 + binner;
    if (std::log(u) < rhs) {
      ++hits.gamma_log;
      vd value = b * v;
      return value;
    }
    ++hits.gamma_reject;
  }
}

static double ref_lg(double x) {
  static const double c[10] = {8.333333333333333e-02, -2.777777777777778e-03,
                               7.936507936507937e-04, -5.952380952380952e-04,
                               8.417508417508418e-04, -1.917526917526918e-03,
                               6.410256410256410e-03, -2.955065359477124e-02,
                               1.796443723688307e-01, -1.39243221690590e+00};
  // Both logs are exactly 0, which the rounded series need not give.
  if (x == 1.0 || x == 2.0) return 0.0;
  int n = 0;
  if (x < 7.0) {
    vd d = 7.0 - x;
    // Moves a small x up to where the series is accurate, into (6, 7]. For x = 2.5, n = 4 and x0 =
    // 6.5; the loop at the end then takes off log 5.5, 4.5, 3.5 and 2.5.
    n = static_cast<int>(std::floor(d));
  }
  vd x0 = x + n;
  vd r = 1.0 / x0;
  vd x2 = r * r;
  // Horner's rule in r * r, from the last coefficient down, with the product and the sum rounded
  // separately.
  vd s = c[9];
  for (int j = 8; j >= 0; --j) {
    s = s * x2;
    s = s + c[j];
  }
  vd t = s / x0;
  vd half_log_2pi = 0.5 * 1.8378770664093453;
  vd t2 = t + half_log_2pi;
  vd xm = x0 - 0.5;
  vd lx = std::log(x0);
  vd t3 = xm * lx;
  vd t4 = t2 + t3;
  vd lg = t4 - x0;
  if (x < 7.0) {
    for (int i = 0; i < n; ++i) {
      vd x0m = x0 - 1.0;
      lg = lg - std::log(x0m);
      x0 = x0m;
    }
  }
  return lg;
}

static int64_t ref_poisson(Words& w, double lambda) {
  if (lambda == 0.0) return 0;
  // Small means multiply uniforms until the product is no longer above exp(-lambda), so a result k
  // costs k + 1 words. For lambda = 0.5 the limit is 0.607: uniforms 0.9, 0.8 and 0.7 give 0.9,
  // 0.72 and 0.504, hence 2.
  if (lambda < 10.0) {
    vd limit = std::exp(-lambda);
    int64_t k = 0;
    vd p = 1.0;
    for (;;) {
      p = p * w.unit();
      if (p > limit) {
        ++k;
      } else {
        return k;
      }
    }
  }
  vd slam = std::sqrt(lambda);
  vd loglam = std::log(lambda);
  // Set-up of the transformed rejection method PTRS. As lambda is at least 10 here, b is at least
  // 8.93 and the divisors b - 3.4 and b - 2.0 are positive.
  vd b0 = 2.53 * slam;
  vd b = 0.931 + b0;
  vd a0 = 0.02483 * b;
  vd a = -0.059 + a0;
  vd invalpha = 1.1239 + 1.1328 / (b - 3.4);
  vd vr = 0.9277 - 3.6224 / (b - 2.0);
  for (;;) {
    vd u = w.unit() - 0.5;
    vd v = w.unit();
    vd us = 0.5 - std::fabs(u);
    vd two_a = 2.0 * a;
    vd q = two_a / us;
    vd q2 = q + b;
    vd q3 = q2 * u;
    vd q4 = q3 + lambda;
    vd q5 = q4 + 0.43;
    // For lambda = 10, a is about 0.163 and b about 8.93; u = 0.2 gives us = 0.3 and q5 = 12.43,
    // so k = 12. The fast test below then accepts it if v is at most 0.405.
    vd k = std::floor(q5);
    if (us >= 0.07 && v <= vr) {
      ++hits.ptrs_fast;
      return static_cast<int64_t>(k);
    }
    // A zero word makes u = -0.5 and us = 0, so k is minus infinity. It fails the fast test and is
    // rejected here, before any cast to an integer.
    if (k < 0.0 || (us < 0.013 && v > us)) {
      ++hits.ptrs_reject;
      continue;
    }
    vd lhs1 = std::log(v) + std::log(invalpha);
    vd us2 = us * us;
    vd d = a / us2;
    vd d2 = d + b;
    vd lhs = lhs1 - std::log(d2);
    vd kl = k * loglam;
    vd rhs1 = -lambda + kl;
    // ref_lg(k + 1) is log k!, so the right side is the log of the Poisson probability of k.
    vd rhs = rhs1 - ref_lg(k + 1.0);
    if (lhs <= rhs) {
      ++hits.ptrs_slow;
      return static_cast<int64_t>(k);
    }
    ++hits.ptrs_reject;
  }
}

// ---------------------------------------------------------------------------
// Scripted words: the engine and the reference read the same list.

struct Script : Words {
  std::vector<uint64_t> list;
  size_t pos = 0;
  // Past the end of the list both sides go on with the same made-up words, and pos keeps counting,
  // so a side that reads too far shows up as a different position.
  uint64_t word() override { return pos < list.size() ? list[pos++] : 0x0123456789ABCDEFu * ++pos; }
};

// An engine over a script, as the templates need one.
struct ScriptEngine {
  // Borrowed, not owned: the script must outlive the engine, and its pos tells the caller how many
  // words were used.
  Script* script;
  uint64_t next64() { return script->word(); }
  double random() { return static_cast<double>(next64() >> 11) * (1.0 / 9007199254740992.0); }
};

// Stricter than ==: it tells -0.0 from 0.0, and two NaNs with the same bits count as equal.
static bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A normal word with the given layer, sign bit and 52-bit position.
static uint64_t normal_word(unsigned idx, unsigned sign, uint64_t m) {
  // Undoes the split in ref_normal(): layer 5, sign 1 and m = 1 give 512 + 256 + 5 = 773. An idx
  // above 255 would spill into the sign bit.
  return (m << 9) | (uint64_t(sign) << 8) | idx;
}
static uint64_t exp_word(unsigned idx, uint64_t m) { return (m << 11) | (uint64_t(idx) << 3); }
// The inverse of Words::unit(), for u in [0, 1): 0.5 becomes 2^63, which reads back as 0.5.
static uint64_t unit_word(double u) { return static_cast<uint64_t>(u * 9007199254740992.0) << 11; }

static void scripted_normal(const std::vector<uint64_t>& words, const char* what) {
  Script a, b;
  a.list = b.list = words;
  ScriptEngine e{&a};
  const double got = vemo::dist_normal(e);
  const double want = ref_normal(b);
  // Equal positions matter as much as equal values: a draw that took one word too many would shift
  // all later ones.
  CHECK(same_bits(got, want) && a.pos == b.pos, what);
}

static void scripted_exponential(const std::vector<uint64_t>& words, const char* what) {
  Script a, b;
  a.list = b.list = words;
  ScriptEngine e{&a};
  const double got = vemo::dist_exponential(e);
  const double want = ref_exponential(b);
  CHECK(same_bits(got, want) && a.pos == b.pos, what);
}

static void scripted_branches() {
  const uint64_t top = (uint64_t(1) << 52) - 1;
  scripted_normal({normal_word(5, 0, 0)}, "normal: +0.0");
  scripted_normal({normal_word(5, 1, 0)}, "normal: -0.0 kept");
  {
    Script s;
    s.list = {normal_word(5, 1, 0)};
    ScriptEngine e{&s};
    // Checked directly as well, so this does not hang on the reference keeping the sign.
    CHECK(std::signbit(vemo::dist_normal(e)), "normal: sign bit set with m = 0");
  }
  scripted_normal({normal_word(200, 1, z::ki[200] - 1)}, "normal: fast path, last accepted");
  // The tail: layer 0 past k_0; the tail's sign is bit 17 of the word.
  scripted_normal({normal_word(0, 0, top), unit_word(0.3), unit_word(0.9)}, "normal: tail +");
  // The mask clears bit 8 of m, which makes this tail positive; with all bits of m set it is
  // negative.
  scripted_normal({normal_word(0, 0, top & ~uint64_t(256)), unit_word(0.3), unit_word(0.9)},
                  "normal: tail, sign from bit 17");
  // The first pair gives xx = 1.89 and 2 * yy = 0.02, which is not above xx squared, so it is
  // refused; the second gives 0.098 and 4.6 and passes.
  scripted_normal({normal_word(0, 1, top), unit_word(0.999), unit_word(0.01), unit_word(0.3),
                   unit_word(0.9)},
                  "normal: tail rejected then accepted");
  // The wedge: u = 0 accepts, u near 1 rejects and a new word is taken.
  scripted_normal({normal_word(1, 0, 12345), unit_word(0.0)}, "normal: layer 1 wedge");
  scripted_normal({normal_word(100, 1, top), 0, }, "normal: wedge accepted");
  // All ones make the largest uniform, which puts the height just under the top of the wedge.
  scripted_normal({normal_word(100, 1, top), ~uint64_t(0), normal_word(7, 0, 99)},
                  "normal: wedge rejected, new word");
  scripted_exponential({exp_word(9, 0) | 7}, "exponential: low bits unused");
  scripted_exponential({exp_word(0, (uint64_t(1) << 53) - 1), unit_word(0.5)},
                       "exponential: tail");
  // With u = 1 - 2^-53 the logarithm is about -36.74, finite, and the draw comes to about 44.43.
  scripted_exponential({exp_word(0, (uint64_t(1) << 53) - 1), ~uint64_t(0)},
                       "exponential: tail from the largest uniform");
  scripted_exponential({exp_word(255, (uint64_t(1) << 53) - 1), 0}, "exponential: wedge accepted");
  scripted_exponential({exp_word(255, (uint64_t(1) << 53) - 1), ~uint64_t(0), exp_word(3, 5)},
                       "exponential: wedge rejected, a whole new draw");
}

// ---------------------------------------------------------------------------
// Long runs of the real stream against the reference, the record compared
// after each batch.

static bool same_state(const vemo::Pcg64State& a, const vemo::Pcg64State& b) {
  return a.state_hi == b.state_hi && a.state_lo == b.state_lo && a.has_spare32 == b.has_spare32 &&
         a.spare32 == b.spare32;
}

template <class Draw, class Ref>
static void stream_run(uint32_t seed, long count, Draw draw, Ref ref, const char* what) {
  vemo::pcg64 engine(seed);
  engine.next32();  // a pending half-word, which none of these draws touch
  // Copied after next32(), so the reference starts at the same word and with the same half-word
  // pending.
  StreamWords words(engine.state());
  long mismatches = 0;
  for (long i = 0; i < count; ++i) {
    // Poisson counts go through double as well; even at the largest mean used, 1e13, they are far
    // below 2^53 and stay exact.
    const double got = static_cast<double>(draw(engine));
    const double want = static_cast<double>(ref(words));
    mismatches += !same_bits(got, want);
  }
  CHECK(mismatches == 0, what);
  CHECK(same_state(engine.state(), words.s) && engine.state().has_spare32 == 1,
        "the record ends after the last word used, the half-word still pending");
}

static void stream_runs() {
  // scripted_branches() has already counted some hits; without the reset they could satisfy the
  // checks below in place of the long runs.
  hits = Hits();
  stream_run(1, 400000, [](vemo::pcg64& e) { return vemo::dist_normal(e); },
             [](Words& w) { return ref_normal(w); }, "normal stream");
  CHECK(hits.normal_tail > 10 && hits.normal_wedge_reject > 10, "normal: tails and rejections seen");
  stream_run(2, 400000, [](vemo::pcg64& e) { return vemo::dist_exponential(e); },
             [](Words& w) { return ref_exponential(w); }, "exponential stream");
  CHECK(hits.exp_tail > 10 && hits.exp_wedge_reject > 10, "exponential: tails and rejections seen");
  stream_run(3, 40000, [](vemo::pcg64& e) { return e.normal(); },
             [](Words& w) { return ref_normal(w); }, "the engine's normal()");
  stream_run(4, 40000, [](vemo::pcg64& e) { return e.exponential(); },
             [](Words& w) { return ref_exponential(w); }, "the engine's exponential()");

  // The shapes sit on both sides of the switches at 0 and 1. At 1e-300, 1 - a rounds to 1 and the
  // power underflows to 0.
  const double shapes[] = {0.0, -0.0, 1e-300, 0.01, 0.5, 0.999, 1.0, 1.0000001, 2.5, 5.0, 1e6};
  for (double a : shapes) {
    stream_run(5, 20000, [a](vemo::pcg64& e) { return e.gamma(a); },
               [a](Words& w) { return ref_gamma(w, a); }, "gamma stream");
  }
  CHECK(hits.gamma_low > 0 && hits.gamma_high > 0 && hits.gamma_squeeze > 0 && hits.gamma_log > 0 &&
            hits.gamma_reject > 0,
        "gamma: every branch seen");

  // 9.99 and 10.0 fall on either side of the change from multiplying uniforms to PTRS.
  const double means[] = {0.0, 1e-10, 0.5, 4.0, 9.99, 10.0, 33.3, 1000.0, 1e6, 1e13};
  for (double lambda : means) {
    stream_run(6, 20000, [lambda](vemo::pcg64& e) { return e.poisson(lambda); },
               [lambda](Words& w) { return ref_poisson(w, lambda); }, "poisson stream");
  }
  CHECK(hits.ptrs_fast > 0 && hits.ptrs_slow > 0 && hits.ptrs_reject > 0, "PTRS: every branch seen");
}

// The span fills, over outputs made by each bulk path the processor has: the
// values, and the record after each call, of one scalar draw after another,
// for every finish and for calls of many lengths on one record (so that
// refused words, wedges and tails fall next to the ends of blocks).
static void ziggurat_fills() {
  const ZigguratMap maps[] = {{ZIG_AFFINE, -2.5, 3.25}, {ZIG_TIMES, 0.0, 0.7},
                              {ZIG_DIVIDE, 0.0, 3.0}, {ZIG_AS_IS, 0.0, 1.0}};
  std::vector<size_t> lengths = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 64, 65, 511, 512, 513, 1000, 20000};
  // Steps of one up to 7, then about a seventh of n each time, so the lengths fall at many offsets
  // within a block.
  for (size_t n = 1; n < 6000; n += 1 + n / 7) lengths.push_back(n);
  // The paths are global, so the setting is kept here and put back at the end for whatever runs
  // next.
  const VemoPaths kept = vemo_paths;
  const VemoPaths word_paths[] = {{true, true, true}, {false, true, true}, {false, false, true}};
  for (const VemoPaths& p : word_paths) {
    // Masked by what the processor has, so no unsupported instruction is run; on a machine without
    // it the round repeats a lower path.
    vemo_paths.avx512 = p.avx512 && vemo_paths_present.avx512;
    vemo_paths.avx2 = p.avx2 && vemo_paths_present.avx2;
    long mismatches = 0, records = 0;
    for (const ZigguratMap& f : maps) {
      for (int normal = 0; normal < 2; ++normal) {
        // Both engines live across all lengths, so each fill starts where the last one stopped and
        // an error in the record spoils the following values too.
        vemo::pcg64 filled(12 + normal), one_by_one(12 + normal);
        filled.next32();  // a pending half-word, which the fills leave alone
        one_by_one.next32();
        for (size_t n : lengths) {
          std::vector<double> out(n);
          {
            // The inner block ends the life of words before the two records are compared.
            Pcg64Words words(&filled.state());
            (normal ? pcg64_fill_normal : pcg64_fill_exponential)(words, f, out.data(), n);
            records += !words.drained();
          }
          for (size_t i = 0; i < n; ++i) {
            // These draws are made even if an earlier value differed, and for n = 0 there are
            // none, so an empty fill must leave the record as it was.
            const double z = normal ? vemo::dist_normal(one_by_one) : vemo::dist_exponential(one_by_one);
            mismatches += !same_bits(out[i], ziggurat_finish(f, z));
          }
          records += !same_state(filled.state(), one_by_one.state());
        }
      }
    }
    CHECK(mismatches == 0, "ziggurat fills give the scalar draws' values");
    CHECK(records == 0, "ziggurat fills leave the record after the last output used");
  }
  vemo_paths = kept;
}

// A shape of 0.5 written in the code makes the exponent 2 a constant, which
// a compiler would turn into x * x in place of pow(x, 2.0): the values must
// still be those of a shape it cannot see.
static void known_shapes() {
  // Reading a volatile hides the value from the compiler, so the second engine goes through the
  // general power while the first sees literals.
  volatile double half = 0.5, quarter_plus = 0.4;
  vemo::pcg64 known(21), unknown(21);
  long mismatches = 0;
  for (int i = 0; i < 200000; ++i) mismatches += !same_bits(known.gamma(0.5), unknown.gamma(half));
  for (int i = 0; i < 50000; ++i) {
    mismatches += !same_bits(vemo::dist_beta(known, 0.5, 0.4), vemo::dist_beta(unknown, half, quarter_plus));
  }
  CHECK(mismatches == 0, "constant shapes draw as unknown ones");
}

// Draws that take nothing from the stream.
static void nothing_drawn() {
  vemo::pcg64 engine(9);
  const vemo::Pcg64State before = engine.state();
  CHECK(engine.gamma(0.0) == 0.0 && engine.poisson(0.0) == 0 && engine.gamma(-0.0) == 0.0,
        "shape 0 and mean 0");
  CHECK(same_state(engine.state(), before), "shape 0 and mean 0 draw nothing");
}

static void log_gamma() {
  // Against the C library's lgamma: Stirling's series is good to a few ulps.
  double worst = 0.0;
  // Quarter steps are exact in binary, so the loop meets 1.0, 2.0 and the switch at 7.0 exactly.
  for (double x = 1.0; x < 200.0; x += 0.25) {
    const double err = std::fabs(vemo::dist_poisson_lg(x) - std::lgamma(x));
    worst = err > worst ? err : worst;
    CHECK(same_bits(vemo::dist_poisson_lg(x), ref_lg(x)), "lg against the reference");
  }
  CHECK(worst < 1e-12, "lg close to lgamma");
  CHECK(vemo::dist_poisson_lg(1.0) == 0.0 && vemo::dist_poisson_lg(2.0) == 0.0, "lg(1) = lg(2) = 0");
}

// A few pinned values, so a change in the reference cannot hide one in the code.
static void pinned() {
  // One engine serves all the lines, so each value depends on the draws before it: adding,
  // removing or reordering a draw changes every value after it.
  vemo::pcg64 e(42);
  CHECK(same_bits(e.normal(), 0x1.3807c1104fc6bp-2), "pinned normal");
  CHECK(same_bits(e.exponential(), 0x1.2b08433c827fcp+1), "pinned exponential");
  CHECK(same_bits(e.gamma(0.5), 0x1.47c147aa1879bp+0), "pinned gamma(0.5)");
  CHECK(same_bits(e.gamma(5.0), 0x1.3cb139f9ba037p+2), "pinned gamma(5)");
  CHECK(e.poisson(4.0) == 4 && e.poisson(1000.0) == 1033, "pinned Poisson");
}

int main() {
  table_digests();
  scripted_branches();
  stream_runs();
  nothing_drawn();
  known_shapes();
  ziggurat_fills();
  log_gamma();
  pinned();
  return check_report();
}
