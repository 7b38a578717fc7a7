// The checksum of a saved generator record: a 64-bit hash that catches
// accidental damage (a changed byte, a cut or a swap), not tampering. Fed in
// pieces; each 8-byte big-endian word goes through a multiply-rotate mix, as
// in the xxHash and MurmurHash families, so a round trip through serialize()
// costs well under a microsecond for an MT19937 record.
#ifndef VEMO_HOST_CHECKSUM_H
#define VEMO_HOST_CHECKSUM_H

#include <cstddef>
#include <cstdint>

struct Checksum {
  uint64_t hash = 0x243F6A8885A308D3u;  // any odd start; the digits of pi
  uint64_t word = 0;                    // bytes of an unfinished word, big-endian
  uint64_t length = 0;                  // bytes fed so far
};

namespace checksum_detail {
constexpr uint64_t K1 = 0x9E3779B97F4A7C15u;
constexpr uint64_t K2 = 0xC2B2AE3D27D4EB4Fu;
inline uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
inline void mix(Checksum* c, uint64_t w) { c->hash = rotl(c->hash ^ (w * K1), 31) * K2; }
}  // namespace checksum_detail

inline void checksum_feed(Checksum* c, const uint8_t* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    c->word = (c->word << 8) | data[i];
    if (++c->length % 8 == 0) {
      checksum_detail::mix(c, c->word);
      c->word = 0;
    }
  }
}

// The length goes in last, so inputs that differ only by trailing zero bytes
// differ; a final avalanche spreads every bit over the result.
inline uint64_t checksum_finish(Checksum c) {
  if (c.length % 8 != 0) checksum_detail::mix(&c, c.word);
  checksum_detail::mix(&c, c.length);
  uint64_t h = c.hash;
  h = (h ^ (h >> 33)) * checksum_detail::K2;
  h = (h ^ (h >> 29)) * checksum_detail::K1;
  return h ^ (h >> 32);
}

#endif
