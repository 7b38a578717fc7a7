// Uniform doubles on a range and exponential deviates.
#include <cmath>

#include "host/args.h"
#include "host/fill.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_continuous.h"

// The state and the checked count and bounds go to the shared range fill, with mt_fill_uniform
// doing the drawing.
SEXP ffi_mt_uniform(SEXP ptr, SEXP n, SEXP min, SEXP max) {
  MtState* state = handle_mt(ptr);
  const UniformArgs args = arg_uniform(n, min, max);
  return fill_range_by(state, args.count, args.min, args.max, mt_fill_uniform);
}

SEXP ffi_mt_exponential(SEXP ptr, SEXP n, SEXP rate_) {
  MtState* state = handle_mt(ptr);
  const int count = arg_count(n, "`n` must be non-negative.");
  const double rate = Rf_asReal(rate_);
  // Written as a negation so that a NaN rate is refused too.
  if (!(std::isfinite(rate) && rate > 0)) Rf_error("`rate` must be finite and positive.");
  return fill_vector<double>(count, [=](double* values, int start, int end) {
    // values is the start of the whole vector, so each chunk writes from its own offset.
    mt_fill_exponential(state, values + start, end - start, rate);
  });
}
