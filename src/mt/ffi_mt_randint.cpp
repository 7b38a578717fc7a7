// Integers in [low, high) by masked rejection: the low bits of each output
// under the smallest all-ones mask covering the range, retried while too big.
#include "host/args.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/routines.h"
#include "mt/mt_core.h"

// A negative size from a bare handle is refused by R's allocator.
SEXP ffi_mt_np_randint(SEXP g, SEXP low, SEXP high, SEXP size) {
  MtState* state = generator_mt(g);
  const IntRange bounds = arg_int_range(low, high, "high <= low in randint");
  const int lo = bounds.low;
  const int count = routine_count(g, size, "size", nullptr);
  // Unsigned wrap-around: high - low - 1 is 0..2^32 - 2 for any low < high.
  const uint32_t base = static_cast<uint32_t>(lo);
  const uint32_t range = static_cast<uint32_t>(bounds.high) - base - 1u;
  if (range == 0) {
    return fill_vector<int>(count, [lo](int* values, int start, int end) {
      for (int i = start; i < end; ++i) values[i] = lo;
    });
  }
  const uint32_t mask = vemo::mt_mask_for(range);
  // int and uint32_t may alias (signed and unsigned variants of one type), and
  // two's complement makes the stored bits read back as the signed value.
  return fill_vector<int>(count, [=](int* values, int start, int end) {
    mt_fill_masked(state, base, range, mask, reinterpret_cast<uint32_t*>(values) + start, end - start);
  });
}
