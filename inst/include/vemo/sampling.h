// vemo's sampling draws on PCG64, fixed bit for bit: uniform integers on
// 0..r by Lemire's method and by masked rejection, Fisher-Yates passes over
// a sequence, samples with and without replacement (Floyd's method, the
// tail of a partial shuffle, weights by cumulative sums and by rounds),
// random bytes, Zipf values by rejection and the multivariate
// hypergeometric (by marginals and by counting a shuffled urn).
//
// Each draw is a function over an engine that has next32() (a 32-bit
// half-word: a pending one first, else the low half of a new output whose
// high half becomes pending), next64() (one output, a pending half-word
// left as it is) and random() (the top 53 bits of one output, in [0, 1)).
// Which of them a draw calls, and in what order, is part of its rule.
// Indices are 0-based.
//
// C++11 or later; no R headers, no exceptions, no allocation, no global
// state: a draw that needs room is handed it by the caller. Nothing is
// checked at run time: each function states what it expects.
#ifndef VEMO_SAMPLING_H
#define VEMO_SAMPLING_H

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common.h"
#include "discrete.h"

namespace vemo {

namespace detail {

// The 128-bit product a * b: returns its high half and sets *low.
inline uint64_t wide_product(uint64_t a, uint64_t b, uint64_t* low) {
#if defined(__SIZEOF_INT128__) && !defined(VEMO_PCG64_PORTABLE)
  __extension__ typedef unsigned __int128 u128;
  const u128 m = static_cast<u128>(a) * b;
  *low = static_cast<uint64_t>(m);
  return static_cast<uint64_t>(m >> 64);
#else
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0;
  const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  *low = a * b;
  return a1 * b1 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Uniform integers on 0..r, r < 2^64 - 1.

// Lemire's nearly divisionless method: the high half of a draw times r + 1,
// drawn again (rarely) while the low half is below (2^N - (r + 1)) mod
// (r + 1). Nothing is drawn for r = 0; half-words up to r = 2^32 - 2; a
// half-word as it is for r = 2^32 - 1; whole outputs above, which leave a
// pending half-word pending.
template <class Engine>
inline uint64_t bounded_lemire(Engine& e, uint64_t r) {
  if (r == 0) return 0;
  if (r < 0xFFFFFFFFu) {
    const uint32_t range = static_cast<uint32_t>(r + 1);
    uint64_t m = static_cast<uint64_t>(e.next32()) * range;
    if (static_cast<uint32_t>(m) < range) {
      const uint32_t threshold = (0u - range) % range;
      while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(e.next32()) * range;
    }
    return m >> 32;
  }
  if (r == 0xFFFFFFFFu) return e.next32();
  const uint64_t range = r + 1;
  uint64_t low;
  uint64_t high = detail::wide_product(e.next64(), range, &low);
  if (low < range) {
    const uint64_t threshold = (0 - range) % range;
    while (low < threshold) high = detail::wide_product(e.next64(), range, &low);
  }
  return high;
}

// Masked rejection: a draw under the smallest all-ones mask covering r,
// again until it is at most r. Nothing is drawn for r = 0; half-words up to
// r = 2^32 - 1, whole outputs above.
template <class Engine>
inline uint64_t bounded_masked(Engine& e, uint64_t r) {
  return detail::masked_rejection(
      r, [&e]() -> uint64_t { return e.next32(); }, [&e]() -> uint64_t { return e.next64(); });
}

// ---------------------------------------------------------------------------
// Fisher-Yates passes over a[0..k): for i = k - 1 down to stop (>= 1), a[i]
// swaps with a[j], j uniform on 0..i. Nothing is drawn when k - 1 < stop.
// Step i depends only on i, so a pass may be run in slices from the top:
// (a, k, s1), then (a, s1, s2), and so on.

namespace detail {

template <class Engine, class T, class Draw>
inline void fisher_yates(Engine& e, T* a, uint64_t k, uint64_t stop, Draw draw) {
  for (uint64_t i = k; i-- > stop;) {
    const uint64_t j = draw(e, i);
    const T swap = a[i];
    a[i] = a[j];
    a[j] = swap;
  }
}

}  // namespace detail

// With j by masked rejection, as pcg64_shuffle() and pcg64_permuted() in R.
template <class Engine, class T>
inline void shuffle_masked(Engine& e, T* a, uint64_t k, uint64_t stop = 1) {
  detail::fisher_yates(e, a, k, stop, [](Engine& g, uint64_t i) { return bounded_masked(g, i); });
}

// With j by Lemire's method, as the sampling without replacement.
template <class Engine, class T>
inline void shuffle_lemire(Engine& e, T* a, uint64_t k, uint64_t stop = 1) {
  detail::fisher_yates(e, a, k, stop, [](Engine& g, uint64_t i) { return bounded_lemire(g, i); });
}

// ---------------------------------------------------------------------------
// Samples of k indices from 0..n-1.

// With replacement, equal weights: out[t] = L(n - 1), one after another.
// n >= 1.
template <class Engine, class T>
inline void sample_replace(Engine& e, uint64_t n, T* out, uint64_t k) {
  for (uint64_t t = 0; t < k; ++t) out[t] = static_cast<T>(bounded_lemire(e, n - 1));
}

// Without replacement, the method and the order follow the population and
// the sample: a large share of a population over 10000 is the tail of a
// partial shuffle, anything else Floyd's method. `shuffled` asks for a
// uniformly random order, which only Floyd's method needs a pass for.
inline bool sample_by_tail_shuffle(uint64_t n, uint64_t k, bool shuffled) {
  const uint64_t cutoff = shuffled ? 50 : 20;
  return n > 10000 && k > n / cutoff;
}

namespace detail {

// Open addressing with linear probing over a power of two of slots, each
// key an index + 1 so that 0 marks a slot empty (Key holds the largest
// index + 1). A search starts where Fibonacci hashing puts the key: the top
// bits of key times 2^64 / golden ratio.
template <class Key>
class OpenSlots {
 public:
  OpenSlots(Key* keys, uint64_t capacity) : keys_(keys), mask_(capacity - 1), shift_(64) {
    for (uint64_t c = capacity; c > 1; c >>= 1) --shift_;
  }
  // The smallest power of two of slots that keeps k keys at most half full.
  static uint64_t capacity_for(uint64_t k) {
    uint64_t capacity = 16;
    while (capacity / 2 < k) capacity *= 2;
    return capacity;
  }
  // Where a search for index i starts, for a caller that prefetches it.
  const Key* home_of(uint64_t i) const { return keys_ + ((i + 1) * 0x9E3779B97F4A7C15u >> shift_); }
  // The slot holding index i, or the empty one where it would go.
  Key* find(uint64_t i) const {
    const Key key = static_cast<Key>(i + 1);
    uint64_t slot = static_cast<uint64_t>(home_of(i) - keys_);
    while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & mask_;
    return keys_ + slot;
  }

 protected:
  Key* keys_;

 private:
  uint64_t mask_;
  int shift_;
};

}  // namespace detail

// A set of indices for Floyd's method, over caller's `slots`:
// capacity_for(k) of them for k indices, all 0. Key holds n (uint32_t for
// populations below 2^32 halves the room).
template <class Key = uint64_t>
class IndexSet : private detail::OpenSlots<Key> {
  using Slots = detail::OpenSlots<Key>;

 public:
  IndexSet(Key* slots, uint64_t capacity) : Slots(slots, capacity) {}
  using Slots::capacity_for;
  using Slots::home_of;
  // Whether v was new; it is in the set afterwards.
  bool insert(uint64_t v) {
    Key* slot = Slots::find(v);
    if (*slot != 0) return false;
    *slot = static_cast<Key>(v + 1);
    return true;
  }
};

// Floyd's method, k <= n, into out[0..k): for j = n - k up to n - 1, v =
// L(j), or j when v is already taken. `seen` is empty, with room for k
// indices, and has insert(v) -> whether v was new. Unless the caller then
// runs shuffle_lemire(e, out, k), the order is that of the steps, which is
// not uniformly random.
template <class Engine, class Set, class T>
inline void sample_floyd(Engine& e, uint64_t n, uint64_t k, Set& seen, T* out) {
  uint64_t t = 0;
  for (uint64_t j = n - k; j < n; ++j, ++t) {
    uint64_t v = bounded_lemire(e, j);
    if (!seen.insert(v)) {
      v = j;
      seen.insert(v);
    }
    out[t] = static_cast<T>(v);
  }
}

// The tail of a partial shuffle, 1 <= k <= n: a Fisher-Yates pass with
// Lemire's draws over a = 0..n-1 from the top down to max(n - k, 1), and
// out[0..k) = a[n - k..n). Each step fixes a[i] for good, so it is written
// out as it is drawn and only a[j] is kept. `items` holds the rest of a:
// get(i) (i itself until set) and set(i, value); see DenseItems and
// SparseItems. Runs steps [from, to) of the k (step s takes i = n - 1 - s),
// so that a long pass can be run in slices.
template <class Engine, class Items, class T>
inline void sample_tail_shuffle(Engine& e, uint64_t n, uint64_t k, Items& items, T* out,
                                uint64_t from, uint64_t to) {
  const uint64_t first = n - k;
  for (uint64_t s = from; s < to; ++s) {
    const uint64_t i = n - 1 - s;
    if (i == 0) {
      out[0] = static_cast<T>(items.get(0));  // what the pass leaves at the bottom
      break;
    }
    const uint64_t j = bounded_lemire(e, i);
    out[i - first] = static_cast<T>(items.get(j));
    items.set(j, items.get(i));
  }
}

template <class Engine, class Items, class T>
inline void sample_tail_shuffle(Engine& e, uint64_t n, uint64_t k, Items& items, T* out) {
  sample_tail_shuffle(e, n, k, items, out, 0, k);
}

// The rest of a as an array of n entries, filled with 0..n-1 by the caller
// (Value must hold n - 1).
template <class Value>
class DenseItems {
 public:
  explicit DenseItems(Value* a) : a_(a) {}
  uint64_t get(uint64_t i) const { return a_[i]; }
  void set(uint64_t i, uint64_t v) { a_[i] = static_cast<Value>(v); }

 private:
  Value* a_;
};

// The rest of a as the entries that differ from their index, for n too
// large for an array, over caller's `keys` and `values` (capacity_for(k) of
// each for k steps, keys all 0).
class SparseItems : private detail::OpenSlots<uint64_t> {
 public:
  SparseItems(uint64_t* keys, uint64_t* values, uint64_t capacity)
      : OpenSlots(keys, capacity), values_(values) {}
  using OpenSlots::capacity_for;  // each step sets one entry
  uint64_t get(uint64_t i) const {
    const uint64_t* slot = find(i);
    return *slot == 0 ? i : values_[slot - keys_];
  }
  void set(uint64_t i, uint64_t v) {
    uint64_t* slot = find(i);
    *slot = i + 1;
    values_[slot - keys_] = v;
  }

 private:
  uint64_t* values_;
};

// ---------------------------------------------------------------------------
// Weighted samples. Weights p[0..n) are finite, not negative, with a
// positive sum. The cumulative sums c[i] = c[i - 1] + p[i] are added in
// order, T = c[n - 1], q[i] = c[i] / T (q[n - 1] = 1); the index for a
// uniform u is the number of q[i] <= u, which is below n, and a zero weight
// is never drawn. (Not the number of c[i] <= u * T: the two differ.)

// q[0..n) from p[0..n).
inline void weighted_cumulative(const double* p, int64_t n, double* q) {
  double c = p[0];
  q[0] = c;
  for (int64_t i = 1; i < n; ++i) {
    c = c + p[i];
    q[i] = c;
  }
  const double total = q[n - 1];
  for (int64_t i = 0; i < n; ++i) q[i] = q[i] / total;
}

// The q of a sample with replacement and a guide to them: 2^bits buckets
// of [0, 1) by the leading bits of u, and first[b] (b = 0..2^bits) the number
// of q[i] <= b 2^-bits, at most n - 1. An index in bucket b is then at least
// first[b] and at most first[b + 1], and only q[first[b]..first[b + 1])
// need comparing.
struct WeightedIndex {
  const double* q;
  int64_t n;
  const int64_t* first;
  double buckets;  // 2^bits
};

// Fills first[0..2^bits] (bits at most 62) for q[0..n).
inline WeightedIndex weighted_index_guide(const double* q, int64_t n, int bits, int64_t* first) {
  const uint64_t buckets = uint64_t{1} << bits;
  const double scale = std::ldexp(1.0, -bits);
  int64_t i = 0;
  for (uint64_t b = 0; b <= buckets; ++b) {
    const double edge = static_cast<double>(b) * scale;  // exact
    while (i < n && q[i] <= edge) ++i;
    first[b] = i < n - 1 ? i : n - 1;
  }
  return WeightedIndex{q, n, first, static_cast<double>(buckets)};
}

// The index for u in [0, 1): the first i in the bucket's range with
// q[i] > u.
inline int64_t weighted_index(const WeightedIndex& w, double u) {
  const uint64_t b = static_cast<uint64_t>(u * w.buckets);  // exact, below 2^bits
  int64_t lo = w.first[b], hi = w.first[b + 1];
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (w.q[mid] <= u) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// With replacement: one U() per index.
template <class Engine, class T>
inline void sample_weighted_replace(Engine& e, const WeightedIndex& w, T* out, uint64_t k) {
  for (uint64_t t = 0; t < k; ++t) out[t] = static_cast<T>(weighted_index(w, e.random()));
}

// Without replacement, k at most the number of positive weights, by rounds:
// with r = k - (indices found so far), draw r U() first; the weights of the
// indices found are 0; form q; each u in turn gives its index, kept if it
// is new in this round (one found before cannot recur, its weight being 0).
// w[0..n) is a copy of the weights, which this zeroes as their indices are
// found; c[0..n) and u[0..k) are scratch; out[0..k) the indices in the
// order found. Each round finds at least one.
struct WeightedRounds {
  double* w;
  int64_t n;
  double* c;
  double* u;
  int64_t k;
  int64_t found;    // out[0..found) are taken; 0 at the start
  int64_t changed;  // c[changed..n) are stale; 0 at the start
  int64_t size;     // the U() of this round
  double total;     // c[n - 1], this round's T
};

// A round in its three steps, each of which may be run in slices [from, to)
// in order: the U() draws (t below the round's size, set by the first
// step), the sums that are stale (i from s.changed to n), and the indices
// (t below the round's size).
template <class Engine>
inline void weighted_round_draws(Engine& e, WeightedRounds& s, int64_t from, int64_t to) {
  s.size = s.k - s.found;
  for (int64_t t = from; t < to; ++t) s.u[t] = e.random();
}

// Sums before the first weight zeroed since the last round are as they were.
inline void weighted_round_sums(WeightedRounds& s, int64_t from, int64_t to) {
  for (int64_t i = from; i < to; ++i) s.c[i] = i == 0 ? s.w[0] : s.c[i - 1] + s.w[i];
  if (to == s.n) {
    s.total = s.c[s.n - 1];
    s.changed = s.n;
  }
}

template <class T>
inline void weighted_round_indices(WeightedRounds& s, T* out, int64_t from, int64_t to) {
  for (int64_t t = from; t < to; ++t) {
    // The number of i with c[i] / T <= u, those quotients rising with i.
    int64_t lo = 0, hi = s.n - 1;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (s.c[mid] / s.total <= s.u[t]) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (s.w[lo] == 0.0) continue;  // already taken this round
    s.w[lo] = 0.0;
    out[s.found++] = static_cast<T>(lo);
    if (lo < s.changed) s.changed = lo;
  }
}

template <class Engine, class T>
inline void weighted_round(Engine& e, WeightedRounds& s, T* out) {
  weighted_round_draws(e, s, 0, s.k - s.found);
  weighted_round_sums(s, s.changed, s.n);
  weighted_round_indices(s, out, 0, s.size);
}

template <class Engine, class T>
inline void sample_weighted_without(Engine& e, double* w, int64_t n, double* c, double* u,
                                    int64_t k, T* out) {
  WeightedRounds rounds{w, n, c, u, k, 0, 0, 0, 0.0};
  while (rounds.found < k) weighted_round(e, rounds, out);
}

// ---------------------------------------------------------------------------
// Bytes: out[0..n) from half-words h_1, h_2, ..., each least significant byte
// first; max(1, ceil(n / 4)) half-words are drawn, so n = 0 takes one too.
template <class Engine>
inline void random_bytes(Engine& e, unsigned char* out, size_t n) {
  size_t i = 0;
  do {
    const uint32_t h = e.next32();
    for (int b = 0; b < 4 && i < n; ++b, ++i) out[i] = static_cast<unsigned char>(h >> (8 * b));
  } while (i < n);
}

// ---------------------------------------------------------------------------
// Zipf, a > 1 with a - 1 >= 1e-6 (below, a value takes about 0.027 / (a - 1)
// tries): Devroye's rejection from the continuous Pareto, two U() a try.
// Values are whole numbers from 1 to 2^63, as doubles. For a - 1 >= 1024,
// 2^(a - 1) overflows and the test could never pass; there X is always 1,
// so the value is 1 after the two U() of one try.
template <class Engine>
inline double dist_zipf(Engine& e, double a) {
  const double am1 = a - 1.0;
  const double b = std::pow(2.0, am1);
  if (b == HUGE_VAL) {
    e.random();
    e.random();
    return 1.0;
  }
  const double exponent = -1.0 / am1;
  for (;;) {
    const double u = 1.0 - e.random();
    const double v = e.random();
    const double x = std::floor(std::pow(u, exponent));
    // Beyond 2^63 (or infinite) is outside the support; 2^63 itself is kept.
    if (x > 9223372036854775808.0) continue;
    const double t = std::pow(1.0 + 1.0 / x, am1);
    if ((v * x) * (t - 1.0) / (b - 1.0) <= t / b) return x;
  }
}

// ---------------------------------------------------------------------------
// Multivariate hypergeometric: counts out[0..d) of each of d colours among
// `size` items drawn without replacement from colors[j] of colour j,
// total = their sum, 0 <= size <= total. When size is more than half the
// total, the items left behind are drawn instead and the counts are
// colors[j] minus theirs.

namespace detail {

// How many items a draw takes: size, or total - size when that is fewer.
inline int64_t mvhypergeometric_taken(int64_t total, int64_t size) {
  return size > total / 2 ? total - size : size;
}

inline void mvhypergeometric_finish(const int64_t* colors, int64_t d, int64_t total, int64_t size,
                                    int64_t* out) {
  if (size > total / 2) {
    for (int64_t j = 0; j < d; ++j) out[j] = colors[j] - out[j];
  }
}

}  // namespace detail

// By marginals: each colour's count a hypergeometric draw (as
// dist_hypergeometric) of the items still to take among those left, until
// none are left. total < 10^9. Nothing is drawn when total or size is 0.
template <class Engine>
inline void dist_mvhypergeometric_marginals(Engine& e, const int64_t* colors, int64_t d,
                                            int64_t total, int64_t size, int64_t* out) {
  for (int64_t j = 0; j < d; ++j) out[j] = 0;
  if (total == 0 || size == 0) return;
  int64_t left = detail::mvhypergeometric_taken(total, size);
  int64_t rest = total;
  for (int64_t j = 0; j + 1 < d && left > 0; ++j) {
    rest -= colors[j];
    out[j] = dist_hypergeometric(e, colors[j], rest, left);
    left -= out[j];
  }
  if (left > 0) out[d - 1] = left;
  detail::mvhypergeometric_finish(colors, d, total, size, out);
}

// By counting: the urn as labels[0..total) (colors[0] copies of 0, then
// colors[1] copies of 1, ...), made once by mvhypergeometric_urn(); each
// draw brings `taken` items to the front by a partial Fisher-Yates pass from
// the bottom with masked draws, and counts their labels. The urn keeps the
// order a draw leaves, for the next one. total <= 2^32.
inline void mvhypergeometric_urn(const int64_t* colors, int64_t d, int32_t* labels) {
  int64_t at = 0;
  for (int64_t j = 0; j < d; ++j) {
    for (int64_t c = 0; c < colors[j]; ++c) labels[at++] = static_cast<int32_t>(j);
  }
}

template <class Engine>
inline void dist_mvhypergeometric_count(Engine& e, int32_t* labels, const int64_t* colors,
                                        int64_t d, int64_t total, int64_t size, int64_t* out) {
  for (int64_t j = 0; j < d; ++j) out[j] = 0;
  if (total == 0 || size == 0) return;
  const int64_t taken = detail::mvhypergeometric_taken(total, size);
  for (int64_t t = 0; t < taken; ++t) {
    const int64_t v = t + static_cast<int64_t>(bounded_masked(e, static_cast<uint64_t>(total - t - 1)));
    const int32_t swap = labels[t];
    labels[t] = labels[v];
    labels[v] = swap;
  }
  for (int64_t t = 0; t < taken; ++t) ++out[labels[t]];
  detail::mvhypergeometric_finish(colors, d, total, size, out);
}

}  // namespace vemo

#endif
