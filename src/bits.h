// Bit helpers shared by both generators' cores. Plain C++, no R headers.
#ifndef VEMO_BITS_H
#define VEMO_BITS_H

#include <cstdint>

// The smallest value of the form 2^k - 1 that is at least x.
inline uint64_t vemo_all_ones_at_least(uint64_t x) {
  x |= x >> 1;
  x |= x >> 2;
  x |= x >> 4;
  x |= x >> 8;
  x |= x >> 16;
  x |= x >> 32;
  return x;
}

#endif
