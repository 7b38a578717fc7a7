// Export and import of the complete MT19937 state, cached normal included,
// as list(words, index, has_cached_normal, cached_normal).
#include <cstring>

#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_convert.h"
#include "mt/mt_core.h"

SEXP ffi_mt_getstate(SEXP g) {
  MtState* state = generator_mt(g);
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

SEXP ffi_mt_setstate(SEXP g, SEXP state_vec, SEXP index, SEXP has_cached, SEXP cached) {
  MtState* state = generator_mt(g);
  if (TYPEOF(state_vec) != REALSXP || Rf_xlength(state_vec) != MT_N) {
    Rf_error("`state_vec` must be a double vector of length 624.");
  }
  // A negative position would index before the words; checked before anything
  // is written so a refused call leaves the record as it was. Positions of 624
  // and more are kept: they regenerate the block first, like a fresh seeding.
  int position = Rf_asInteger(index);
  if (position < 0) Rf_error("`index` must be non-negative.");  // NA_INTEGER is negative too

  const double* w = REAL(state_vec);
  uint32_t words[MT_N];
  for (int i = 0; i < MT_N; ++i) words[i] = mt_word_from_double(w[i]);
  if (mt_words_degenerate(words)) {
    Rf_error("`state_vec` must not be degenerate (zero but for the low 31 bits of its first word).");
  }
  std::memcpy(state->words, words, sizeof words);
  state->index = position;
  state->has_cached_normal = Rf_asLogical(has_cached) != 0 ? 1 : 0;  // NA counts as set
  state->cached_normal = Rf_asReal(cached);
  return R_NilValue;
}
