// Uniform doubles on a range and exponential deviates.
#include <cmath>

#include "host/args.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_continuous.h"

SEXP ffi_mt_uniform(SEXP ptr, SEXP n, SEXP min_, SEXP max_) {
  MtState* state = handle_mt(ptr);
  const int count = arg_count(n, "`n` must be non-negative.");
  const double min = arg_finite(min_, "`min` and `max` must be finite.");
  const double max = arg_finite(max_, "`min` and `max` must be finite.");
  // Stays protected through the loop, as an interrupt check may run R code that allocates.
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  double* values = REAL(out);
  // For 100000 draws the chunks are 0 to 65536 and 65536 to 100000. An interrupt discards the
  // result, but the generator keeps the advance made by finished chunks.
  for (int start = 0; start < count; start = vemo_chunk_end(start, count)) {
    R_CheckUserInterrupt();
    mt_fill_uniform(state, values + start, vemo_chunk_end(start, count) - start, min, max);
  }
  UNPROTECT(1);
  return out;
}

SEXP ffi_mt_exponential(SEXP ptr, SEXP n, SEXP rate_) {
  MtState* state = handle_mt(ptr);
  const int count = arg_count(n, "`n` must be non-negative.");
  const double rate = Rf_asReal(rate_);
  // Negated so that NaN, which a missing rate becomes, is refused along with zero, negative and
  // infinite rates, before anything is drawn.
  if (!(std::isfinite(rate) && rate > 0)) Rf_error("`rate` must be finite and positive.");
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  double* values = REAL(out);
  for (int start = 0; start < count; start = vemo_chunk_end(start, count)) {
    R_CheckUserInterrupt();
    mt_fill_exponential(state, values + start, vemo_chunk_end(start, count) - start, rate);
  }
  UNPROTECT(1);
  return out;
}
