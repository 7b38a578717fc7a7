// Integers in [low, high) by masked rejection: the low bits of each output
// under the smallest all-ones mask covering the range, retried while too big.
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_core.h"

SEXP ffi_mt_np_randint(SEXP ptr, SEXP low, SEXP high, SEXP size) {
  MtState* state = handle_mt(ptr);
  int lo = Rf_asInteger(low);
  int hi = Rf_asInteger(high);
  int count = Rf_asInteger(size);
  if (lo >= hi) Rf_error("high <= low in randint");
  // No sign check on the size: a negative one is refused by R's allocator.
  SEXP out = PROTECT(Rf_allocVector(INTSXP, count));
  if (count <= 0) {
    UNPROTECT(1);
    return out;
  }
  int* values = INTEGER(out);
  // Unsigned wrap-around: high - low - 1 is 0..2^32 - 2 for any low < high.
  const uint32_t base = static_cast<uint32_t>(lo);
  const uint32_t range = static_cast<uint32_t>(hi) - base - 1u;
  if (range == 0) {
    for (int start = 0; start < count; start = vemo_chunk_end(start, count)) {
      R_CheckUserInterrupt();
      const int end = vemo_chunk_end(start, count);
      for (int i = start; i < end; ++i) values[i] = lo;
    }
    UNPROTECT(1);
    return out;
  }
  const uint32_t mask = vemo::mt_mask_for(range);
  // int and uint32_t may alias (signed and unsigned variants of one type), and
  // two's complement makes the stored bits read back as the signed value.
  uint32_t* words = reinterpret_cast<uint32_t*>(values);
  for (int start = 0; start < count; start = vemo_chunk_end(start, count)) {
    R_CheckUserInterrupt();
    mt_fill_masked(state, base, range, mask, words + start, vemo_chunk_end(start, count) - start);
  }
  UNPROTECT(1);
  return out;
}
