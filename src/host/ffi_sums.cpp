// The check that sampling weights sum to 1, which both generators' weighted
// samples make before drawing anything.
#include <climits>

#include "host/fill.h"
#include "host/routines.h"

// The compensated (Kahan) sum of x, in order, for the check that weights sum
// to 1: no product meets a sum, so nothing here can be fused.
SEXP ffi_compensated_sum(SEXP x) {
  if (TYPEOF(x) != REALSXP || XLENGTH(x) > INT_MAX) Rf_error("`x` must be a double vector of at most 2147483647 elements.");
  const R_xlen_t n = XLENGTH(x);
  if (n == 0) return Rf_ScalarReal(0.0);
  const double* p = REAL(x);
  double sum = p[0], comp = 0.0;
  in_chunks(n - 1, [&](R_xlen_t from, R_xlen_t to) {
    for (R_xlen_t i = from + 1; i <= to; ++i) {
      const double y = p[i] - comp;
      const double t = sum + y;
      comp = (t - sum) - y;
      sum = t;
    }
  });
  return Rf_ScalarReal(sum);
}
