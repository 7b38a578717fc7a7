// Uniform doubles on a range and exponential deviates from MT19937 uniforms.
#ifndef VEMO_MT_CONTINUOUS_H
#define VEMO_MT_CONTINUOUS_H

#include <cstdint>

#include "mt/mt_core.h"

// out[i] = min + (max - min) * u_i, each operation rounded on its own.
void mt_fill_uniform(MtState* state, double* out, int64_t count, double min, double max);

// out[i] = -log(1 - u_i) / rate: subtract, log, negate, divide.
void mt_fill_exponential(MtState* state, double* out, int64_t count, double rate);

#endif
