// The legacy family's permutations, sampling and bytes (vemo/np_discrete.h).
// The R wrappers check every argument first with classed errors; the checks
// here keep a direct .Call from undefined behaviour or an endless loop.
#include <climits>
#include <cmath>
#include <cstring>

#include <vemo/np_discrete.h>

#include "host/args.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/routines.h"
#include "host/weights.h"
#include "mt/mt_block_engine.h"
#include "mt/mt_core.h"
#include "mt/mt_np_sample.h"
#include "mt/mt_sample.h"

namespace {

// A vector of count positions in 1..n, R's integers up to INT_MAX and
// doubles beyond: fill(out, start, end) is called with int* or double*.
template <class Fill>
SEXP np_positions(uint64_t n, int count, Fill fill) {
  if (n <= static_cast<uint64_t>(INT_MAX)) return fill_vector<int>(count, fill);
  return fill_vector<double>(count, fill);
}

SEXP np_permutation(MtState* state, int length) {
  return fill_permutation(length, [=](int* perm, int start, int end) {
    mt_np_permute_run(state, perm, length, start, end);
  });
}

const char* const SIZE = "`size` must be non-negative.";
const char* const ORDER_LENGTH = "`n` must be a whole number from 0 to 2147483647.";

}  // namespace

SEXP ffi_mt_np_permutation(SEXP g, SEXP n) {
  MtState* state = generator_mt(g);
  const int length = static_cast<int>(arg_whole(n, 0, INT_MAX, ORDER_LENGTH));
  return np_permutation(state, length);
}

// The first size entries of a permutation of all n items.
SEXP ffi_mt_np_sample_without(SEXP g, SEXP n, SEXP size) {
  MtState* state = generator_mt(g);
  const int population = static_cast<int>(arg_whole(n, 0, INT_MAX, ORDER_LENGTH));
  const int k = routine_count(g, size, "size", SIZE);
  if (k > population) Rf_error("`size` must not exceed `n` without replacement.");
  SEXP perm = PROTECT(np_permutation(state, population));
  if (k < population) {
    const int* from = INTEGER(perm);
    perm = write_vector<int>(k, [&](int* out) {
      in_chunks(k, [&](int start, int end) {
        std::memcpy(out + start, from + start, (end - start) * sizeof(int));
      });
    });
  }
  UNPROTECT(1);
  return perm;
}

SEXP ffi_mt_np_sample_replace(SEXP g, SEXP n, SEXP size) {
  MtState* state = generator_mt(g);
  const uint64_t population =
      static_cast<uint64_t>(arg_whole(n, 0, VEMO_TWO_53, "`n` must be a whole number from 0 to 2^53."));
  const int count = routine_count(g, size, "size", SIZE);
  if (population == 0 && count > 0) Rf_error("`n` must be at least 1 to draw from.");
  return np_positions(population, count, [&](auto* out, int start, int end) {
    mt_np_fill_indices(state, population - 1, out + start, end - start);
  });
}

// With replacement, each index found in the table of the weights' running
// sums (each divided by the last) by the guide table of mt_sample.h.
SEXP ffi_mt_np_sample_weighted(SEXP g, SEXP prob, SEXP size) {
  MtState* state = generator_mt(g);
  const int64_t n = check_weights(prob).length;
  const int count = routine_count(g, size, "size", SIZE);
  double* F = reinterpret_cast<double*>(R_alloc(n, sizeof(double)));
  vemo::np_cdf(REAL(prob), n, F);
  int64_t* first = reinterpret_cast<int64_t*>(R_alloc(n + 1, sizeof(int64_t)));
  MtWeighted w = mt_weighted_guide(F, n, 1.0, first);
  const int64_t padded_length = w.searched + (int64_t{1} << w.steps);
  mt_weighted_pad(&w, reinterpret_cast<double*>(R_alloc(padded_length, sizeof(double))));
  return np_positions(static_cast<uint64_t>(n), count, [&](auto* out, int start, int end) {
    mt_sample_weighted_fill(state, &w, out + start, end - start);
  });
}

// Without replacement under weights, in rounds, with an interrupt check
// between them.
SEXP ffi_mt_np_sample_weighted_without(SEXP g, SEXP prob, SEXP size) {
  MtState* state = generator_mt(g);
  const Weights weights = check_weights(prob);
  const int64_t n = weights.length;
  const int k = routine_count(g, size, "size", SIZE);
  if (k > weights.positive) Rf_error("`size` must not exceed the number of weights above 0 without replacement.");
  double* w = reinterpret_cast<double*>(R_alloc(2 * n + k, sizeof(double)));
  std::memcpy(w, REAL(prob), n * sizeof(double));
  int64_t* found = reinterpret_cast<int64_t*>(R_alloc(k, sizeof(int64_t)));
  vemo::mt19937_ref e(state);
  for (int64_t done = 0; done < k;) {
    R_CheckUserInterrupt();
    done = vemo::np_sample_weighted_round(e, w, n, k, found, done, w + n, w + 2 * n);
  }
  return write_vector<int>(k, [&](int* out) {
    for (int i = 0; i < k; ++i) out[i] = static_cast<int>(found[i] + 1);
  });
}

// ceil(n / 4) outputs (one for n = 0), least significant byte first.
SEXP ffi_mt_np_bytes(SEXP g, SEXP n) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  if (count == 0) {
    mt_next32(state);  // drawn and discarded, as the rule has it
    return Rf_allocVector(RAWSXP, 0);
  }
  MtBlockEngine e(state);
  // Whole chunks are whole outputs: only the last chunk can end part-way.
  static_assert(VEMO_CHUNK % 4 == 0, "byte chunks must hold whole outputs");
  return fill_vector<Rbyte>(count, [&e](Rbyte* out, int start, int end) {
    vemo::np_bytes(e, out + start, static_cast<size_t>(end - start));
    e.commit();
  });
}
