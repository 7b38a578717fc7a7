// The PCG64 side of the shared fill path (host/fill.h). Where every value
// takes one output at least, Pcg64Draws hands out outputs made ahead in bulk
// (Pcg64Words; the record still ends right after the last one used);
// otherwise Pcg64OneByOne draws them one at a time from the record.
#ifndef VEMO_PCG64_FILL_H
#define VEMO_PCG64_FILL_H

#include <cstddef>

#include <vemo/pcg64.h>

#include "host/fill.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_words.h"

using Pcg64Draws = EngineDraws<Pcg64State, Pcg64Words>;
using Pcg64OneByOne = EngineDraws<Pcg64State, vemo::pcg64_ref>;

// A vector of `count` doubles from a fill that reads outputs made ahead:
// fill(words, out, n) writes n values, chunk by chunk.
template <class Fill>
SEXP fill_from_words(Pcg64State* state, int count, Fill fill) {
  return fill_vector<double>(count, [state, &fill](double* values, int start, int end) {
    Pcg64Words words(state);
    fill(words, values + start, static_cast<std::size_t>(end - start));
  });
}

#endif
