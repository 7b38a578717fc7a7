// vemo's MT19937 jump-ahead, header-only: moves an MtState (vemo/mt19937.h)
// to exactly where a given number of further 32-bit outputs would leave it,
// as mt_jump() in R does for 2^128 outputs per jump.
//
// The characteristic-polynomial method (Haramoto et al., 2008). One output
// step is a linear map T over GF(2); with p(x) its characteristic
// polynomial, T^N equals g(T) for g(x) = x^N mod p(x), and g(T) applied to a
// state costs one Horner pass of single steps and xors, however large N is:
// about 5 ms. Computing g for a new distance (mt_jump_poly) takes about
// three times that for a 128-bit N; the 2^128 jump ships its g ready-made.
//
//   vemo::mt19937 mt;
//   mt.jump();                        // as mt_jump(g) in R
//   vemo::MtPoly g;                   // any distance: here 10^6 outputs
//   const uint64_t n[1] = {1000000};
//   vemo::mt_jump_poly(n, 1, &g);
//   mt.jump_by(g, n, 1);
//
// vemo/mt19937.h includes this header at its end, so the engines' jump
// methods are usable wherever the engines are. C++11 or later; no R
// headers, no exceptions, no allocation, no global mutable state. The
// functions use about 16 KB of stack.
#ifndef VEMO_MT19937_JUMP_H
#define VEMO_MT19937_JUMP_H

#include <cstdint>
#include <cstring>

#include "mt19937.h"

