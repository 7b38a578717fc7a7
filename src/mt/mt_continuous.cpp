#include "mt/mt_continuous.h"

#include <cmath>

#include "rounded.h"

// The formulas are the engine header's, as for single draws.
void mt_fill_uniform(MtState* state, double* out, int64_t count, double min, double max) {
  mt_fill_from_uniforms(state, out, count, [=](double u) { return vemo::uniform_from(u, min, max); });
}

void mt_fill_exponential(MtState* state, double* out, int64_t count, double rate) {
  mt_fill_from_uniforms(state, out, count, [=](double u) { return vemo::exponential_from(u, rate); });
}
