// PCG64 handle creation, reseeding, uniform doubles and integers in a range.
#include <cstdlib>

#include "host/handles.h"
#include "host/routines.h"
#include "pcg64/pcg64_core.h"

namespace {

// The two's-complement reading of a 32-bit word, without an
// implementation-defined narrowing conversion.
inline int as_signed32(uint32_t u) {
  return u <= 0x7FFFFFFFu ? static_cast<int>(u) : -static_cast<int>(~u) - 1;
}

// Low 32 bits of x truncated to a signed 64-bit integer; 0 for NaN, the
// infinities and anything outside [-2^63, 2^63), whose cast would be undefined.
inline uint32_t seed_word(double x) {
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

}  // namespace

SEXP ffi_pcg64_new() {
  SEXP ptr = PROTECT(handle_new(HANDLE_PCG64));
  Pcg64State* state = static_cast<Pcg64State*>(std::calloc(1, sizeof(Pcg64State)));
  if (state == nullptr) Rf_error("Failed to allocate PCG64 state.");
  pcg64_seed_u32(state, 42);
  R_SetExternalPtrAddr(ptr, state);
  UNPROTECT(1);
  return ptr;
}

SEXP ffi_pcg64_seed(SEXP ptr, SEXP seed) {
  Pcg64State* state = handle_pcg64(ptr);
  pcg64_seed_u32(state, seed_word(Rf_asReal(seed)));
  return R_NilValue;
}

// A negative (or NA) count is left to Rf_allocVector, which refuses it.
SEXP ffi_pcg64_random(SEXP ptr, SEXP n) {
  Pcg64State* state = handle_pcg64(ptr);
  int count = Rf_asInteger(n);
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  double* values = REAL(out);
  for (int start = 0; start < count; start = vemo_chunk_end(start, count)) {
    R_CheckUserInterrupt();
    int end = vemo_chunk_end(start, count);
    for (int i = start; i < end; ++i) {
      values[i] = static_cast<double>(pcg64_next64(state) >> 11) * (1.0 / 9007199254740992.0);
    }
  }
  UNPROTECT(1);
  return out;
}

// Lemire's nearly divisionless method: the top half of draw * range is the
// result, rejected only when the low half falls below (2^32 - range) mod range,
// which is computed only for the rare low halves below range.
SEXP ffi_pcg64_integers(SEXP ptr, SEXP low_, SEXP high_, SEXP size_) {
  Pcg64State* state = handle_pcg64(ptr);
  int low = Rf_asInteger(low_);
  int high = Rf_asInteger(high_);
  int size = Rf_asInteger(size_);
  if (low >= high) Rf_error("high <= low in integers");
  SEXP out = PROTECT(Rf_allocVector(INTSXP, size));
  int* values = INTEGER(out);
  const uint32_t base = static_cast<uint32_t>(low);
  const uint32_t range = static_cast<uint32_t>(high) - base;
  uint32_t threshold = 0;
  bool have_threshold = false;
  for (int start = 0; start < size; start = vemo_chunk_end(start, size)) {
    R_CheckUserInterrupt();
    int end = vemo_chunk_end(start, size);
    for (int i = start; i < end; ++i) {
      uint64_t m = static_cast<uint64_t>(pcg64_next32(state)) * range;
      uint32_t leftover = static_cast<uint32_t>(m);
      if (leftover < range) {
        if (!have_threshold) {
          threshold = (0u - range) % range;
          have_threshold = true;
        }
        while (leftover < threshold) {
          m = static_cast<uint64_t>(pcg64_next32(state)) * range;
          leftover = static_cast<uint32_t>(m);
        }
      }
      values[i] = as_signed32(base + static_cast<uint32_t>(m >> 32));
    }
  }
  UNPROTECT(1);
  return out;
}
