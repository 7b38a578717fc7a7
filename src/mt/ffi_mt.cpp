// MT19937 handle creation and the plain uniform draws.
#include <cstdlib>

#include "host/fill.h"
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_core.h"

SEXP ffi_mt_new() {
  SEXP ptr = PROTECT(handle_new(HANDLE_MT));
  MtState* state = static_cast<MtState*>(std::calloc(1, sizeof(MtState)));
  if (state == nullptr) Rf_error("Out of memory allocating MT19937 state.");
  mt_seed_default(state);
  R_SetExternalPtrAddr(ptr, state);
  UNPROTECT(1);
  return ptr;
}

SEXP ffi_mt_random(SEXP g, SEXP n) {
  MtState* state = generator_mt(g);
  // A bare handle keeps the routine's first contract: R's integer coercion.
  int count = TYPEOF(g) == EXTPTRSXP ? Rf_asInteger(n) : generator_count(n, "n");
  if (count < 0) Rf_error("`n` must be non-negative.");  // NA_INTEGER is negative too
  return fill_vector<double>(count, [state](double* values, int start, int end) {
    mt_fill_doubles(state, values + start, end - start);
  });
}

SEXP ffi_mt_uint32(SEXP ptr) {
  MtState* state = handle_mt(ptr);
  return Rf_ScalarReal(static_cast<double>(mt_next32(state)));
}

// The pieces of a k-bit integer, least significant first; the last piece
// keeps the top bits of its output word.
SEXP ffi_mt_getrandbits_words(SEXP ptr, SEXP bits) {
  MtState* state = handle_mt(ptr);
  int k = Rf_asInteger(bits);
  if (k < 0) Rf_error("number of bits must be non-negative");
  if (k == 0) return Rf_allocVector(REALSXP, 0);
  int count = ((k - 1) >> 5) + 1;
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  double* values = REAL(out);
  // All pieces but the last are full words; the last is 1 to 32 bits.
  for (int start = 0; start < count - 1; start = vemo_chunk_end(start, count - 1)) {
    R_CheckUserInterrupt();
    mt_fill_word_doubles(state, values + start, vemo_chunk_end(start, count - 1) - start);
  }
  const int wanted = k - 32 * (count - 1);
  uint32_t word = mt_next32(state);
  if (wanted < 32) word >>= 32 - wanted;
  values[count - 1] = static_cast<double>(word);
  UNPROTECT(1);
  return out;
}
