// vemo's MT19937 engine (Matsumoto & Nishimura, 1998), header-only.
//
// The same code the vemo R package runs: for the same seed, every function
// here returns the same values, bit for bit and in the same order, as the R
// function it names (mt_random(), mt_randbelow(), mt_gauss(), ...). Two
// layers:
//
//  * the record MtState and free functions taking a pointer to it
//    (vemo::mt_next32(&state), ...), in the style of C reference code;
//  * the classes vemo::mt19937 (owns a record) and vemo::mt19937_ref (draws
//    from a record held elsewhere, such as an R generator object: see
//    vemo/r_api.h). Both are standard UniformRandomBitGenerators of 32-bit
//    words, so std::shuffle and the <random> distributions accept them (their
//    streams are then the standard library's, not vemo's).
//
// The jump ahead is in vemo/mt19937_jump.h, which this header includes at
// its end, so that the engines' jump methods are defined wherever they are
// declared. The variates the engine classes draw (normal, gamma, binomial,
// ...) are in vemo/variates.h.
//
// C++11 or later; no R headers, no exceptions, no allocation, no global
// state. Nothing is checked at run time: each function states what it
// expects of its arguments.
#ifndef VEMO_MT19937_H
#define VEMO_MT19937_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "sha512.h"
#include "common.h"
#include "variates.h"
#include "discrete.h"
#include "distributions.h"
#include "np_discrete.h"
#include "np_continuous.h"

