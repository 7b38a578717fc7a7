// Vectors of bounded integers, sampling, and integer ranges beyond 32 bits.
#include <climits>
#include <cstring>

#include "bits.h"
#include "host/args.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/routines.h"
#include "host/weights.h"
#include "mt/mt_bounded.h"
#include "mt/mt_masked.h"
#include "mt/mt_sample.h"

namespace {

// A vector of count positions in 1..n, R's integers up to INT_MAX and
// doubles beyond: fill(out, start, end) is called with int* or double*.
template <class Fill>
SEXP positions(uint64_t n, int count, Fill fill) {
  if (n <= static_cast<uint64_t>(INT_MAX)) return fill_vector<int>(count, fill);
  return fill_vector<double>(count, fill);
}

// The same, for work that runs in phases of its own: write(out) is called once.
template <class Write>
SEXP positions_written(uint64_t n, int count, Write write) {
  if (n <= static_cast<uint64_t>(INT_MAX)) return write_vector<int>(count, write);
  return write_vector<double>(count, write);
}

// Both methods reach into a table at random, a likely cache miss per step
// once it outgrows the cache: fewer steps go between two checks.
constexpr int RANDOM_ACCESS_CHUNK = VEMO_CHUNK / 4;

template <class Key, class T>
void sample_set(MtState* state, uint64_t n, int k, T* out) {
  const uint64_t capacity = mt_sample_set_capacity(k);
  Key* slots = reinterpret_cast<Key*>(R_alloc(capacity, sizeof(Key)));
  in_chunks(capacity, [&](uint64_t from, uint64_t to) {
    std::memset(slots + from, 0, (to - from) * sizeof(Key));
  });
  in_chunks(k, [&](int start, int end) {
    mt_sample_set_run(state, slots, capacity, n, out, start, end);
  }, RANDOM_ACCESS_CHUNK);
}

template <class T>
void sample_without(MtState* state, uint64_t n, int k, T* out) {
  if (n > mt_sample_pool_limit(k)) {
    if (n <= UINT32_MAX) {
      sample_set<uint32_t>(state, n, k, out);
    } else {
      sample_set<uint64_t>(state, n, k, out);
    }
    return;
  }
  // A full reordering works in the result itself.
  T* items = n == static_cast<uint64_t>(k) ? out : reinterpret_cast<T*>(R_alloc(n, sizeof(T)));
  in_chunks(n, [&](uint64_t from, uint64_t to) { mt_sample_pool_init(items, n, from, to); });
  in_chunks(k, [&](int start, int end) { mt_sample_pool_run(state, items, n, start, end); },
            RANDOM_ACCESS_CHUNK);
  if (items != out) {
    in_chunks(static_cast<uint64_t>(k), [&](uint64_t from, uint64_t to) {
      std::memcpy(out + from, items + from, (to - from) * sizeof(T));
    });
  }
}

const char* const POPULATION = "`n` must be a whole number from 0 to 2^53.";
const char* const SIZE = "`size` must be non-negative.";

}  // namespace

// size draws below n, each exactly as ffi_mt_randbelow makes it.
SEXP ffi_mt_randbelow_vector(SEXP g, SEXP n, SEXP size) {
  MtState* state = generator_mt(g);
  const double x = Rf_asReal(n);
  if (!(x >= 1.0 && x <= VEMO_TWO_53)) Rf_error("`n` out of fast 53-bit range.");
  const int count = routine_count(g, size, "size", SIZE);
  const uint64_t bound = static_cast<uint64_t>(x);  // a fractional bound is cut down
  return fill_each<double>(count, [=] {
    return bound <= 1 ? 0.0 : static_cast<double>(mt_below(state, bound));
  });
}

// Without replacement: the pool method for small populations, the set method
// for large ones.
SEXP ffi_mt_sample_int(SEXP g, SEXP n, SEXP size) {
  MtState* state = generator_mt(g);
  const uint64_t population = static_cast<uint64_t>(arg_whole(n, 0, VEMO_TWO_53, POPULATION));
  const int k = routine_count(g, size, "size", SIZE);
  if (static_cast<uint64_t>(k) > population) Rf_error("`size` must not exceed `n` without replacement.");
  return positions_written(population, k, [&](auto* out) { sample_without(state, population, k, out); });
}

SEXP ffi_mt_sample_replace(SEXP g, SEXP n, SEXP size) {
  MtState* state = generator_mt(g);
  const uint64_t population = static_cast<uint64_t>(arg_whole(n, 0, VEMO_TWO_53, POPULATION));
  const int count = routine_count(g, size, "size", SIZE);
  if (population == 0 && count > 0) Rf_error("`n` must be at least 1 to draw from.");
  const double from = static_cast<double>(population);
  return positions(population, count, [&](auto* out, int start, int end) {
    mt_sample_replace_fill(state, from, out + start, end - start);
  });
}

SEXP ffi_mt_sample_weighted(SEXP g, SEXP prob, SEXP size) {
  MtState* state = generator_mt(g);
  const R_xlen_t n = weights_length(prob);
  const int count = routine_count(g, size, "size", SIZE);
  const double* weights = REAL(prob);
  weights_seen<false>(weights, n);
  double* cum = reinterpret_cast<double*>(R_alloc(n, sizeof(double)));
  int64_t* first = reinterpret_cast<int64_t*>(R_alloc(n + 1, sizeof(int64_t)));
  MtWeighted w = mt_weighted_prepare(weights, n, cum, first);
  weights_sum_check(w.total);
  const int64_t padded_length = w.searched + (int64_t{1} << w.steps);
  mt_weighted_pad(&w, reinterpret_cast<double*>(R_alloc(padded_length, sizeof(double))));
  return positions(static_cast<uint64_t>(n), count, [&](auto* out, int start, int end) {
    mt_sample_weighted_fill(state, &w, out + start, end - start);
  });
}

// Masked rejection for ranges that 32-bit integers do not hold: 32-bit
// outputs while the largest offset fits them, 64-bit words above.
SEXP ffi_mt_randint_wide(SEXP g, SEXP low, SEXP high, SEXP size) {
  MtState* state = generator_mt(g);
  const WideRange range = arg_wide_range(low, high);
  const int count = routine_count(g, size, "size", SIZE);
  const uint64_t largest = range.width - 1;
  const uint64_t mask = vemo_all_ones_at_least(largest);
  return fill_each<double>(count, [=] {
    uint64_t offset = 0;  // a range of one value draws nothing
    if (largest > UINT32_MAX) {
      offset = mt_masked64(state, largest, mask);
    } else if (largest > 0) {
      offset = mt_masked32(state, static_cast<uint32_t>(largest), static_cast<uint32_t>(mask));
    }
    return static_cast<double>(range.low + static_cast<int64_t>(offset));
  });
}
