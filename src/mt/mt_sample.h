// Sampling from 0..n-1 with MT19937: without replacement (a shrinking pool for
// small populations, a set of drawn indices for large ones), with replacement,
// and with replacement under weights. Results are 1-based positions, written
// as R's integers (int32_t) or as doubles for populations beyond them.
// Long draws run in slices [from, to) so the caller can check for interrupts
// between them; a slice leaves everything ready for the next one.
#ifndef VEMO_MT_SAMPLE_H
#define VEMO_MT_SAMPLE_H

#include <cstdint>
#include <cmath>

#include "mt/mt_bounded.h"
#include "mt/mt_core.h"
#include "shuffle_run.h"

// The largest population drawn from by the pool: 21, plus for samples of more
// than 5 the smallest power of 4 that is at least 3k. Above it, a set of the
// indices drawn so far costs less than a pool of the whole population.
inline uint64_t mt_sample_pool_limit(int64_t k) {
  uint64_t limit = 21;
  if (k > 5) {
    uint64_t power = 1;
    while (power < 3 * static_cast<uint64_t>(k)) power *= 4;
    limit += power;
  }
  return limit;
}

// A draw below m for sampling: bit-length rejection, where a bound of 1 is no
// shortcut but draws one-bit candidates until one is 0. The public header's,
// which mt_randrange() draws with too.
inline uint64_t mt_sample_below(MtState* state, uint64_t m) {
  vemo::mt19937_ref engine(state);
  return vemo::variate_below(engine, m);
}

// The pool method. Step i draws j below n - i, takes pool[j] and moves the
// last live entry pool[n - i - 1] into its place. The pool is kept reversed
// after the results (pool[j] lives at items[n - 1 - j]), so that step is one
// swap of items[n - 1 - j] and items[i], and items[0..k) ends up the sample.
// Fills items[from..to), so that a large pool can be set up in slices too.
template <class T>
void mt_sample_pool_init(T* items, uint64_t n, uint64_t from, uint64_t to) {
  for (uint64_t p = from; p < to; ++p) items[p] = static_cast<T>(n - p);
}

// The draws below n - start - b for b = 0..count-1, as n - 1 - j: the
// position in items that step start + b takes. All bounds are below 2^32.
// Every output is written and kept by advancing b only when it is accepted:
// no branch on the random value, which a rejection rate of up to one half
// would otherwise mispredict often. The steps run in stretches whose bounds
// share one bit length, so the shift stays fixed and only the comparison
// waits on the previous acceptance. No output beyond the last draw is taken.
inline void mt_sample_pool_draws(MtState* state, uint64_t n, int64_t start, int count, uint64_t* taken) {
  uint32_t words[MT_N];
  int b = 0;
  while (b < count) {
    const int available = mt_peek_block(state, words);
    int used = 0;
    while (used < available && b < count) {
      const uint32_t first = static_cast<uint32_t>(n - static_cast<uint64_t>(start + b));
      const int k = mt_bit_length(first);
      // Bounds first down to 2^(k-1) share the bit length k.
      const uint32_t stretch = first - (1u << (k - 1)) + 1;
      const int end = count - b < static_cast<int64_t>(stretch) ? count : b + static_cast<int>(stretch);
      const uint32_t top = first + static_cast<uint32_t>(b);  // bound = top - b
      for (; used < available && b < end; ++used) {
        const uint32_t candidate = words[used] >> (32 - k);
        taken[b] = n - 1 - candidate;
        b += candidate < top - static_cast<uint32_t>(b);
      }
    }
    state->index += used;
  }
}

// Steps [from, to) of the pool method: step s swaps items[s] with the entry
// its draw takes.
template <class T>
void mt_sample_pool_run(MtState* state, T* items, uint64_t n, int64_t from, int64_t to) {
  vemo_swap_run<uint64_t>(
      items, from, to,
      [=](int64_t start, int count, uint64_t* taken) {
        if (n - static_cast<uint64_t>(start) <= UINT32_MAX) {
          mt_sample_pool_draws(state, n, start, count, taken);
        } else {
          for (int b = 0; b < count; ++b) {
            taken[b] = n - 1 - mt_sample_below(state, n - static_cast<uint64_t>(start + b));
          }
        }
      },
      [](int64_t s) { return s; }, [](uint64_t taken) { return taken; });
}

// Fisher-Yates from the top, steps [from, to) of at most length - 1: step s
// swaps perm[i - 1], i = length - s, with perm[j] for a draw j below i. The
// bounds are those of the pool method's steps, so its draws serve, each
// giving n - 1 - j.
inline void mt_shuffle_run(MtState* state, int32_t* perm, int32_t length, int64_t from, int64_t to) {
  const uint64_t n = static_cast<uint64_t>(length);
  vemo_swap_run<uint64_t>(
      perm, from, to,
      [=](int64_t start, int count, uint64_t* taken) { mt_sample_pool_draws(state, n, start, count, taken); },
      [=](int64_t s) { return length - 1 - s; }, [=](uint64_t taken) { return n - 1 - taken; });
}

// The set method: open addressing with linear probing over a power-of-two
// table at most half full. A slot holds index + 1, so 0 marks it empty; Key
// is uint32_t when every index + 1 fits in it, else uint64_t.
inline uint64_t mt_sample_set_capacity(int64_t k) {
  uint64_t capacity = 16;
  while (capacity < 2 * static_cast<uint64_t>(k)) capacity *= 2;
  return capacity;
}

