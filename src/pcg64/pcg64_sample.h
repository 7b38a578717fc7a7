// PCG64 samples for the package's routines: the rules of the public header
// (vemo/sampling.h) with the structures each size calls for and the bulk
// draws where they serve. The caller's Host supplies scratch memory and
// runs long loops in slices:
//   host.alloc<T>(count)             room for count Ts, freed by the caller
//   host.slices(count, chunk, step)  step(from, to) over [0, count) in
//                                    slices of chunk (interrupt checks
//                                    between them in the package)
// Plain C++; no R headers.
#ifndef VEMO_PCG64_SAMPLE_H
#define VEMO_PCG64_SAMPLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <vemo/sampling.h>

#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_draws.h"

namespace pcg64_sample {

// Steps that reach into a table at random are a likely cache miss each once
// it outgrows the cache: fewer of them go into a slice.
constexpr uint64_t RANDOM_ACCESS_SLICE = 1 << 14;
constexpr uint64_t SLICE = 1 << 16;

template <class Host>
uint64_t* zeroed(Host& host, uint64_t count) {
  uint64_t* words = host.template alloc<uint64_t>(count);
  host.slices(count, SLICE, [=](uint64_t from, uint64_t to) { std::memset(words + from, 0, (to - from) * 8); });
  return words;
}

template <class T, class Host>
void plus_one(T* out, uint64_t count, Host& host) {
  host.slices(count, SLICE, [=](uint64_t from, uint64_t to) {
    for (uint64_t i = from; i < to; ++i) out[i] = out[i] + 1;
  });
}

// Lemire's Fisher-Yates pass over out[0..k), steps from the top in slices.
template <class T, class Host>
void shuffle_lemire(vemo::pcg64_ref& e, T* out, uint64_t k, Host& host) {
  host.slices(k, RANDOM_ACCESS_SLICE, [&](uint64_t from, uint64_t to) {
    vemo::shuffle_lemire(e, out, k - from, k - to > 1 ? k - to : 1);
  });
}

// ---------------------------------------------------------------------------
// With replacement, equal weights: L(n - 1) per index plus 1, by the
// integers' bulk Lemire fill while the draws are half-words below 2^32 - 1.
template <class T>
void replace_fill(Pcg64State* state, uint64_t n, T* out, uint64_t count) {
  if (n == 1) {
    for (uint64_t i = 0; i < count; ++i) out[i] = 1;  // L(0) draws nothing
  } else if (n <= UINT32_MAX) {
    Pcg64Lemire lemire{0, static_cast<uint32_t>(n), 0, 0};
    int32_t offsets[1024];
    for (uint64_t done = 0; done < count;) {
      const uint64_t run = count - done < 1024 ? count - done : 1024;
      pcg64_fill_lemire(state, offsets, static_cast<std::size_t>(run), &lemire);
      for (uint64_t i = 0; i < run; ++i) out[done + i] = static_cast<T>(static_cast<uint32_t>(offsets[i]) + uint64_t{1});
      done += run;
    }
  } else {
    vemo::pcg64_ref e(state);
    for (uint64_t i = 0; i < count; ++i) out[i] = static_cast<T>(vemo::bounded_lemire(e, n - 1) + 1);
  }
}

// ---------------------------------------------------------------------------
// Without replacement.

// Floyd's set for a population small next to the sample: a bit an index.
class BitSet {
 public:
  explicit BitSet(uint64_t* words) : words_(words) {}
  static uint64_t words_for(uint64_t n) { return (n + 63) / 64; }
  bool insert(uint64_t v) {
    const uint64_t bit = uint64_t{1} << (v & 63);
    if (words_[v >> 6] & bit) return false;
    words_[v >> 6] |= bit;
    return true;
  }

