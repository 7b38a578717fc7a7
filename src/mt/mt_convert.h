// Conversions from R's numbers and bytes to MT19937 seed material. Pure
// functions with no R headers: every double, NaN and infinities included,
// maps to a defined word, and no out-of-range value ever reaches a cast.
#ifndef VEMO_MT_CONVERT_H
#define VEMO_MT_CONVERT_H

#include <cstddef>
#include <cstdint>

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

// Byte seeds: the bytes are read as one big-endian integer, whose 32-bit
// words least significant first form the key. Leading zero bytes carry no
// weight, so only the significant bytes count toward the key length; 0 means
// every byte is zero.
inline size_t mt_key_length_from_bytes(const uint8_t* bytes, size_t length) {
  size_t first = 0;
  while (first < length && bytes[first] == 0) ++first;
  size_t significant = length - first;
  return significant / 4 + (significant % 4 != 0);
}

// Fills key[0..count) for count = mt_key_length_from_bytes(bytes, length).
// Word j ends at byte length - 4j; the last word may be short, and any zero
// bytes it picks up before the first significant one add nothing.
inline void mt_key_from_bytes(const uint8_t* bytes, size_t length, uint32_t* key, size_t count) {
  for (size_t j = 0; j < count; ++j) {
    size_t end = length - 4 * j;
    uint32_t word = 0;
    if (end >= 4) {
      const uint8_t* p = bytes + end - 4;
      word = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
             static_cast<uint32_t>(p[2]) << 8 | p[3];
    } else {
      for (size_t i = 0; i < end; ++i) word = (word << 8) | bytes[i];
    }
    key[j] = word;
  }
}

// A byte seed is the bytes followed by their 64-byte digest. The digest
// fills exactly the 16 lowest key words, so the key is built from the two
// parts in place, without copying the bytes next to the digest first.
inline size_t mt_seed_key_length(const uint8_t* bytes, size_t length, const uint8_t digest[64]) {
  size_t high = mt_key_length_from_bytes(bytes, length);
  return high > 0 ? 16 + high : mt_key_length_from_bytes(digest, 64);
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

#endif