// Fibonacci hashing: the top bits of key times 2^64 / golden ratio.
inline uint64_t mt_sample_set_home(uint64_t key, uint64_t capacity) {
  return (key * 0x9E3779B97F4A7C15u) >> (64 - mt_bit_length(capacity) + 1);
}

// Returns false when key is already there; inserts it otherwise.
template <class Key>
inline bool mt_sample_set_insert(Key* slots, uint64_t capacity, uint64_t slot, Key key) {
  for (;; slot = (slot + 1) & (capacity - 1)) {
    if (slots[slot] == key) return false;
    if (slots[slot] == 0) {
      slots[slot] = key;
      return true;
    }
  }
}

// Step i draws j below n again and again until j is new; out[i] = j + 1.
// Every draw is below the same n, whatever the set holds, so the draws can be
// made a batch ahead and their slots prefetched. Each draw adds at most one
// index, so a batch of as many draws as indices still wanted never draws
// beyond the last one needed.
template <class Key, class T>
void mt_sample_set_run(MtState* state, Key* slots, uint64_t capacity, uint64_t n, T* out,
                       int64_t from, int64_t to) {
  constexpr int batch = 256, ahead = 16;
  Key keys[batch];
  uint64_t homes[batch];
  for (int64_t i = from; i < to;) {
    const int run = to - i < batch ? static_cast<int>(to - i) : batch;
    for (int b = 0; b < run; ++b) {
      keys[b] = static_cast<Key>(mt_sample_below(state, n) + 1);
      homes[b] = mt_sample_set_home(keys[b], capacity);
    }
    for (int b = 0; b < run; ++b) {
#if defined(__GNUC__) || defined(__clang__)
      if (b + ahead < run) __builtin_prefetch(slots + homes[b + ahead], 1);
#endif
      if (mt_sample_set_insert(slots, capacity, homes[b], keys[b])) out[i++] = static_cast<T>(keys[b]);
    }
  }
}

// With replacement: out[i] = floor(u * n) + 1 for each uniform u, n as a
// double. The product is below n for u < 1, so the index is below n.
template <class T>
void mt_sample_replace_fill(MtState* state, double n, T* out, int64_t count) {
  double u[MT_N / 2];
  for (int64_t done = 0; done < count;) {
    const int run = count - done < MT_N / 2 ? static_cast<int>(count - done) : MT_N / 2;
    mt_fill_doubles(state, u, run);
    for (int i = 0; i < run; ++i) out[done + i] = static_cast<T>(std::floor(u[i] * n) + 1.0);
    done += run;
  }
}

// Weighted draws with replacement. The index for a uniform u is the number of
// cumulative sums c[0..n-2] that are <= u * total. A guide table finds it
// exactly: bucket(v) is monotone in v, so every sum in an earlier bucket than
// x is below x and every one in a later bucket is above it; only the sums
// sharing x's bucket need a search. That search runs over a window of a fixed
// width 2^steps (at least the most sums any bucket holds) with the same
// number of steps every time, so it has no branch on the data to mispredict;
// sums past the bucket count nothing, being above x (or +Inf padding).
struct MtWeighted {
  const double* cum;     // c[0..n-1], summed one weight after another
  int64_t searched;      // n - 1: how many sums take part in the search
  double total;          // c[n-1], finite and > 0
  double scale;          // buckets / total
  int64_t buckets;       // n, at least 1
  const int64_t* first;  // first[b]: how many searched sums lie in buckets before b; first[buckets] = searched
  int steps;             // every bucket holds fewer than 2^steps sums
  const double* padded;  // c[0..n-2] then 2^steps copies of +Inf
};

inline int64_t mt_weighted_bucket(const MtWeighted* w, double v) {
  const double t = v * w->scale;
  // Also catches NaN (0 * Inf when total is tiny): every value then lands in
  // the last bucket, which keeps the bucket monotone.
  if (!(t < static_cast<double>(w->buckets))) return w->buckets - 1;
  return static_cast<int64_t>(t);
}

// Fills cum[0..n) and first[0..n] from the weights, which the caller has
// checked (finite, not negative); sets steps. The caller then checks the
// total and gives mt_weighted_pad() room for n - 1 + 2^steps doubles.
MtWeighted mt_weighted_prepare(const double* prob, int64_t n, double* cum, int64_t* first);
// The same from sums already made: cum[0..n) not decreasing, cum[n - 1] =
// total > 0.
MtWeighted mt_weighted_guide(const double* cum, int64_t n, double total, int64_t* first);
void mt_weighted_pad(MtWeighted* w, double* padded);

inline int64_t mt_weighted_index(const MtWeighted* w, double x) {
  const double* p = w->padded + w->first[mt_weighted_bucket(w, x)];
  for (int s = w->steps; s > 0; --s) {
    const int64_t half = int64_t{1} << (s - 1);
    p = p[half - 1] <= x ? p + half : p;
  }
  return (p - w->padded) + (*p <= x);
}

template <class T>
void mt_sample_weighted_fill(MtState* state, const MtWeighted* w, T* out, int64_t count) {
  double u[MT_N / 2];
  for (int64_t done = 0; done < count;) {
    const int run = count - done < MT_N / 2 ? static_cast<int>(count - done) : MT_N / 2;
    mt_fill_doubles(state, u, run);
    for (int i = 0; i < run; ++i) {
      out[done + i] = static_cast<T>(mt_weighted_index(w, u[i] * w->total) + 1);
    }
    done += run;
  }
}

#endif