namespace vemo {

constexpr int MT_DEGREE = 19937;
// Bits 0..19967: every residue mod p, and p itself during reduction.
constexpr int MT_POLY_WORDS = 312;
constexpr int MT_CHARPOLY_MAX_TERMS = 256;

// A polynomial over GF(2) of degree below 19937 (a residue mod p): bit k of
// the array is the coefficient of x^k.
struct MtPoly {
  uint64_t bits[MT_POLY_WORDS];
};

// p(x) = x^19937 + the sum of x^e over the exponents listed, ascending.
struct MtCharPoly {
  int n_terms;
  int exponents[MT_CHARPOLY_MAX_TERMS];
};

namespace detail {

constexpr int MT_TOP_WORD = MT_DEGREE / 64;  // the word holding the coefficient of x^19937
constexpr int MT_TOP_SHIFT = MT_DEGREE % 64;

// Double width: a product of two residues before reduction.
constexpr int MT_WIDE_WORDS = 2 * MT_POLY_WORDS;

inline bool bit_of(const uint64_t* a, int k) { return (a[k / 64] >> (k % 64)) & 1u; }
inline void flip_bit(uint64_t* a, int k) { a[k / 64] ^= uint64_t{1} << (k % 64); }

// a ^= w * x^shift, for shift >= 0, with room in a for every bit of w.
inline void xor_shifted(uint64_t* a, uint64_t w, int shift) {
  const int q = shift / 64, b = shift % 64;
  a[q] ^= w << b;
  if (b != 0) a[q + 1] ^= w >> (64 - b);
}

// a mod p, in place, for a of `words` words: every coefficient at or above
// x^19937, taken a word at a time from the top, becomes x^(k - 19937) times
// the lower terms of p. Those land more than 600 bits lower (p's next term
// is x^19314), so a word is never touched again once it is done.
inline void reduce(uint64_t* a, int words, const MtCharPoly& p) {
  for (int k = words - 1; k >= MT_TOP_WORD; --k) {
    uint64_t w = a[k];
    if (k == MT_TOP_WORD) w &= ~uint64_t{0} << MT_TOP_SHIFT;
    if (w == 0) continue;
    a[k] ^= w;
    int base = 64 * k - MT_DEGREE;  // bit b of w stands for x^(base + b) * x^19937
    for (int t = 0; t < p.n_terms; ++t) {
      int shift = base + p.exponents[t];
      if (shift >= 0) {
        xor_shifted(a, w, shift);
      } else {
        xor_shifted(a, w >> -shift, 0);  // only in the top word, whose low bits are clear
      }
    }
  }
}

inline bool odd_parity(uint64_t x) {
  for (int s = 32; s > 0; s /= 2) x ^= x >> s;
  return x & 1u;
}

// The 32 bits of x spread to the even bits of a 64-bit word: squaring over GF(2).
inline uint64_t spread(uint32_t x) {
  uint64_t v = x;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFu;
  v = (v | (v << 8)) & 0x00FF00FF00FF00FFu;
  v = (v | (v << 4)) & 0x0F0F0F0F0F0F0F0Fu;
  v = (v | (v << 2)) & 0x3333333333333333u;
  v = (v | (v << 1)) & 0x5555555555555555u;
  return v;
}

inline void square_mod(MtPoly* g, const MtCharPoly& p) {
  uint64_t wide[MT_WIDE_WORDS];
  for (int k = 0; k < MT_POLY_WORDS; ++k) {
    wide[2 * k] = spread(static_cast<uint32_t>(g->bits[k]));
    wide[2 * k + 1] = spread(static_cast<uint32_t>(g->bits[k] >> 32));
  }
  reduce(wide, MT_WIDE_WORDS, p);
  std::memcpy(g->bits, wide, sizeof g->bits);
}

inline void flip_lower_terms(uint64_t* a, const MtCharPoly& p) {
  for (int t = 0; t < p.n_terms; ++t) flip_bit(a, p.exponents[t]);
}

// g * x mod p.
inline void times_x(MtPoly* g, const MtCharPoly& p) {
  for (int k = MT_POLY_WORDS - 1; k > 0; --k) g->bits[k] = (g->bits[k] << 1) | (g->bits[k - 1] >> 63);
  g->bits[0] <<= 1;
  if (bit_of(g->bits, MT_DEGREE)) {
    flip_bit(g->bits, MT_DEGREE);
    flip_lower_terms(g->bits, p);
  }
}

// g / x mod p: x divides g, or g + p (p has a constant term).
inline void over_x(MtPoly* g, const MtCharPoly& p) {
  if (g->bits[0] & 1u) {
    flip_lower_terms(g->bits, p);
    flip_bit(g->bits, MT_DEGREE);
  }
  for (int k = 0; k < MT_POLY_WORDS - 1; ++k) g->bits[k] = (g->bits[k] >> 1) | (g->bits[k + 1] << 63);
  g->bits[MT_POLY_WORDS - 1] >>= 1;
}

// n mod m for n in 64-bit words, least significant first.
inline uint32_t mod_small(const uint64_t* n, int n_words, uint32_t m) {
  const uint64_t word_mod = (~uint64_t{0} % m + 1) % m;  // 2^64 mod m
  uint64_t r = 0;
  for (int k = n_words - 1; k >= 0; --k) r = (r * word_mod + n[k] % m) % m;
  return static_cast<uint32_t>(r);
}

// n as a small number, or `cap` if it is at least that.
inline uint64_t capped(const uint64_t* n, int n_words, uint64_t cap) {
  for (int k = 1; k < n_words; ++k) {
    if (n[k] != 0) return cap;
  }
  return n_words > 0 && n[0] < cap ? n[0] : cap;
}

// One output step on a circular block whose oldest word is at `start`:
// MT's regeneration, one word at a time.
inline void step_block(uint32_t* w, int* start) {
  const int k = *start;
  const int next = k + 1 == MT_N ? 0 : k + 1;
  const int far = k + MT_M < MT_N ? k + MT_M : k + MT_M - MT_N;
  w[k] = mt_twist(w[k], w[next], w[far]);
  *start = next;
}

// r(T) applied to the block u (oldest word first), by Horner's rule: from
// the top coefficient down, one step, then u added where the coefficient is
// set. u is kept twice over, so that adding it to the circular accumulator
// is one straight run of xors.
inline void horner(const MtPoly& r, const uint32_t* u, uint32_t* out) {
  uint32_t twice[2 * MT_N];
  std::memcpy(twice, u, MT_N * sizeof(uint32_t));
  std::memcpy(twice + MT_N, u, MT_N * sizeof(uint32_t));

  int top = MT_DEGREE - 1;
  while (top >= 0 && !bit_of(r.bits, top)) --top;
  uint32_t acc[MT_N];
  std::memset(acc, 0, sizeof acc);
  int start = 0;
  if (top >= 0) std::memcpy(acc, u, sizeof acc);  // r = 0 (never mod p) leaves the zero block
  for (int k = top - 1; k >= 0; --k) {
    step_block(acc, &start);
    if (bit_of(r.bits, k)) {
      // Block word m holds the accumulator's element m - start (mod 624).
      const uint32_t* add = twice + MT_N - start;
      for (int m = 0; m < MT_N; ++m) acc[m] ^= add[m];
    }
  }
  for (int j = 0; j < MT_N; ++j) out[j] = acc[(start + j) % MT_N];
}

// The shipped tables. A class template's static members may be defined in a
// header: one copy in the program, constant-initialised (C++11 has no inline
// variables).
template <class Unused>
struct mt_jump_tables {
  static const MtCharPoly charpoly;
  static const MtPoly jump_2_128;
};

}  // namespace detail
}  // namespace vemo

