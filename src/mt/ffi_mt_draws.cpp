// Integers below a bound and permutations, both by bit-length rejection.
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_bounded.h"
#include "mt/mt_core.h"
#include "mt/mt_sample.h"

SEXP ffi_mt_randbelow(SEXP ptr, SEXP n) {
  MtState* state = handle_mt(ptr);
  double x = Rf_asReal(n);
  // Written so that NaN fails too; the cast below is then always defined.
  if (!(x >= 1.0 && x <= 9007199254740992.0)) Rf_error("`n` out of fast 53-bit range.");
  uint64_t bound = static_cast<uint64_t>(x);  // a fractional bound is cut down
  if (bound <= 1) return Rf_ScalarReal(0.0);
  return Rf_ScalarReal(static_cast<double>(mt_below(state, bound)));
}

// Fisher-Yates from the top: step s swaps position i = len - s with a draw
// below i. Returns the 1-based permutation only; the caller reorders its data.
SEXP ffi_mt_shuffle_perm(SEXP ptr, SEXP len) {
  MtState* state = handle_mt(ptr);
  int length = Rf_asInteger(len);
  if (length < 0) Rf_error("`len` must be non-negative.");  // NA_INTEGER is negative too
  SEXP out = PROTECT(Rf_allocVector(INTSXP, length));
  int* perm = INTEGER(out);
  // The first touch of a large fresh vector is slow: check while filling too.
  for (int start = 0; start < length; start = vemo_chunk_end(start, length)) {
    R_CheckUserInterrupt();
    int end = vemo_chunk_end(start, length);
    for (int i = start; i < end; ++i) perm[i] = i + 1;
  }
  // Each swap is a likely cache miss once the vector outgrows the cache.
  const int swap_chunk = VEMO_CHUNK / 4;
  int steps = length > 1 ? length - 1 : 0;
  for (int start = 0; start < steps; start = vemo_chunk_end(start, steps, swap_chunk)) {
    R_CheckUserInterrupt();
    mt_shuffle_run(state, perm, length, start, vemo_chunk_end(start, steps, swap_chunk));
  }
  UNPROTECT(1);
  return out;
}
