// Normal deviates; the arithmetic and the shared cache live in mt_normal.cpp.
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_core.h"
#include "mt/mt_normal.h"

SEXP ffi_mt_gauss(SEXP g, SEXP mu, SEXP sigma) {
  MtState* state = generator_mt(g);
  double centre = Rf_asReal(mu);
  double scale = Rf_asReal(sigma);
  return Rf_ScalarReal(mt_gauss(state, centre, scale));
}

// No sign check on the count: a negative one is refused by R's allocator.
SEXP ffi_mt_np_randn(SEXP ptr, SEXP n, SEXP mean, SEXP sd) {
  MtState* state = handle_mt(ptr);
  int count = Rf_asInteger(n);
  double centre = Rf_asReal(mean);
  double scale = Rf_asReal(sd);
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  double* values = REAL(out);
  for (int start = 0; start < count; start = vemo_chunk_end(start, count)) {
    R_CheckUserInterrupt();
    int end = vemo_chunk_end(start, count);
    for (int i = start; i < end; ++i) values[i] = mt_polar(state, centre, scale);
  }
  UNPROTECT(1);
  return out;
}
