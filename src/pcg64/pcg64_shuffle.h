// Permutations from PCG64 by a Fisher-Yates pass from the top, each partner
// an interval draw (pcg64_interval): the 32-bit draws made in bulk, and the
// partners of a batch of steps settled several at a time where the
// processor has wide vectors. Plain C++; no R headers.
#ifndef VEMO_PCG64_SHUFFLE_H
#define VEMO_PCG64_SHUFFLE_H

#include <cstdint>

#include "pcg64/pcg64_core.h"

// Steps [from, to) of the length - 1: step s swaps perm[i], i = length - 1 -
// s, with perm[j] for j = pcg64_interval(state, i), the permutation and the
// record exactly as those calls one after another leave them.
void pcg64_shuffle_steps(Pcg64State* state, int32_t* perm, int32_t length, int64_t from, int64_t to);

#endif
