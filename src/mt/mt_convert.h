// Conversions from R's numbers and bytes to MT19937 seed material. Pure
// functions with no R headers: every double, NaN and infinities included,
// maps to a defined word, and no out-of-range value ever reaches a cast.
// The byte conversions are part of the engine header.
#ifndef VEMO_MT_CONVERT_H
#define VEMO_MT_CONVERT_H

#include <cstddef>
#include <cstdint>

#include <vemo/mt19937.h>

constexpr double MT_TWO_63 = 9223372036854775808.0;
constexpr double MT_TWO_64 = 18446744073709551616.0;

// A key or state word from a double: truncated toward zero, low 32 bits.
// Accepts [-2^63, 2^64); values from 2^63 have 2^63 taken off first (exact,
// and a multiple of 2^32, so the low word is that of the value itself).
// NaN, infinities and everything outside the range give 0.
inline uint32_t mt_word_from_double(double d) {
  if (!(d >= -MT_TWO_63 && d < MT_TWO_64)) return 0;
  if (d >= MT_TWO_63) d -= MT_TWO_63;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(d)));
}

// A scalar seed from a double: as above but only over [-2^63, 2^63), so
// seeds from 2^63 up give 0 where the word conversion reduces them.
inline uint32_t mt_seed_from_double(double d) {
  if (!(d >= -MT_TWO_63 && d < MT_TWO_63)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(d)));
}

// Byte seeds: the key from the bytes and their digest.
using vemo::mt_key_from_bytes;
using vemo::mt_key_length_from_bytes;
using vemo::mt_seed_key_from_bytes;
using vemo::mt_seed_key_length;

#endif
