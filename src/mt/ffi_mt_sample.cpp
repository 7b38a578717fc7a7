// Vectors of bounded integers, sampling, and integer ranges beyond 32 bits.
#include <climits>
#include <cstring>

#include "bits.h"
#include "host/args.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_bounded.h"
#include "mt/mt_masked.h"
#include "mt/mt_sample.h"

namespace {

// size draws below n, each exactly as ffi_mt_randbelow makes it.
SEXP randbelow_vector(MtState* state, uint64_t bound, int size) {
  SEXP out = PROTECT(Rf_allocVector(REALSXP, size));
  double* values = REAL(out);
  for (int start = 0; start < size; start = vemo_chunk_end(start, size)) {
    R_CheckUserInterrupt();
    const int end = vemo_chunk_end(start, size);
    for (int i = start; i < end; ++i) {
      values[i] = bound <= 1 ? 0.0 : static_cast<double>(mt_below(state, bound));
    }
  }
  UNPROTECT(1);
  return out;
}

// A vector of count positions in 1..n, filled by fill(out): R's integers up
// to INT_MAX, doubles beyond. fill is called with int* or double*.
template <class Fill>
SEXP positions(uint64_t n, int count, Fill fill) {
  const bool integers = n <= static_cast<uint64_t>(INT_MAX);
  SEXP out = PROTECT(Rf_allocVector(integers ? INTSXP : REALSXP, count));
  if (integers) {
    fill(INTEGER(out));
  } else {
    fill(REAL(out));
  }
  UNPROTECT(1);
  return out;
}

// Both methods reach into a table at random, a likely cache miss per step
// once it outgrows the cache: fewer steps go between two checks.
constexpr int RANDOM_ACCESS_CHUNK = VEMO_CHUNK / 4;

// Calls step(from, to) over [0, n) in chunks, checking for an interrupt
// before each: for the set-up and copying around a sample, which touch
// large fresh memory.
template <class Step>
void in_chunks(uint64_t n, Step step) {
  for (uint64_t from = 0; from < n; from += VEMO_CHUNK) {
    R_CheckUserInterrupt();
    step(from, n - from > VEMO_CHUNK ? from + VEMO_CHUNK : n);
  }
}

template <class Key, class T>
void sample_set(MtState* state, uint64_t n, int k, T* out) {
  const uint64_t capacity = mt_sample_set_capacity(k);
  Key* slots = reinterpret_cast<Key*>(R_alloc(capacity, sizeof(Key)));
  in_chunks(capacity, [&](uint64_t from, uint64_t to) {
    std::memset(slots + from, 0, (to - from) * sizeof(Key));
  });
  for (int start = 0; start < k; start = vemo_chunk_end(start, k, RANDOM_ACCESS_CHUNK)) {
    R_CheckUserInterrupt();
    mt_sample_set_run(state, slots, capacity, n, out, start, vemo_chunk_end(start, k, RANDOM_ACCESS_CHUNK));
  }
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
  for (int start = 0; start < k; start = vemo_chunk_end(start, k, RANDOM_ACCESS_CHUNK)) {
    R_CheckUserInterrupt();
    mt_sample_pool_run(state, items, n, start, vemo_chunk_end(start, k, RANDOM_ACCESS_CHUNK));
  }
  if (items != out) {
    in_chunks(k, [&](uint64_t from, uint64_t to) {
      std::memcpy(out + from, items + from, (to - from) * sizeof(T));
    });
  }
}

template <class T>
void sample_replace(MtState* state, double n, int size, T* out) {
  for (int start = 0; start < size; start = vemo_chunk_end(start, size)) {
    R_CheckUserInterrupt();
    mt_sample_replace_fill(state, n, out + start, vemo_chunk_end(start, size) - start);
  }
}

template <class T>
void sample_weighted(MtState* state, const MtWeighted* w, int size, T* out) {
  for (int start = 0; start < size; start = vemo_chunk_end(start, size)) {
    R_CheckUserInterrupt();
    mt_sample_weighted_fill(state, w, out + start, vemo_chunk_end(start, size) - start);
  }
}

const char* const POPULATION = "`n` must be a whole number from 0 to 2^53.";
const char* const SIZE = "`size` must be non-negative.";

}  // namespace

