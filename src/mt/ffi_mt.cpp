// MT19937 handle creation, uniform doubles and raw words.
#include <cstdlib>

#include "host/fill.h"
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_core.h"

SEXP ffi_mt_new() {
  SEXP ptr = PROTECT(handle_new(HANDLE_MT));
  MtState* state = static_cast<MtState*>(std::calloc(1, sizeof(MtState)));
  if (state == nullptr) Rf_error("Out of memory allocating MT19937 state.");
  mt_seed_default(state);
  R_SetExternalPtrAddr(ptr, state);
  UNPROTECT(1);
  return ptr;
}

SEXP ffi_mt_random(SEXP g, SEXP n) {
  return fill_counted(g, n, generator_mt(g), mt_fill_doubles);
}

SEXP ffi_mt_uint32(SEXP g) {
  return Rf_ScalarReal(static_cast<double>(mt_next32(generator_mt(g))));
}

SEXP ffi_mt_uint32_vector(SEXP g, SEXP n) {
  return fill_counted(g, n, generator_mt(g), mt_fill_word_doubles);
}

// The pieces of a k-bit integer, least significant first: full words but for
// the last, which keeps the top 1 to 32 bits of its output word.
SEXP ffi_mt_getrandbits_words(SEXP g, SEXP bits) {
  MtState* state = generator_mt(g);
  const int k = routine_count(g, bits, "bits", "number of bits must be non-negative");
  const int count = k == 0 ? 0 : ((k - 1) >> 5) + 1;
  const int top_bits = k - 32 * (count - 1);
  return fill_vector<double>(count, [=](double* values, int start, int end) {
    const int full_end = end < count ? end : count - 1;
    mt_fill_word_doubles(state, values + start, full_end - start);
    if (end == count) {
      uint32_t word = mt_next32(state);
      if (top_bits < 32) word >>= 32 - top_bits;
      values[count - 1] = static_cast<double>(word);
    }
  });
}
