// Integers below a bound and permutations, both by bit-length rejection.
#include "host/fill.h"
#include "host/generator.h"
#include "host/routines.h"
#include "mt/mt_bounded.h"
#include "mt/mt_core.h"
#include "mt/mt_sample.h"

SEXP ffi_mt_randbelow(SEXP g, SEXP n) {
  MtState* state = generator_mt(g);
  double x = Rf_asReal(n);
  // Written so that NaN fails too; the cast below is then always defined.
  if (!(x >= 1.0 && x <= 9007199254740992.0)) Rf_error("`n` out of fast 53-bit range.");
  uint64_t bound = static_cast<uint64_t>(x);  // a fractional bound is cut down
  if (bound <= 1) return Rf_ScalarReal(0.0);
  return Rf_ScalarReal(static_cast<double>(mt_below(state, bound)));
}

// Fisher-Yates from the top: step s swaps position i = len - s with a draw
// below i. Returns the 1-based permutation only; the caller reorders its data.
SEXP ffi_mt_shuffle_perm(SEXP g, SEXP len) {
  MtState* state = generator_mt(g);
  const int length = routine_count(g, len, "n", "`len` must be non-negative.");
  return fill_permutation(length, [=](int* perm, int start, int end) {
    mt_shuffle_run(state, perm, length, start, end);
  });
}