// Left out only by tools/mt-jump-poly.cpp, which writes it.
#ifndef VEMO_MT_JUMP_NO_TABLES
#include "mt19937_jump_poly.h"
#endif

namespace vemo {

// x^n mod p, for n given as n_words 64-bit words, least significant first.
inline void mt_poly_x_pow(const MtCharPoly& p, const uint64_t* n, int n_words, MtPoly* out) {
  std::memset(out->bits, 0, sizeof out->bits);
  out->bits[0] = 1;
  for (int k = n_words - 1; k >= 0; --k) {
    for (int b = 63; b >= 0; --b) {
      detail::square_mod(out, p);
      if ((n[k] >> b) & 1u) detail::times_x(out, p);
    }
  }
}

// Moves the generator to exactly where n more calls of mt_next32 would leave
// it (words, low bits of the oldest word included, and index), given g =
// x^n mod p (n as n_words 64-bit words, least significant first; n_words may
// be 0 for n = 0). Discards the cached normal, which belongs to the old
// position, even for n = 0. state->index must be 0..624.
//
// The block holds x_k .. x_k+623 of the word sequence and index i says the
// next output is x_k+i. After n more outputs the next is x_k+i+n, and the
// block is regenerated whenever it is used up, so it then starts at
// x_k+624R, with R the number of regenerations, and index i' = i + n - 624R
// lies in 1..624. The block moves by D = 624R = n + i - i' steps.
//
// One step drops the low 31 bits of the oldest word; on the remaining 19937
// bits T satisfies p(T) = 0. So the block is stepped once first, then moved
// D - 1 steps by x^(D-1) mod p = g * x^(i - i' - 1), which also gets the low
// bits of the new oldest word right.
inline void mt_jump_ahead(MtState* state, const MtCharPoly& p, const MtPoly& g, const uint64_t* n,
                   int n_words) {
  state->has_cached_normal = 0;
  state->cached_normal = 0.0;
  const int i = state->index;
  const uint64_t small = detail::capped(n, n_words, MT_N + 1);
  if (static_cast<uint64_t>(i) + small <= MT_N) {
    state->index = i + static_cast<int>(small);  // still within the block
    return;
  }
  const int i_new = static_cast<int>((i + detail::mod_small(n, n_words, MT_N) + MT_N - 1) % MT_N) + 1;

  MtPoly r = g;
  for (int shift = i - i_new - 1; shift > 0; --shift) detail::times_x(&r, p);
  for (int shift = i - i_new - 1; shift < 0; ++shift) detail::over_x(&r, p);

  uint32_t u[MT_N];
  std::memcpy(u, state->words, sizeof u);
  int start = 0;
  detail::step_block(u, &start);
  uint32_t oldest_first[MT_N];
  for (int j = 0; j < MT_N; ++j) oldest_first[j] = u[(start + j) % MT_N];
  detail::horner(r, oldest_first, state->words);
  state->index = i_new;
}

// p from the generator's own output: Berlekamp-Massey over GF(2) on 2 * 19937
// output bits finds the shortest linear recurrence, whose reversed connection
// polynomial is p. Returns false if the recurrence found is not of degree
// 19937 or has too many terms. Needs about 20 KB of stack.
//
// The recurrence is found for bit 0 of successive outputs, after a seeding
// and a first block, so the sequence lies where p(T) = 0 holds.
inline bool mt_charpoly_from_output(MtCharPoly* out) {
  constexpr int LENGTH = 2 * MT_DEGREE;
  constexpr int SEQ_WORDS = LENGTH / 64 + 2;
  constexpr int POLY_WORDS = MT_DEGREE / 64 + 4;
  // Reversed: bit j is output bit LENGTH - 1 - j, so that the bits a
  // recurrence reads at step n are a plain run from bit LENGTH - 1 - n up.
  uint64_t rev[SEQ_WORDS + POLY_WORDS] = {};
  MtState mt{};
  mt_seed_scalar(&mt, 5489u);
  for (int j = 0; j < LENGTH; ++j) {
    if (mt_next32(&mt) & 1u) detail::flip_bit(rev, LENGTH - 1 - j);
  }

  // Massey's algorithm: c is the connection polynomial 1 + c_1 x + ... of
  // the shortest recurrence so far, b the one before its last length change.
  uint64_t c[POLY_WORDS + 1] = {1}, b[POLY_WORDS + 1] = {1}, t[POLY_WORDS + 1];
  int length = 0, gap = 1;
  for (int n = 0; n < LENGTH; ++n) {
    const int offset = LENGTH - 1 - n, q = offset / 64, s = offset % 64;
    uint64_t parity = 0;
    for (int k = 0; k <= length / 64; ++k) {
      uint64_t window = rev[q + k] >> s;
      if (s != 0) window |= rev[q + k + 1] << (64 - s);
      parity ^= window & c[k];
    }
    if (!detail::odd_parity(parity)) {
      ++gap;
      continue;
    }
    std::memcpy(t, c, sizeof t);
    for (int k = 0; k <= POLY_WORDS; ++k) {
      if (b[k] == 0) continue;
      if ((64 * k + gap) / 64 + 1 > POLY_WORDS) return false;  // longer than MT can be
      detail::xor_shifted(c, b[k], 64 * k + gap);
    }
    if (2 * length <= n) {
      length = n + 1 - length;
      std::memcpy(b, t, sizeof b);
      gap = 1;
    } else {
      ++gap;
    }
  }
  if (length != MT_DEGREE || !detail::bit_of(c, MT_DEGREE)) return false;
  // p(x) = x^L c(1/x): the coefficient of x^e in p is c_(L - e).
  out->n_terms = 0;
  for (int e = 0; e < MT_DEGREE; ++e) {
    if (!detail::bit_of(c, MT_DEGREE - e)) continue;
    if (out->n_terms == MT_CHARPOLY_MAX_TERMS) return false;
    out->exponents[out->n_terms++] = e;
  }
  return true;
}

// MT19937's characteristic polynomial and x^(2^128) mod it, generated by
// tools/mt-jump-poly.sh (as mt_charpoly_from_output and mt_poly_x_pow find
// them).
inline const MtCharPoly& mt_charpoly() { return detail::mt_jump_tables<void>::charpoly; }
inline const MtPoly& mt_jump_poly_2_128() { return detail::mt_jump_tables<void>::jump_2_128; }

// x^n mod MT19937's polynomial: the g that mt_jump_ahead needs to move n
// outputs, n given as n_words 64-bit words, least significant first.
inline void mt_jump_poly(const uint64_t* n, int n_words, MtPoly* out) {
  mt_poly_x_pow(mt_charpoly(), n, n_words, out);
}

// 2^128 outputs ahead, as one jump of mt_jump() in R.
inline void mt_jump_2_128(MtState* state) {
  const uint64_t n[3] = {0, 0, 1};
  mt_jump_ahead(state, mt_charpoly(), mt_jump_poly_2_128(), n, 3);
}

// The engine classes' jump methods (vemo::mt19937 and vemo::mt19937_ref).
template <class Derived>
inline void mt19937_draws<Derived>::jump(uint32_t count) {
  for (; count > 0; --count) mt_jump_2_128(rec());
}

template <class Derived>
inline void mt19937_draws<Derived>::jump_by(const MtPoly& g, const uint64_t* n, int n_words) {
  mt_jump_ahead(rec(), mt_charpoly(), g, n, n_words);
}

}  // namespace vemo

#endif
