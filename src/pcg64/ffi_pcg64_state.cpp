// Export and import of the complete PCG64 record.
// The 128-bit numbers cross as four 32-bit words each, most significant
// first, held in doubles (exact below 2^53):
// list(state words, increment words, has_spare32, spare32).
#include <cstring>

#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "pcg64/pcg64_core.h"

namespace {

constexpr double TWO_32 = 4294967296.0;

// The range test comes first: the cast is only defined for values that fit.
bool is_word(double x) {
  return x >= 0 && x < TWO_32 && x == static_cast<double>(static_cast<uint32_t>(x));
}

// Four words, most significant first, into (hi, lo); false when `x` is not a
// double vector of four whole numbers in [0, 2^32).
bool read_u128(SEXP x, uint64_t* hi, uint64_t* lo) {
  if (TYPEOF(x) != REALSXP || Rf_xlength(x) != 4) return false;
  const double* w = REAL(x);
  for (int i = 0; i < 4; ++i) {
    if (!is_word(w[i])) return false;
  }
  *hi = (static_cast<uint64_t>(w[0]) << 32) | static_cast<uint64_t>(w[1]);
  *lo = (static_cast<uint64_t>(w[2]) << 32) | static_cast<uint64_t>(w[3]);
  return true;
}

SEXP u128_words(uint64_t hi, uint64_t lo) {
  SEXP out = Rf_allocVector(REALSXP, 4);
  double* w = REAL(out);
  w[0] = static_cast<double>(hi >> 32);
  w[1] = static_cast<double>(hi & 0xFFFFFFFFu);
  w[2] = static_cast<double>(lo >> 32);
  w[3] = static_cast<double>(lo & 0xFFFFFFFFu);
  return out;
}

}  // namespace

SEXP ffi_pcg64_getstate(SEXP g) {
  const Pcg64State* s = generator_pcg64(g);
  SEXP out = PROTECT(Rf_allocVector(VECSXP, 4));
  SET_VECTOR_ELT(out, 0, u128_words(s->state_hi, s->state_lo));
  SET_VECTOR_ELT(out, 1, u128_words(s->inc_hi, s->inc_lo));
  SET_VECTOR_ELT(out, 2, Rf_ScalarLogical(s->has_spare32 != 0));
  SET_VECTOR_ELT(out, 3, Rf_ScalarReal(static_cast<double>(s->spare32)));
  UNPROTECT(1);
  return out;
}

// Every argument is checked before the record is touched, and none is
// coerced, so a refused call leaves the generator exactly as it was.
SEXP ffi_pcg64_setstate(SEXP g, SEXP state, SEXP increment, SEXP has_spare, SEXP spare) {
  Pcg64State* s = generator_pcg64(g);
  Pcg64State next;
  if (!read_u128(state, &next.state_hi, &next.state_lo)) {
    Rf_error("`state` must be a double vector of four 32-bit words.");
  }
  if (!read_u128(increment, &next.inc_hi, &next.inc_lo)) {
    Rf_error("`increment` must be a double vector of four 32-bit words.");
  }
  if ((next.inc_lo & 1u) == 0) Rf_error("`increment` must be odd.");
  if (TYPEOF(has_spare) != LGLSXP || Rf_xlength(has_spare) != 1 ||
      LOGICAL(has_spare)[0] == NA_LOGICAL) {
    Rf_error("`has_spare32` must be TRUE or FALSE.");
  }
  if (TYPEOF(spare) != REALSXP || Rf_xlength(spare) != 1 || !is_word(REAL(spare)[0])) {
    Rf_error("`spare32` must be a double holding a 32-bit word.");
  }
  next.has_spare32 = LOGICAL(has_spare)[0] ? 1 : 0;
  next.spare32 = static_cast<uint32_t>(REAL(spare)[0]);
  std::memcpy(s, &next, sizeof next);
  return R_NilValue;
}
