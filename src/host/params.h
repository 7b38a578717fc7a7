// Checks of per-draw parameter vectors, and the integer-or-double result of
// count draws. The R wrappers check every value first with classed errors;
// these keep a direct .Call from reaching undefined behaviour (a cast out of
// range) or an endless rejection loop, and raise before anything is drawn.
#ifndef VEMO_HOST_PARAMS_H
#define VEMO_HOST_PARAMS_H

#include <cmath>
#include <cstddef>

#include "host/fill.h"
#include "host/r.h"

// A double vector of at least one value, each value(v) true (NaN must fail it).
template <class Valid>
void param_check(SEXP x, const char* message, Valid valid) {
  if (TYPEOF(x) != REALSXP || XLENGTH(x) < 1) Rf_error("%s", message);
  const double* values = REAL(x);
  for (R_xlen_t i = 0, n = XLENGTH(x); i < n; ++i) {
    if (!valid(values[i])) Rf_error("%s", message);
  }
}

// Whole numbers from 0 to max.
inline void param_check_whole(SEXP x, double max, const char* message) {
  param_check(x, message, [max](double v) { return v >= 0 && v <= max && v == std::trunc(v); });
}

// Numbers in [low, high].
inline void param_check_closed(SEXP x, double low, double high, const char* message) {
  param_check(x, message, [low, high](double v) { return v >= low && v <= high; });
}

// Counts drawn as doubles into `out` (a REALSXP): an integer vector holding
// them when all fit R's integers, as base R's rpois gives, else `out` itself.
inline SEXP counts_result(SEXP out) {
  const R_xlen_t n = XLENGTH(out);
  const double* values = REAL(out);
  for (R_xlen_t i = 0; i < n; ++i) {
    if (!(values[i] <= 2147483647.0)) return out;
  }
  PROTECT(out);
  SEXP ints = PROTECT(Rf_allocVector(INTSXP, n));
  int* dest = INTEGER(ints);
  for (R_xlen_t i = 0; i < n; ++i) dest[i] = static_cast<int>(values[i]);
  UNPROTECT(2);
  return ints;
}

#endif
