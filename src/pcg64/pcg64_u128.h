// 128-bit unsigned arithmetic on (high, low) halves for the PCG64 jumps and
// bulk paths; the arithmetic itself is the public header's.
#ifndef VEMO_PCG64_U128_H
#define VEMO_PCG64_U128_H

#include "pcg64/pcg64_core.h"

using vemo::U128;
using vemo::u128_mul_add;

constexpr U128 PCG64_MULT{PCG64_MULT_HI, PCG64_MULT_LO};

#endif
