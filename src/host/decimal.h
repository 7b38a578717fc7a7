// Decimal digits to 32-bit words, for seeds and distances written as long
// decimal strings. Schoolbook: each group of nine digits multiplies the words
// so far by 10^9 and adds the group, in 64-bit steps that cannot overflow
// ((2^32 - 1) * 10^9 + 2^32 < 2^64). Quadratic, but a word-sized step per
// digit group and word: 20,000 digits take a few milliseconds.
#ifndef VEMO_HOST_DECIMAL_H
#define VEMO_HOST_DECIMAL_H

#include <cstddef>
#include <cstdint>

// The value of digits[0..n) ('0' to '9' only, n >= 1) as words, least
// significant first, into `words`, which has room for n / 9 + 1 words.
// Returns the number of words used, at least 1, with no leading zero word
// but for the value 0 itself.
inline std::size_t decimal_to_words(const char* digits, std::size_t n, uint32_t* words) {
  std::size_t used = 1;
  words[0] = 0;
  std::size_t group = n % 9 == 0 ? 9 : n % 9;  // the first group takes the odd digits
  for (std::size_t at = 0; at < n; at += group, group = 9) {
    uint32_t value = 0, scale = 1;
    for (std::size_t k = 0; k < group; ++k) {
      value = value * 10 + static_cast<uint32_t>(digits[at + k] - '0');
      scale *= 10;
    }
    uint64_t carry = value;
    for (std::size_t i = 0; i < used; ++i) {
      const uint64_t v = static_cast<uint64_t>(words[i]) * scale + carry;
      words[i] = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) words[used++] = static_cast<uint32_t>(carry);
  }
  return used;
}

#endif
