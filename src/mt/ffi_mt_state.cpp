// Export and import of the complete MT19937 state, cached normal included,
// as list(words, index, has_cached_normal, cached_normal).
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_convert.h"
#include "mt/mt_core.h"

SEXP ffi_mt_getstate(SEXP ptr) {
  MtState* state = handle_mt(ptr);
  SEXP words = PROTECT(Rf_allocVector(REALSXP, MT_N));
  double* w = REAL(words);
  for (int i = 0; i < MT_N; ++i) w[i] = static_cast<double>(state->words[i]);
  SEXP out = PROTECT(Rf_allocVector(VECSXP, 4));
  SET_VECTOR_ELT(out, 0, words);
  SET_VECTOR_ELT(out, 1, Rf_ScalarInteger(state->index));
  SET_VECTOR_ELT(out, 2, Rf_ScalarLogical(state->has_cached_normal != 0));
  SET_VECTOR_ELT(out, 3, Rf_ScalarReal(state->cached_normal));
  UNPROTECT(2);
  return out;
}

// Only the top bit of the first word and the other 623 words carry the state.
// When all of them are zero the generator returns 0 forever, and the polar
// normal method would retry without end, so such a state is refused.
static bool mt_words_degenerate(const double* w) {
  if (mt_word_from_double(w[0]) & 0x80000000u) return false;
  for (int i = 1; i < MT_N; ++i) {
    if (mt_word_from_double(w[i]) != 0) return false;
  }
  return true;
}

SEXP ffi_mt_setstate(SEXP ptr, SEXP state_vec, SEXP index, SEXP has_cached, SEXP cached) {
  MtState* state = handle_mt(ptr);
  if (TYPEOF(state_vec) != REALSXP || Rf_xlength(state_vec) != MT_N) {
    Rf_error("`state_vec` must be a double vector of length 624.");
  }
  // A negative position would index before the words; checked before anything
  // is written so a refused call leaves the record as it was. Positions of 624
  // and more are kept: they regenerate the block first, like a fresh seeding.
  int position = Rf_asInteger(index);
  if (position < 0) Rf_error("`index` must be non-negative.");  // NA_INTEGER is negative too

  const double* w = REAL(state_vec);
  if (mt_words_degenerate(w)) {
    Rf_error("`state_vec` must not be degenerate (zero but for the low 31 bits of its first word).");
  }
  for (int i = 0; i < MT_N; ++i) state->words[i] = mt_word_from_double(w[i]);
  state->index = position;
  state->has_cached_normal = Rf_asLogical(has_cached) != 0 ? 1 : 0;  // NA counts as set
  state->cached_normal = Rf_asReal(cached);
  return R_NilValue;
}
