// Argument checks shared by routine files. The R wrappers check first with
// friendlier messages; these keep a direct .Call from reaching undefined
// behaviour (an out-of-range cast) or drawing before it fails.
#ifndef VEMO_HOST_ARGS_H
#define VEMO_HOST_ARGS_H

#include <cmath>
#include <cstdint>

#include "host/r.h"

constexpr double VEMO_TWO_53 = 9007199254740992.0;

// A count of draws: R's integer coercion, refused when negative or NA.
inline int arg_count(SEXP x, const char* message) {
  const int count = Rf_asInteger(x);
  if (count < 0) Rf_error("%s", message);  // NA_INTEGER is negative too
  return count;
}

// A finite double.
inline double arg_finite(SEXP x, const char* message) {
  const double v = Rf_asReal(x);
  if (!std::isfinite(v)) Rf_error("%s", message);
  return v;
}

// A whole number in [min, max] (NaN fails the test), as a 64-bit integer.
inline int64_t arg_whole(SEXP x, double min, double max, const char* message) {
  const double v = Rf_asReal(x);
  if (!(v >= min && v <= max && v == std::trunc(v))) Rf_error("%s", message);
  return static_cast<int64_t>(v);
}

// The count and finite ends of a uniform range, for the routines on a bare
// handle.
struct UniformArgs {
  int count;
  double min;
  double max;
};

inline UniformArgs arg_uniform(SEXP n, SEXP min, SEXP max) {
  const int count = arg_count(n, "`n` must be non-negative.");
  const double low = arg_finite(min, "`min` and `max` must be finite.");
  return {count, low, arg_finite(max, "`min` and `max` must be finite.")};
}

// The bounds of a half-open range [low, high) of R's integers, by R's
// integer coercion (NA is the most negative), refused with `message` unless
// low < high.
struct IntRange {
  int low;
  int high;
};

inline IntRange arg_int_range(SEXP low, SEXP high, const char* message) {
  const IntRange range{Rf_asInteger(low), Rf_asInteger(high)};
  if (range.low >= range.high) Rf_error("%s", message);
  return range;
}

// The bounds of a half-open range [low, high) of whole numbers within 2^53.
struct WideRange {
  int64_t low;
  uint64_t width;  // high - low, 1 to 2^54
};

inline WideRange arg_wide_range(SEXP low, SEXP high) {
  const char* message = "`low` and `high` must be whole numbers from -2^53 to 2^53 with `low` < `high`.";
  const int64_t lo = arg_whole(low, -VEMO_TWO_53, VEMO_TWO_53, message);
  const int64_t hi = arg_whole(high, -VEMO_TWO_53, VEMO_TWO_53, message);
  if (lo >= hi) Rf_error("%s", message);
  return {lo, static_cast<uint64_t>(hi - lo)};
}

#endif
