// The one place that includes R's C API; native code that talks to R includes this.
#ifndef VEMO_HOST_R_H
#define VEMO_HOST_R_H

#define R_NO_REMAP
#include <R.h>
#include <Rinternals.h>

// Long vector draws are filled in chunks of this many elements, with a check
// for a user interrupt between chunks: often enough to stop a draw of 10^9
// values promptly, rare enough to cost nothing per element. Interrupting is
// safe because results and scratch memory belong to R. Loops whose steps
// cost far more than a sequential fill (random access into a large vector)
// use a smaller chunk, to keep each to a few milliseconds.
constexpr int VEMO_CHUNK = 1 << 16;

inline int vemo_chunk_end(int start, int count, int chunk = VEMO_CHUNK) {
  return count - start > chunk ? start + chunk : count;
}

#endif