namespace vemo {

constexpr int MT_N = 624;
constexpr int MT_M = 397;

// The generator record. The R package keeps exactly this struct behind each
// generator object, so a record reached through vemo/r_api.h is one of these.
struct MtState {
  uint32_t words[MT_N];
  int32_t index;               // 0..624; 624 means regenerate before the next output
  uint32_t has_cached_normal;  // 0 or 1
  double cached_normal;        // pending normal deviate; 0.0 when none is pending
};

namespace detail {

constexpr uint32_t MT_MATRIX_A = 0x9908B0DFu;
constexpr uint32_t MT_UPPER_MASK = 0x80000000u;
constexpr uint32_t MT_LOWER_MASK = 0x7FFFFFFFu;

inline uint32_t mt_twist(uint32_t upper_from, uint32_t lower_from, uint32_t far) {
  uint32_t y = (upper_from & MT_UPPER_MASK) | (lower_from & MT_LOWER_MASK);
  return far ^ (y >> 1) ^ ((y & 1u) ? MT_MATRIX_A : 0u);
}

// Four words at a time through GCC/clang vector extensions: plain lane-wise
// integer operations, SSE2 on x86-64 and NEON on arm64 at the default flags,
// with the same results lane by lane as the scalar code. Memory is accessed
// through memcpy, so alignment and aliasing stay as for plain arrays.
// Define VEMO_MT_SCALAR to build the plain loops alone.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(VEMO_MT_SCALAR)
#define VEMO_MT_VECTOR 1

typedef uint32_t u32x4 __attribute__((vector_size(16)));

inline u32x4 load4(const uint32_t* p) {
  u32x4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store4(uint32_t* p, u32x4 v) { std::memcpy(p, &v, sizeof v); }

inline u32x4 mt_twist4(u32x4 upper_from, u32x4 lower_from, u32x4 far) {
  u32x4 y = (upper_from & MT_UPPER_MASK) | (lower_from & MT_LOWER_MASK);
  u32x4 odd = y & 1u;
  return far ^ (y >> 1) ^ (-odd & MT_MATRIX_A);  // -odd is all ones for an odd y
}

#endif

// Tempering, for one word or (with vector extensions) four at once.
template <class Words>
inline Words mt_temper_words(Words y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Core

inline uint32_t mt_temper(uint32_t y) { return detail::mt_temper_words(y); }

// The one-word initialisation (init_genrand). Does not touch the cached
// normal: mt_seed_uint32() is the full seeding.
inline void mt_seed_scalar(MtState* state, uint32_t seed) {
  uint32_t* w = state->words;
  w[0] = seed;
  for (uint32_t i = 1; i < MT_N; ++i) {
    w[i] = 1812433253u * (w[i - 1] ^ (w[i - 1] >> 30)) + i;
  }
  state->index = MT_N;
}

// The key initialisation (init_by_array), in pieces for callers that want
// to do something between them (R checks for interrupts): start, then mix
// until no step is left, then finish. Key word j is key_at(j), j = 0..
// key_length - 1, so a key can be computed as it is read; key_length >= 1.
struct MtKeyMix {
  uint32_t i;          // 1..623: the next word the key is mixed into
  uint32_t j;          // 0..key_length - 1: the next key word
  int32_t steps_left;  // of max(key_length, 624) mixing steps
};

inline void mt_seed_key_start(MtState* state, MtKeyMix* mix, int32_t key_length) {
  mt_seed_scalar(state, 19650218u);
  mix->i = 1;
  mix->j = 0;
  mix->steps_left = key_length > MT_N ? key_length : MT_N;
}

// Runs at most `steps` mixing steps; returns how many are left.
template <class KeyAt>
inline int32_t mt_seed_key_mix_by(MtState* state, MtKeyMix* mix, int32_t key_length, int32_t steps,
                                  KeyAt key_at) {
  uint32_t* w = state->words;
  uint32_t i = mix->i, j = mix->j;
  if (steps > mix->steps_left) steps = mix->steps_left;
  mix->steps_left -= steps;
  for (; steps > 0; --steps) {
    w[i] = (w[i] ^ ((w[i - 1] ^ (w[i - 1] >> 30)) * 1664525u)) + key_at(j) + j;
    ++i;
    ++j;
    if (i >= MT_N) {
      w[0] = w[MT_N - 1];
      i = 1;
    }
    if (j >= static_cast<uint32_t>(key_length)) j = 0;
  }
  mix->i = i;
  mix->j = j;
  return mix->steps_left;
}

inline int32_t mt_seed_key_mix(MtState* state, MtKeyMix* mix, const uint32_t* key,
                               int32_t key_length, int32_t steps) {
  return mt_seed_key_mix_by(state, mix, key_length, steps, [key](uint32_t j) { return key[j]; });
}

// Empties the normal cache; index is already 624 from the start.
inline void mt_seed_key_finish(MtState* state, const MtKeyMix* mix) {
  uint32_t* w = state->words;
  uint32_t i = mix->i;
  for (int32_t steps = MT_N - 1; steps > 0; --steps) {
    w[i] = (w[i] ^ ((w[i - 1] ^ (w[i - 1] >> 30)) * 1566083941u)) - i;
    ++i;
    if (i >= MT_N) {
      w[0] = w[MT_N - 1];
      i = 1;
    }
  }
  w[0] = 0x80000000u;
  state->has_cached_normal = 0;
  state->cached_normal = 0.0;
}

// The whole key initialisation in one go.
template <class KeyAt>
inline void mt_seed_key_by(MtState* state, int32_t key_length, KeyAt key_at) {
  MtKeyMix mix;
  mt_seed_key_start(state, &mix, key_length);
  mt_seed_key_mix_by(state, &mix, key_length, mix.steps_left, key_at);
  mt_seed_key_finish(state, &mix);
}

// As mt_seed_words() in R: key[0..key_length), key_length >= 1.
inline void mt_seed_key(MtState* state, const uint32_t* key, int32_t key_length) {
  mt_seed_key_by(state, key_length, [key](uint32_t j) { return key[j]; });
}

// The default seed: the one-word key 0, as mt19937() in R.
inline void mt_seed_default(MtState* state) {
  mt_seed_key_by(state, 1, [](uint32_t) { return 0u; });
}

// As mt_seed_uint32() in R: the one-word initialisation, cache emptied.
inline void mt_seed_uint32(MtState* state, uint32_t seed) {
  mt_seed_scalar(state, seed);
  state->has_cached_normal = 0;
  state->cached_normal = 0.0;
}

// Replaces all 624 words. The element-by-element order reads words that
// earlier steps of the same pass replaced; the chunks of four below keep
// every read as it is there.
inline void mt_regenerate(MtState* state) {
  using detail::mt_twist;
  uint32_t* w = state->words;
  int k = 0;
  // Steps 0..226 read words k + 1 and k + 397. This loop replaces only words
  // 0..226 and each step replaces only its own word k, so every read sees the
  // old value: a chunk loads words k..k+4 and k+397..k+400 before it stores.
#ifdef VEMO_MT_VECTOR
  for (; k + 4 <= MT_N - MT_M; k += 4) {
    detail::store4(w + k, detail::mt_twist4(detail::load4(w + k), detail::load4(w + k + 1),
                                            detail::load4(w + k + MT_M)));
  }
#endif
  for (; k < MT_N - MT_M; ++k) w[k] = mt_twist(w[k], w[k + 1], w[k + MT_M]);
  // Steps 227..622 read word k - 227, which step k - 227 has already replaced,
  // and words k + 1 (old, as above). A chunk of four never reads a word that
  // it writes itself, since 227 > 4; earlier chunks are already stored.
#ifdef VEMO_MT_VECTOR
  for (; k + 4 <= MT_N - 1; k += 4) {
    detail::store4(w + k, detail::mt_twist4(detail::load4(w + k), detail::load4(w + k + 1),
                                            detail::load4(w + k + MT_M - MT_N)));
  }
#endif
  for (; k < MT_N - 1; ++k) w[k] = mt_twist(w[k], w[k + 1], w[k + MT_M - MT_N]);
  // The last step reads word 0, replaced by step 0.
  w[MT_N - 1] = mt_twist(w[MT_N - 1], w[0], w[MT_M - 1]);
  state->index = 0;
}

// The next tempered 32-bit output, as mt_uint32() in R. state->index must
// not be negative.
inline uint32_t mt_next32(MtState* state) {
  // Signed comparison on purpose: any index past the block forces a regeneration.
  if (state->index > MT_N - 1) mt_regenerate(state);
  return mt_temper(state->words[state->index++]);
}

namespace detail {

// (a * 2^26 + b) * 2^-53 with a < 2^27 and b < 2^26 is exact at every step in
// double arithmetic, so the integer (a << 26) | b, converted once and scaled,
// has identical bits, and no contraction of the steps can change them.
inline double mt_double_from(uint64_t a, uint64_t b) {
  return static_cast<double>(static_cast<int64_t>((a << 26) | b)) * (1.0 / 9007199254740992.0);
}

// The rare case of mt_next_double, kept out of callers' loops.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
inline double mt_next_double_across(MtState* state) {
  const uint64_t a = mt_next32(state) >> 5;
  const uint64_t b = mt_next32(state) >> 6;
  return mt_double_from(a, b);
}

// Tempers two words at once, one in each half of a 64-bit word: the shifts
// are masked so that no bit crosses from one half into the other (the left
// shifts' masks already clear the bits that would), which leaves each half
// exactly as mt_temper leaves it.
inline uint64_t mt_temper2(uint64_t y) {
  y ^= (y >> 11) & 0x001FFFFF001FFFFFu;
  y ^= (y << 7) & 0x9D2C56809D2C5680u;
  y ^= (y << 15) & 0xEFC60000EFC60000u;
  y ^= (y >> 18) & 0x00003FFF00003FFFu;
  return y;
}

}  // namespace detail

// 53-bit double in [0, 1) from two outputs, 27 high bits then 26 low bits,
// as mt_random() in R. When both outputs are in the block, they are read
// with one check and tempered together.
inline double mt_next_double(MtState* state) {
  const int32_t i = state->index;
  if (i > MT_N - 2) return detail::mt_next_double_across(state);
  state->index = i + 2;
  const uint64_t pair = detail::mt_temper2(static_cast<uint64_t>(state->words[i + 1]) << 32 |
                                           state->words[i]);
  return detail::mt_double_from((pair & 0xFFFFFFFFu) >> 5, pair >> 38);
}

// As mt_uniform() in R: min + (max - min) * u, each step rounded.
inline double mt_uniform(MtState* state, double min, double max) {
  return uniform_from(mt_next_double(state), min, max);
}

// As mt_exponential() in R: -log(1 - u) / rate, rate > 0.
inline double mt_exponential(MtState* state, double rate) {
  return exponential_from(mt_next_double(state), rate);
}

// ---------------------------------------------------------------------------
// Seeding from bytes, as mt_seed() in R with a raw vector (or a string's
// UTF-8 bytes). The bytes followed by their SHA-512 digest are read as one
// big-endian integer, whose 32-bit words, least significant first, form the
// key; leading zero bytes carry no weight.

// Key words for a big-endian byte string: the number of words its
// significant bytes fill, 0 when every byte is zero.
inline size_t mt_key_length_from_bytes(const uint8_t* bytes, size_t length) {
  size_t first = 0;
  while (first < length && bytes[first] == 0) ++first;
  size_t significant = length - first;
  return significant / 4 + (significant % 4 != 0);
}

// Key word j of a big-endian byte string: it ends at byte length - 4j; the
// last word may be short, and any zero bytes it picks up before the first
// significant one add nothing. j < mt_key_length_from_bytes(bytes, length).
inline uint32_t mt_key_word_from_bytes(const uint8_t* bytes, size_t length, size_t j) {
  size_t end = length - 4 * j;
  uint32_t word = 0;
  if (end >= 4) {
    const uint8_t* p = bytes + end - 4;
    word = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
  } else {
    for (size_t i = 0; i < end; ++i) word = (word << 8) | bytes[i];
  }
  return word;
}

// Fills key[0..count) for count = mt_key_length_from_bytes(bytes, length).
inline void mt_key_from_bytes(const uint8_t* bytes, size_t length, uint32_t* key, size_t count) {
  for (size_t j = 0; j < count; ++j) key[j] = mt_key_word_from_bytes(bytes, length, j);
}

// The digest fills exactly the 16 lowest key words, so the key is read from
// the two parts in place, without copying the bytes next to the digest.
inline size_t mt_seed_key_length(const uint8_t* bytes, size_t length, const uint8_t digest[64]) {
  size_t high = mt_key_length_from_bytes(bytes, length);
  return high > 0 ? 16 + high : mt_key_length_from_bytes(digest, 64);
}

// Key word j of a byte seed, j < mt_seed_key_length(bytes, length, digest).
inline uint32_t mt_seed_key_word(const uint8_t* bytes, size_t length, const uint8_t digest[64],
                                 size_t j) {
  return j < 16 ? mt_key_word_from_bytes(digest, 64, j)
                : mt_key_word_from_bytes(bytes, length, j - 16);
}

// Fills key[0..count) for count = mt_seed_key_length(bytes, length, digest).
inline void mt_seed_key_from_bytes(const uint8_t* bytes, size_t length, const uint8_t digest[64],
                                   uint32_t* key, size_t count) {
  if (count <= 16) {
    mt_key_from_bytes(digest, 64, key, count);
  } else {
    mt_key_from_bytes(digest, 64, key, 16);
    mt_key_from_bytes(bytes, length, key + 16, count - 16);
  }
}

// Seeds from length bytes (length = 0 allowed; bytes may then be null). The
// key has at most (length + 67) / 4 words and must stay below 2^31 words, so
// length must be below 8 GiB.
inline void mt_seed_bytes(MtState* state, const uint8_t* bytes, size_t length) {
  uint8_t digest[64];
  sha512_digest(bytes, length, digest);
  const size_t count = mt_seed_key_length(bytes, length, digest);
  if (count == 0) {
    mt_seed_default(state);
    return;
  }
  mt_seed_key_by(state, static_cast<int32_t>(count), [bytes, length, &digest](uint32_t j) {
    return mt_seed_key_word(bytes, length, digest, j);
  });
}

// ---------------------------------------------------------------------------
// Integers below a bound by bit-length rejection, as mt_randbelow() and
// mt_permutation() in R: draw as many high bits as the bound has and retry
// until the candidate is below it. No division in the loop, and only whole
// 32-bit outputs are consumed.

// Position of the highest set bit plus one; x must be at least 1.
inline int mt_bit_length(uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return 64 - __builtin_clzll(x);
#else
  int k = 0;
  while (x != 0) {
    x >>= 1;
    ++k;
  }
  return k;
#endif
}

// A draw below bound, 2 <= bound <= 2^32 - 1: one output per candidate, its
// top k bits (shift 32 - k is 0..30 here, never a full-width shift).
inline uint32_t mt_below32(MtState* state, uint32_t bound) {
  const int shift = 32 - mt_bit_length(bound);
  uint32_t candidate;
  do {
    candidate = mt_next32(state) >> shift;
  } while (candidate >= bound);
  return candidate;
}

// A draw below bound, bound >= 2^32: two outputs per candidate, the first as
// the low word, then the top k - 32 bits of the second as the high part
// (shift 64 - k is 0..31).
inline uint64_t mt_below64(MtState* state, uint64_t bound) {
  const int shift = 64 - mt_bit_length(bound);
  uint64_t candidate;
  do {
    const uint32_t lo = mt_next32(state);
    const uint32_t hi = mt_next32(state) >> shift;
    candidate = (static_cast<uint64_t>(hi) << 32) | lo;
  } while (candidate >= bound);
  return candidate;
}

// A draw below any bound from 2 up.
inline uint64_t mt_below(MtState* state, uint64_t bound) {
  if (bound <= UINT32_MAX) return mt_below32(state, static_cast<uint32_t>(bound));
  return mt_below64(state, bound);
}

// As mt_randbelow() in R: an integer in [0, bound). A bound of 0 or 1 gives
// 0 without drawing; R accepts bounds up to 2^53, this any 64-bit bound.
inline uint64_t mt_randbelow(MtState* state, uint64_t bound) {
  return bound <= 1 ? 0 : mt_below(state, bound);
}

// As mt_getrandbits() in R, for 0 <= bits <= 64: the low word first, then
// the top bits of the next output. 0 bits give 0 without drawing.
inline uint64_t mt_getrandbits(MtState* state, int bits) {
  if (bits <= 0) return 0;
  if (bits <= 32) return mt_next32(state) >> (32 - bits);
  const uint64_t lo = mt_next32(state);
  const uint64_t hi = mt_next32(state) >> (64 - bits);
  return (hi << 32) | lo;
}

// Reorders [first, last) as mt_shuffle() in R reorders a vector: a
// Fisher-Yates pass from the last position down, each partner drawn below
// the position. Fewer than 2^32 elements.
template <class RandomIt>
inline void mt_shuffle(MtState* state, RandomIt first, RandomIt last) {
  const uint64_t n = static_cast<uint64_t>(last - first);
  for (uint64_t i = n; i >= 2; --i) {
    const uint32_t j = mt_below32(state, static_cast<uint32_t>(i));
    std::iter_swap(first + (i - 1), first + j);
  }
}

// ---------------------------------------------------------------------------
// Normal deviates, as mt_gauss() (Box-Muller) and mt_randn() (Marsaglia's
// polar method) in R. Both make deviates in pairs and keep the second in the
// record's one cache, so a value left by either is the next value returned
// by either. Every seeding empties the cache.

namespace detail {

inline bool mt_take_cached(MtState* state, double* z) {
  if (state->has_cached_normal == 0) return false;
  *z = state->cached_normal;
  state->has_cached_normal = 0;
  state->cached_normal = 0.0;
  return true;
}

inline void mt_put_cached(MtState* state, double z) {
  state->cached_normal = z;
  state->has_cached_normal = 1;
}

}  // namespace detail

// Box-Muller: mu + sigma * z; a fresh pair costs four outputs.
inline double mt_gauss(MtState* state, double mu, double sigma) {
  double z;
  if (!detail::mt_take_cached(state, &z)) {
    const double angle = mt_next_double(state) * 6.283185307179586;
    const double u2 = mt_next_double(state);
    const double radius = std::sqrt(std::log(1.0 - u2) * -2.0);
    z = std::cos(angle) * radius;
    detail::mt_put_cached(state, radius * std::sin(angle));
  }
  return detail::rounded(z * sigma) + mu;
}

namespace detail {

// The polar method's standard deviate: the cached value, or a fresh pair
// from uniform(), a source of the record's uniforms, keeping the second.
// Each attempt takes two uniforms and is retried until the point lies
// strictly inside the unit circle, off its centre.
template <class Uniform>
inline double mt_polar_standard(MtState* state, Uniform uniform) {
  double z;
  if (!mt_take_cached(state, &z)) {
    double x1, x2, r2;
    do {
      // 2u is exact, so these two could not change if fused; kept uniform.
      x1 = rounded(2.0 * uniform()) - 1.0;
      x2 = rounded(2.0 * uniform()) - 1.0;
      r2 = rounded(x1 * x1) + rounded(x2 * x2);
    } while (r2 >= 1.0 || r2 == 0.0);
    const double f = std::sqrt((std::log(r2) * -2.0) / r2);
    mt_put_cached(state, x1 * f);
    z = f * x2;
  }
  return z;
}

}  // namespace detail

// Polar method: mean + sd * z; each attempt costs four outputs.
inline double mt_polar(MtState* state, double mean, double sd) {
  const double z = detail::mt_polar_standard(state, [state] { return mt_next_double(state); });
  return detail::rounded(z * sd) + mean;
}

// ---------------------------------------------------------------------------
// Integers in [low, high) by masked rejection, as mt_randint() in R: the low
// bits of each output under the smallest all-ones mask covering the range,
// drawn again while too big.

// range with every bit below its highest set bit also set.
inline uint32_t mt_mask_for(uint32_t range) {
  return static_cast<uint32_t>(detail::all_ones_at_least(range));
}

// low < high. A range of one value gives low without drawing.
inline int32_t mt_randint(MtState* state, int32_t low, int32_t high) {
  const uint32_t base = static_cast<uint32_t>(low);
  const uint32_t range = static_cast<uint32_t>(high) - base - 1u;  // 0..2^32 - 2
  if (range == 0) return low;
  const uint32_t mask = mt_mask_for(range);
  uint32_t v;
  do {
    v = mt_next32(state) & mask;
  } while (v > range);
  return detail::as_signed32(base + v);
}

// ---------------------------------------------------------------------------
// Engine classes. mt19937_draws holds the methods; Derived supplies
// record(), a pointer to the MtState to draw from.

struct MtPoly;

template <class Derived>
class mt19937_draws {
 public:
  typedef uint32_t result_type;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xFFFFFFFFu; }

  // The next 32-bit output: the UniformRandomBitGenerator call.
  result_type operator()() { return mt_next32(rec()); }

  // Seedings, as mt19937() / mt_seed() / mt_seed_words() / mt_seed_uint32().
  void seed_default() { mt_seed_default(rec()); }
  // An empty key is the default seed. At most 2^31 - 1 words.
  void seed_words(const uint32_t* key, size_t length) {
    if (length == 0) {
      mt_seed_default(rec());
    } else {
      mt_seed_key(rec(), key, static_cast<int32_t>(length));
    }
  }
  void seed_words(std::initializer_list<uint32_t> key) { seed_words(key.begin(), key.size()); }
  void seed_bytes(const void* bytes, size_t length) {
    mt_seed_bytes(rec(), static_cast<const uint8_t*>(bytes), length);
  }
  void seed_uint32(uint32_t seed) { mt_seed_uint32(rec(), seed); }

  // Draws, named as the R functions.
  double random() { return mt_next_double(rec()); }
  double uniform(double min = 0.0, double max = 1.0) { return mt_uniform(rec(), min, max); }
  double exponential(double rate = 1.0) { return mt_exponential(rec(), rate); }
  uint32_t uint32() { return mt_next32(rec()); }
  uint64_t getrandbits(int bits) { return mt_getrandbits(rec(), bits); }
  uint64_t randbelow(uint64_t bound) { return mt_randbelow(rec(), bound); }
  int32_t randint(int32_t low, int32_t high) { return mt_randint(rec(), low, high); }
  double gauss(double mu = 0.0, double sigma = 1.0) { return mt_gauss(rec(), mu, sigma); }
  double randn(double mean = 0.0, double sd = 1.0) { return mt_polar(rec(), mean, sd); }
  template <class RandomIt>
  void shuffle(RandomIt first, RandomIt last) {
    mt_shuffle(rec(), first, last);
  }
  // As mt_poisson() and mt_binomial_btpe() in R, with their domains; a
  // parameter outside them (NaN included) gives -1 and draws nothing.
  int64_t poisson(double lambda) { return dist_poisson_valid(lambda) ? dist_poisson(self(), lambda) : -1; }
  int64_t binomial_btpe(int64_t n, double p) {
    return dist_binomial_valid(n, p) ? dist_binomial_btpe(self(), n, p) : -1;
  }

  // Variates, as mt_normal(), mt_gamma(), ... in R, one value per call with
  // the domains given there (see vemo/variates.h). Where a rejection loop
  // depends on them, a parameter outside its domain (NaN included) gives NaN,
  // or -1 from binomial(), and draws nothing; binomial() takes sizes up to
  // 2^53 - 1.
  double normal(double mean = 0.0, double sd = 1.0) { return variate_normal_ratio(self(), mean, sd); }
  double lognormal(double meanlog = 0.0, double sdlog = 1.0) {
    return variate_lognormal(self(), meanlog, sdlog);
  }
  double gamma(double shape, double scale = 1.0) {
    return variate_gamma_valid(shape, scale) ? variate_gamma(self(), shape, scale) : NAN;
  }
  double beta(double shape1, double shape2) {
    return variate_beta_valid(shape1, shape2) ? variate_beta(self(), shape1, shape2) : NAN;
  }
  double vonmises(double mu, double kappa) {
    return variate_vonmises_valid(mu, kappa) ? variate_vonmises(self(), mu, kappa) : NAN;
  }
  double triangular(double min = 0.0, double max = 1.0) { return variate_triangular(self(), min, max); }
  double triangular(double min, double max, double mode) {
    return variate_triangular(self(), min, max, mode);
  }
  double pareto(double shape) { return variate_pareto(self(), shape); }
  double weibull(double shape, double scale = 1.0) { return variate_weibull(self(), shape, scale); }
  int64_t binomial(int64_t size, double prob) {
    return variate_binomial_valid(size, prob) ? variate_binomial(self(), size, prob) : -1;
  }
  int64_t randrange(int64_t stop) { return variate_randrange(self(), stop); }
  int64_t randrange(int64_t start, int64_t stop, int64_t step = 1) {
    return variate_randrange(self(), start, stop, step);
  }
  void randbytes(void* out, size_t n) { variate_bytes(self(), static_cast<uint8_t*>(out), n); }

  // The legacy discrete family (vemo/np_discrete.h), as mt_np_permutation(),
  // mt_np_sample(), mt_np_geometric(), ... in R, with their domains, except
  // that indices are 0-based, np_geometric() gives the trial of the first
  // success (rgeom's count plus one) and np_multinomial() writes one draw's
  // d counts to out. np_interval(m) is the masked draw in 0..m they build on;
  // the family's standard exponential is np_exponential().
  uint64_t np_interval(uint64_t m) { return vemo::np_interval(self(), m); }
  template <class Int>
  void np_permutation(Int* out, uint64_t n) {
    vemo::np_permutation(self(), out, n);
  }
  template <class RandomIt>
  void np_permute(RandomIt first, RandomIt last) {
    vemo::np_permute(self(), first, last);
  }
  // With replacement: an index below n >= 1; under weights, from the table
  // that np_cdf() makes of them.
  uint64_t np_sample_index(uint64_t n) { return vemo::np_interval(self(), n - 1); }
  int64_t np_sample_weighted_index(const double* cdf, int64_t n) {
    return vemo::np_sample_weighted_index(self(), cdf, n);
  }
  // Without replacement under weights; work holds 2n + k doubles.
  void np_sample_weighted(const double* p, int64_t n, int64_t k, int64_t* out, double* work) {
    vemo::np_sample_weighted_without(self(), p, n, k, out, work);
  }
  double np_geometric(double p) { return vemo::np_geometric(self(), p); }
  int64_t np_negative_binomial(double r, double p) { return vemo::np_negative_binomial(self(), r, p); }
  int64_t np_hypergeometric(int64_t good, int64_t bad, int64_t k) {
    return vemo::np_hypergeometric(self(), good, bad, k);
  }
  double np_logseries(double p) { return vemo::np_logseries(self(), p); }
  double np_zipf(double a) { return vemo::np_zipf(self(), a); }
  void np_multinomial(int64_t n, const double* p, int64_t d, int64_t* out) {
    vemo::np_multinomial(self(), n, p, d, out);
  }
  void np_bytes(void* out, size_t n) { vemo::np_bytes(self(), static_cast<uint8_t*>(out), n); }

  // The legacy family's continuous draws, as mt_np_exponential(),
  // mt_np_gamma(), ... in R, one value per call with the domains given there
  // (see vemo/np_continuous.h). Those that take normals take them from this
  // engine's cache, as randn() does. Those whose rejection loops a parameter
  // could keep from ending give NaN for one outside the domain (NaN
  // included), drawing nothing.
  double np_standard_exponential() { return vemo::np_standard_exponential(self()); }
  double np_exponential(double scale = 1.0) { return vemo::np_exponential(self(), scale); }
  double np_standard_gamma(double shape) {
    return np_gamma_valid(shape) ? vemo::np_standard_gamma(self(), shape) : NAN;
  }
  double np_gamma(double shape, double scale = 1.0) {
    return np_gamma_valid(shape, scale) ? vemo::np_gamma(self(), shape, scale) : NAN;
  }
  double np_beta(double shape1, double shape2) {
    return np_beta_valid(shape1, shape2) ? vemo::np_beta(self(), shape1, shape2) : NAN;
  }
  double np_chisq(double df) { return np_chisq_valid(df) ? vemo::np_chisq(self(), df) : NAN; }
  double np_noncentral_chisq(double df, double ncp) {
    return np_chisq_valid(df) && np_noncentral_valid(df, ncp) ? vemo::np_noncentral_chisq(self(), df, ncp) : NAN;
  }
  double np_f(double df1, double df2) { return np_f_valid(df1, df2) ? vemo::np_f(self(), df1, df2) : NAN; }
  double np_noncentral_f(double df1, double df2, double ncp) {
    return np_f_valid(df1, df2) && np_noncentral_valid(df1, ncp) ? vemo::np_noncentral_f(self(), df1, df2, ncp)
                                                                   : NAN;
  }
  double np_t(double df) { return np_t_valid(df) ? vemo::np_t(self(), df) : NAN; }
  double np_cauchy(double location = 0.0, double scale = 1.0) { return vemo::np_cauchy(self(), location, scale); }
  double np_lognormal(double meanlog = 0.0, double sdlog = 1.0) {
    return vemo::np_lognormal(self(), meanlog, sdlog);
  }
  double np_pareto(double shape) { return vemo::np_pareto(self(), shape); }
  double np_weibull(double shape, double scale = 1.0) { return vemo::np_weibull(self(), shape, scale); }
  double np_power(double shape) { return vemo::np_power(self(), shape); }
  double np_laplace(double location = 0.0, double scale = 1.0) {
    return vemo::np_laplace(self(), location, scale);
  }
  double np_gumbel(double location = 0.0, double scale = 1.0) { return vemo::np_gumbel(self(), location, scale); }
  double np_logistic(double location = 0.0, double scale = 1.0) {
    return vemo::np_logistic(self(), location, scale);
  }
  double np_rayleigh(double scale = 1.0) { return vemo::np_rayleigh(self(), scale); }
  double np_wald(double mean, double scale) { return vemo::np_wald(self(), mean, scale); }
  double np_triangular(double min, double max, double mode) {
    return vemo::np_triangular(self(), min, max, mode);
  }
  double np_vonmises(double mu, double kappa) {
    return np_vonmises_valid(mu, kappa) ? vemo::np_vonmises(self(), mu, kappa) : NAN;
  }
  // One row of k values into out; shapes[j] = gamma_shape(alpha[j]), and
  // logs[0..k) is scratch.
  void np_dirichlet(const GammaShape* shapes, int k, double* out, double* logs) {
    vemo::np_dirichlet(self(), shapes, k, out, logs);
  }

  // Jumps ahead, as mt_jump() in R: count times 2^128 outputs. And a jump
  // of any n outputs, given g = mt_jump_poly(n) (see mt_jump_ahead). Both
  // discard the cached normal. Defined in vemo/mt19937_jump.h, included below.
  void jump(uint32_t count = 1);
  void jump_by(const MtPoly& g, const uint64_t* n, int n_words);

  // The record itself: read or write it to save and restore the state.
  MtState& state() { return *rec(); }
  const MtState& state() const { return *static_cast<const Derived*>(this)->record(); }

 private:
  MtState* rec() { return static_cast<Derived*>(this)->record(); }
  Derived& self() { return *static_cast<Derived*>(this); }
};

// An engine that owns its record; a copy is an independent generator that
// continues from the same point. Starts from the default seed.
class mt19937 : public mt19937_draws<mt19937> {
 public:
  mt19937() { mt_seed_default(&state_); }

  MtState* record() { return &state_; }
  const MtState* record() const { return &state_; }

 private:
  MtState state_;
};

// An engine that draws from a record it does not own (the record must
// outlive it); copies draw from the same record, as one stream.
class mt19937_ref : public mt19937_draws<mt19937_ref> {
 public:
  explicit mt19937_ref(MtState* state) : state_(state) {}

  MtState* record() { return state_; }
  const MtState* record() const { return state_; }

 private:
  MtState* state_;
};

}  // namespace vemo

// Last, once the engines are complete: their jump methods' definitions.
#include "mt19937_jump.h"

#endif