SEXP ffi_mt_randbelow_vector(SEXP ptr, SEXP n, SEXP size) {
  MtState* state = handle_mt(ptr);
  const double x = Rf_asReal(n);
  if (!(x >= 1.0 && x <= VEMO_TWO_53)) Rf_error("`n` out of fast 53-bit range.");
  const int count = arg_count(size, SIZE);
  return randbelow_vector(state, static_cast<uint64_t>(x), count);  // a fractional bound is cut down
}

// Without replacement: the pool method for small populations, the set method
// for large ones.
SEXP ffi_mt_sample_int(SEXP ptr, SEXP n, SEXP size) {
  MtState* state = handle_mt(ptr);
  const uint64_t population = static_cast<uint64_t>(arg_whole(n, 0, VEMO_TWO_53, POPULATION));
  const int k = arg_count(size, SIZE);
  if (static_cast<uint64_t>(k) > population) Rf_error("`size` must not exceed `n` without replacement.");
  return positions(population, k, [&](auto* out) { sample_without(state, population, k, out); });
}

SEXP ffi_mt_sample_replace(SEXP ptr, SEXP n, SEXP size) {
  MtState* state = handle_mt(ptr);
  const uint64_t population = static_cast<uint64_t>(arg_whole(n, 0, VEMO_TWO_53, POPULATION));
  const int count = arg_count(size, SIZE);
  if (population == 0 && count > 0) Rf_error("`n` must be at least 1 to draw from.");
  const double from = static_cast<double>(population);
  return positions(population, count, [&](auto* out) { sample_replace(state, from, count, out); });
}

SEXP ffi_mt_sample_weighted(SEXP ptr, SEXP prob, SEXP size) {
  MtState* state = handle_mt(ptr);
  // Refused by its length before any element is read: a long compact
  // sequence would otherwise be expanded in full.
  if (TYPEOF(prob) != REALSXP || Rf_xlength(prob) == 0 || Rf_xlength(prob) > INT_MAX) {
    Rf_error("`prob` must be a double vector of 1 to 2147483647 weights.");
  }
  const int count = arg_count(size, SIZE);
  const R_xlen_t n = Rf_xlength(prob);
  const double* weights = REAL(prob);
  for (R_xlen_t i = 0; i < n; ++i) {
    if (!(std::isfinite(weights[i]) && weights[i] >= 0)) {
      Rf_error("`prob` must hold finite weights that are not negative.");
    }
  }
  double* cum = reinterpret_cast<double*>(R_alloc(n, sizeof(double)));
  int64_t* first = reinterpret_cast<int64_t*>(R_alloc(n + 1, sizeof(int64_t)));
  MtWeighted w = mt_weighted_prepare(weights, n, cum, first);
  if (!(w.total > 0 && std::isfinite(w.total))) Rf_error("`prob` must have a positive, finite sum.");
  const int64_t padded_length = w.searched + (int64_t{1} << w.steps);
  mt_weighted_pad(&w, reinterpret_cast<double*>(R_alloc(padded_length, sizeof(double))));
  return positions(static_cast<uint64_t>(n), count, [&](auto* out) { sample_weighted(state, &w, count, out); });
}

// Masked rejection for ranges that 32-bit integers do not hold: 32-bit
// outputs while the largest offset fits them, 64-bit words above.
SEXP ffi_mt_randint_wide(SEXP ptr, SEXP low, SEXP high, SEXP size) {
  MtState* state = handle_mt(ptr);
  const WideRange range = arg_wide_range(low, high);
  const int count = arg_count(size, SIZE);
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  double* values = REAL(out);
  const uint64_t largest = range.width - 1;
  const uint64_t mask = vemo_all_ones_at_least(largest);
  for (int start = 0; start < count; start = vemo_chunk_end(start, count)) {
    R_CheckUserInterrupt();
    const int end = vemo_chunk_end(start, count);
    for (int i = start; i < end; ++i) {
      uint64_t offset = 0;  // a range of one value draws nothing
      if (largest > UINT32_MAX) {
        offset = mt_masked64(state, largest, mask);
      } else if (largest > 0) {
        offset = mt_masked32(state, static_cast<uint32_t>(largest), static_cast<uint32_t>(mask));
      }
      values[i] = static_cast<double>(range.low + static_cast<int64_t>(offset));
    }
  }
  UNPROTECT(1);
  return out;
}
