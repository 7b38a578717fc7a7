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

// The elements of a parameter vector that `count` draws read (its first
// min(length, count), at least one), each passing valid() (NaN must fail it).
// A longer ALTREP vector (a compact sequence, say) is copied in part rather
// than made whole; the copy is scratch memory that R frees after the call.
template <class Valid>
Recycled param_check(SEXP x, int count, const char* message, Valid valid) {
  if (TYPEOF(x) != REALSXP || XLENGTH(x) < 1) Rf_error("%s", message);
  const R_xlen_t used = XLENGTH(x) < count ? XLENGTH(x) : (count > 0 ? count : 1);
  const double* values;
  if (ALTREP(x) && used < XLENGTH(x)) {
    double* copy = reinterpret_cast<double*>(R_alloc(used, sizeof(double)));
    REAL_GET_REGION(x, 0, used, copy);
    values = copy;
  } else {
    values = REAL(x);
  }
  for (R_xlen_t i = 0; i < used; ++i) {
    if (!valid(values[i])) Rf_error("%s", message);
  }
  return Recycled(values, used);
}

// Whole numbers from 0 to max.
inline Recycled param_check_whole(SEXP x, int count, double max, const char* message) {
  return param_check(x, count, message, [max](double v) { return v >= 0 && v <= max && v == std::trunc(v); });
}

// Numbers in [low, high].
inline Recycled param_check_closed(SEXP x, int count, double low, double high, const char* message) {
  return param_check(x, count, message, [low, high](double v) { return v >= low && v <= high; });
}

// Counts drawn as doubles into `out` (a REALSXP of a draw count's length):
// an integer vector holding them when all fit R's integers, as base R's
// rpois gives, else `out` itself. Copied in chunks, so a long copy answers
// an interrupt.
inline SEXP counts_result(SEXP out) {
  const int n = static_cast<int>(XLENGTH(out));
  const double* values = REAL(out);
  for (int i = 0; i < n; ++i) {
    if (!(values[i] <= 2147483647.0)) return out;
  }
  PROTECT(out);
  SEXP ints = fill_vector<int>(n, [values](int* dest, int start, int end) {
    for (int i = start; i < end; ++i) dest[i] = static_cast<int>(values[i]);
  });
  UNPROTECT(1);
  return ints;
}

#endif
