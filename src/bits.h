// Bit helpers shared by both generators' cores. Plain C++, no R headers.
#ifndef VEMO_BITS_H
#define VEMO_BITS_H

#include <cstdint>

#include <vemo/common.h>

// The smallest value of the form 2^k - 1 that is at least x (the public
// header's, under the name the cores use).
inline uint64_t vemo_all_ones_at_least(uint64_t x) { return vemo::detail::all_ones_at_least(x); }

#endif