 private:
  uint64_t* words_;
};

// Steps [from, to) of the k are the method's steps for the first
// n - k + to indices.
template <class Set, class T, class Host>
void floyd_fill(vemo::pcg64_ref& e, uint64_t n, uint64_t k, Set& seen, T* out, Host& host) {
  host.slices(k, RANDOM_ACCESS_SLICE, [&](uint64_t from, uint64_t to) {
    vemo::sample_floyd(e, n - k + to, to - from, seen, out + from);
  });
}

// A bit set while it takes no more room than the hashed one.
template <class T, class Host>
void floyd(Pcg64State* state, uint64_t n, uint64_t k, bool shuffle, T* out, Host& host) {
  vemo::pcg64_ref e(state);
  const uint64_t capacity = vemo::IndexSet::capacity_for(k);
  if (BitSet::words_for(n) <= capacity) {
    BitSet seen(zeroed(host, BitSet::words_for(n)));
    floyd_fill(e, n, k, seen, out, host);
  } else {
    vemo::IndexSet seen(zeroed(host, capacity), capacity);
    floyd_fill(e, n, k, seen, out, host);
  }
  if (shuffle) shuffle_lemire(e, out, k, host);
}

template <class Items, class T, class Host>
void tail_fill(vemo::pcg64_ref& e, uint64_t n, uint64_t k, Items& items, T* out, Host& host) {
  host.slices(k, RANDOM_ACCESS_SLICE, [&](uint64_t from, uint64_t to) {
    vemo::sample_tail_shuffle(e, n, k, items, out, from, to);
  });
}

// Whether the tail shuffle keeps the rest of the sequence as an array: while
// that takes no more room than a table of the entries that move, or 64 MB.
inline bool tail_is_dense(uint64_t n, uint64_t k) {
  return n <= (uint64_t{1} << 24) || (n <= 8 * k && n <= UINT32_MAX);
}

template <class T, class Host>
void tail_shuffle(Pcg64State* state, uint64_t n, uint64_t k, T* out, Host& host) {
  vemo::pcg64_ref e(state);
  if (n == k) {
    // The whole pass, in the result itself.
    host.slices(n, SLICE, [=](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) out[i] = static_cast<T>(i);
    });
    shuffle_lemire(e, out, k, host);
  } else if (tail_is_dense(n, k)) {
    uint32_t* a = host.template alloc<uint32_t>(n);
    host.slices(n, SLICE, [=](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) a[i] = static_cast<uint32_t>(i);
    });
    vemo::DenseItems<uint32_t> items(a);
    tail_fill(e, n, k, items, out, host);
  } else {
    const uint64_t capacity = vemo::SparseItems::capacity_for(k);
    vemo::SparseItems items(zeroed(host, capacity), host.template alloc<uint64_t>(capacity), capacity);
    tail_fill(e, n, k, items, out, host);
  }
}

// k indices of 0..n-1 (k <= n) plus 1 into out[0..k).
template <class T, class Host>
void without(Pcg64State* state, uint64_t n, uint64_t k, bool shuffle, T* out, Host& host) {
  if (k == 0) return;
  if (vemo::sample_by_tail_shuffle(n, k, shuffle)) {
    tail_shuffle(state, n, k, out, host);
  } else {
    floyd(state, n, k, shuffle, out, host);
  }
  plus_one(out, k, host);
}

// ---------------------------------------------------------------------------
// Weights with replacement: the guide to the quotients, with buckets enough
// for a draw to find its index in a step or two, no more than the weights
// or the draws need, and at most 2^20.
inline int guide_bits(int64_t n, uint64_t count) {
  const uint64_t reach = static_cast<uint64_t>(n) < count ? static_cast<uint64_t>(n) : count;
  int bits = 0;
  while (bits < 20 && (uint64_t{1} << bits) < reach) ++bits;
  return bits;
}

template <class Host>
vemo::WeightedIndex weighted_guide(const double* p, int64_t n, uint64_t count, Host& host) {
  double* q = host.template alloc<double>(static_cast<uint64_t>(n));
  vemo::weighted_cumulative(p, n, q);
  const int bits = guide_bits(n, count);
  int64_t* first = host.template alloc<int64_t>((uint64_t{1} << bits) + 1);
  return vemo::weighted_index_guide(q, n, bits, first);
}

// One 53-bit double per index, made in bulk.
template <class T>
void weighted_fill(Pcg64State* state, const vemo::WeightedIndex& w, T* out, uint64_t count) {
  double u[512];
  for (uint64_t done = 0; done < count;) {
    const uint64_t run = count - done < 512 ? count - done : 512;
    pcg64_fill_doubles(state, u, static_cast<std::size_t>(run));
    for (uint64_t i = 0; i < run; ++i) out[done + i] = static_cast<T>(vemo::weighted_index(w, u[i]) + 1);
    done += run;
  }
}

}  // namespace pcg64_sample

#endif
