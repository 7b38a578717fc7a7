// The one place that includes R's C API; native code that talks to R includes this.
#ifndef VEMO_HOST_R_H
#define VEMO_HOST_R_H

#define R_NO_REMAP
#include <R.h>
#include <Rinternals.h>

// Long vector draws are filled in chunks of this many elements, with a check
// for a user interrupt between chunks: often enough to stop a draw of 10^9
// values promptly, rare enough to cost nothing per element. Interrupting is
// safe because results and scratch memory belong to R.
constexpr int VEMO_CHUNK = 1 << 16;

inline int vemo_chunk_end(int start, int count) {
  return count - start > VEMO_CHUNK ? start + VEMO_CHUNK : count;
}

#endif
