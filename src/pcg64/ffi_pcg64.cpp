// PCG64 handle creation, reseeding, uniform doubles and integers in a range.
#include <cstddef>
#include <cstdlib>

#include "host/args.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "host/seed_material.h"
#include "pcg64/pcg64_core.h"

namespace {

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
  seed_material_set(ptr, seed_material_u32(42));
  UNPROTECT(1);
  return ptr;
}

SEXP ffi_pcg64_seed(SEXP ptr, SEXP seed) {
  Pcg64State* state = handle_pcg64(ptr);
  const uint32_t word = seed_word(Rf_asReal(seed));
  SEXP material = PROTECT(seed_material_u32(word));
  pcg64_seed_u32(state, word);
  seed_material_set(ptr, material);
  UNPROTECT(1);
  return R_NilValue;
}

// A negative (or NA) count from a bare handle is left to R's allocator,
// which refuses it.
SEXP ffi_pcg64_random(SEXP g, SEXP n) {
  return fill_counted(g, n, generator_pcg64(g), pcg64_fill_doubles, nullptr);
}

// R's integers are the core's int32_t. Each chunk leaves a true record (spare
// half-word included), so an interrupt between chunks loses no draw.
SEXP ffi_pcg64_integers(SEXP g, SEXP low_, SEXP high_, SEXP size_) {
  Pcg64State* state = generator_pcg64(g);
  const IntRange range = arg_int_range(low_, high_, "high <= low in integers");
  const int size = routine_count(g, size_, "size", nullptr);
  Pcg64Lemire lemire{static_cast<uint32_t>(range.low),
                     static_cast<uint32_t>(range.high) - static_cast<uint32_t>(range.low), 0, 0};
  return fill_vector<int>(size, [&](int* values, int start, int end) {
    pcg64_fill_lemire(state, values + start, static_cast<std::size_t>(end - start), &lemire);
  });
}
