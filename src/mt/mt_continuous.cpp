#include "mt/mt_continuous.h"

#include <cmath>

#include "rounded.h"

void mt_fill_uniform(MtState* state, double* out, int64_t count, double min, double max) {
  mt_fill_doubles(state, out, count);
  vemo_scale_to_range(out, count, min, max);
}

// No product feeds a sum here, so nothing can be fused; the division stays a
// division (multiplying by 1 / rate would round differently).
void mt_fill_exponential(MtState* state, double* out, int64_t count, double rate) {
  mt_fill_doubles(state, out, count);
  for (int64_t i = 0; i < count; ++i) out[i] = -std::log(1.0 - out[i]) / rate;
}
