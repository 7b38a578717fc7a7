// The swap pass that both generators' permutations and pool samples share.
// Plain C++, no R headers.
#ifndef VEMO_SHUFFLE_RUN_H
#define VEMO_SHUFFLE_RUN_H

#include <cstdint>

// Steps whose partners are drawn before their swaps.
constexpr int VEMO_SWAP_BATCH = 512;

// Steps [from, to) of a pass where step s swaps data[place(s)] with
// data[at(p)], p its partner. The positions depend only on the draws, never
// on the data, so draw(start, count, partner) makes the partners of steps
// start .. start + count - 1 (count at most VEMO_SWAP_BATCH) a batch ahead,
// in the order the steps take them, and the entries a few steps ahead are
// prefetched: on a vector larger than the caches the swaps then wait on
// memory in parallel rather than one after another. `Pad` gives draw() room
// past the batch's last partner.
template <class Partner, int Pad = 0, class T, class Draw, class Place, class At>
inline void vemo_swap_run(T* data, int64_t from, int64_t to, Draw draw, Place place, At at) {
  constexpr int ahead = 32;
  Partner partner[VEMO_SWAP_BATCH + Pad];
  for (int64_t start = from; start < to; start += VEMO_SWAP_BATCH) {
    const int count = to - start < VEMO_SWAP_BATCH ? static_cast<int>(to - start) : VEMO_SWAP_BATCH;
    draw(start, count, partner);
    for (int b = 0; b < count; ++b) {
#if defined(__GNUC__) || defined(__clang__)
      if (b + ahead < count) __builtin_prefetch(data + at(partner[b + ahead]), 1);
#endif
      const int64_t i = place(start + b);
      const int64_t j = at(partner[b]);
      const T swap = data[i];
      data[i] = data[j];
      data[j] = swap;
    }
  }
}

#endif
