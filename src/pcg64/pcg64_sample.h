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

// Lemire's Fisher-Yates pass over out[0..k) from the top, in slices.
template <class T, class Host>
void shuffle_lemire(Pcg64State* state, T* out, uint64_t k, Host& host) {
  vemo::pcg64_ref e(state);
  host.slices(k, RANDOM_ACCESS_SLICE, [&](uint64_t from, uint64_t to) {
    vemo::shuffle_lemire(e, out, k - from, k - to > 1 ? k - to : 1);
  });
}

// L(r) for r rising by one from each draw to the next, 1 <= r <= 2^32 - 2,
// drawn as vemo::bounded_lemire() draws it. Its threshold (2^32 - e) mod e,
// e = r + 1, is 2^32 - q e for q = floor(2^32 / e), which changes seldom as
// e rises: the threshold is followed from one e to the next (q less each
// time) instead of divided out afresh, as the draws of a large range need
// it often.
class LemireRising {
 public:
  explicit LemireRising(uint64_t r) : e_(r + 1) { divide(); }
  template <class Engine>
  uint64_t draw(Engine& g) {
    uint64_t m = static_cast<uint64_t>(g.next32()) * e_;
    while ((m & 0xFFFFFFFFu) < threshold_) m = static_cast<uint64_t>(g.next32()) * e_;
    next();
    return m >> 32;
  }

 private:
  void divide() {
    q_ = (uint64_t{1} << 32) / e_;
    threshold_ = (uint64_t{1} << 32) - q_ * e_;
  }
  void next() {
    ++e_;
    if (threshold_ >= q_) {
      threshold_ -= q_;
    } else {
      divide();
    }
  }
  uint64_t e_, q_, threshold_;
};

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
  const uint64_t* home_of(uint64_t v) const { return words_ + (v >> 6); }
  bool insert(uint64_t v) {
    const uint64_t bit = uint64_t{1} << (v & 63);
    if (words_[v >> 6] & bit) return false;
    words_[v >> 6] |= bit;
    return true;
  }

 private:
  uint64_t* words_;
};

// Floyd's steps [from, to) of the k. The draws do not depend on what the
// set holds, so they are made a batch ahead (in the same order) and the
// slots they will probe are prefetched: on a set larger than the caches the
// probes then wait on memory in parallel rather than one after another.
template <class Set, class T>
void floyd_run(vemo::pcg64_ref& e, uint64_t n, uint64_t k, Set& seen, T* out, uint64_t from, uint64_t to) {
  constexpr uint64_t batch = 256, ahead = 16;
  uint64_t drawn[batch];
  const uint64_t first = n - k;
  uint64_t t = from;
  if (first + t == 0 && t < to) {
    seen.insert(0);  // L(0) draws nothing
    out[t++] = 0;
  }
  LemireRising rising(n <= UINT32_MAX ? first + t : 1);
  for (; t < to;) {
    const uint64_t run = to - t < batch ? to - t : batch;
    for (uint64_t b = 0; b < run; ++b) {
      drawn[b] = n <= UINT32_MAX ? rising.draw(e) : vemo::bounded_lemire(e, first + t + b);
    }
    for (uint64_t b = 0; b < run; ++b) {
#if defined(__GNUC__) || defined(__clang__)
      if (b + ahead < run) __builtin_prefetch(seen.home_of(drawn[b + ahead]), 1);
#endif
      uint64_t v = drawn[b];
      if (!seen.insert(v)) {
        v = first + t + b;  // new: every index taken so far is below it
        seen.insert(v);
      }
      out[t + b] = static_cast<T>(v);
    }
    t += run;
  }
}

template <class Set, class T, class Host>
void floyd_fill(Pcg64State* state, uint64_t n, uint64_t k, Set& seen, T* out, Host& host) {
  vemo::pcg64_ref e(state);
  host.slices(k, RANDOM_ACCESS_SLICE, [&](uint64_t from, uint64_t to) { floyd_run(e, n, k, seen, out, from, to); });
}

inline uint64_t hashed_capacity(uint64_t k) { return vemo::IndexSet<>::capacity_for(2 * k); }

template <class Key, class T, class Host>
void floyd_hashed(Pcg64State* state, uint64_t n, uint64_t k, T* out, Host& host) {
  const uint64_t capacity = hashed_capacity(k);
  Key* slots = host.template alloc<Key>(capacity);
  host.slices(capacity, SLICE, [=](uint64_t from, uint64_t to) {
    std::memset(slots + from, 0, (to - from) * sizeof(Key));
  });
  vemo::IndexSet<Key> seen(slots, capacity);
  floyd_fill(state, n, k, seen, out, host);
}

// A bit set while it takes no more room than the hashed one; keys of 32 bits
// while they hold n. The hashed set is kept at most a quarter full: a probe
// then seldom goes past the first slot.
template <class T, class Host>
void floyd(Pcg64State* state, uint64_t n, uint64_t k, bool shuffle, T* out, Host& host) {
  if (BitSet::words_for(n) * 8 <= hashed_capacity(k) * 4) {
    BitSet seen(zeroed(host, BitSet::words_for(n)));
    floyd_fill(state, n, k, seen, out, host);
  } else if (n < UINT32_MAX) {
    floyd_hashed<uint32_t>(state, n, k, out, host);
  } else {
    floyd_hashed<uint64_t>(state, n, k, out, host);
  }
  if (shuffle) shuffle_lemire(state, out, k, host);
}

template <class Items, class T, class Host>
void tail_fill(Pcg64State* state, uint64_t n, uint64_t k, Items& items, T* out, Host& host) {
  vemo::pcg64_ref e(state);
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
  if (n == k) {
    // The whole pass, in the result itself.
    host.slices(n, SLICE, [=](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) out[i] = static_cast<T>(i);
    });
    shuffle_lemire(state, out, k, host);
  } else if (tail_is_dense(n, k)) {
    uint32_t* a = host.template alloc<uint32_t>(n);
    host.slices(n, SLICE, [=](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) a[i] = static_cast<uint32_t>(i);
    });
    vemo::DenseItems<uint32_t> items(a);
    tail_fill(state, n, k, items, out, host);
  } else {
    const uint64_t capacity = vemo::SparseItems::capacity_for(k);
    vemo::SparseItems items(zeroed(host, capacity), host.template alloc<uint64_t>(capacity), capacity);
    tail_fill(state, n, k, items, out, host);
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
