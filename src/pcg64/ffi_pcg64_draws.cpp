// PCG64 uniform ranges, raw 32-bit words, permutations and integer ranges
// beyond 32 bits.
#include <cmath>
#include <cstddef>

#include "host/args.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_draws.h"
#include "pcg64/pcg64_shuffle.h"

SEXP ffi_pcg64_uniform(SEXP ptr, SEXP n, SEXP min, SEXP max) {
  Pcg64State* state = handle_pcg64(ptr);
  const UniformArgs args = arg_uniform(n, min, max);
  return fill_range_by(state, args.count, args.min, args.max, pcg64_fill_uniform);
}

SEXP ffi_pcg64_uint32(SEXP g, SEXP n) {
  return fill_counted(g, n, generator_pcg64(g), pcg64_fill_uint32);
}

// Fisher-Yates from the top: position i swaps with an interval draw in [0, i].
SEXP ffi_pcg64_shuffle_perm(SEXP g, SEXP len) {
  Pcg64State* state = generator_pcg64(g);
  const int length = routine_count(g, len, "n", "`len` must be non-negative.");
  return fill_permutation(length, [=](int* perm, int start, int end) {
    pcg64_shuffle_steps(state, perm, length, start, end);
  });
}

namespace {

// Offsets below a width of up to 2^32 - 1 by the 32-bit bulk Lemire fill,
// started at 0 so each result is the offset's bit pattern.
void fill_offsets32(Pcg64State* state, uint32_t width, int64_t low, double* out, int count) {
  Pcg64Lemire lemire{0, width, 0, 0};
  int32_t offsets[1024];
  for (int done = 0; done < count;) {
    const int run = count - done < 1024 ? count - done : 1024;
    pcg64_fill_lemire(state, offsets, static_cast<std::size_t>(run), &lemire);
    for (int i = 0; i < run; ++i) {
      out[done + i] = static_cast<double>(low + static_cast<int64_t>(static_cast<uint32_t>(offsets[i])));
    }
    done += run;
  }
}

// Lemire's method on 32-bit draws while the width fits them, each draw
// itself for a width of exactly 2^32, and on 64-bit outputs above.
SEXP integers_by_width(Pcg64State* state, int64_t low, uint64_t width, int count) {
  return fill_vector<double>(count, [=](double* values, int start, int end) {
    if (width <= UINT32_MAX) {
      fill_offsets32(state, static_cast<uint32_t>(width), low, values + start, end - start);
    } else if (width == 4294967296u) {
      pcg64_fill_uint32(state, values + start, static_cast<std::size_t>(end - start));
      for (int i = start; i < end; ++i) values[i] = static_cast<double>(low + static_cast<int64_t>(values[i]));
    } else {
      for (int i = start; i < end; ++i) {
        values[i] = static_cast<double>(low + static_cast<int64_t>(pcg64_lemire64(state, width)));
      }
    }
  });
}

}  // namespace

SEXP ffi_pcg64_integers_wide(SEXP g, SEXP low, SEXP high, SEXP size) {
  Pcg64State* state = generator_pcg64(g);
  const WideRange range = arg_wide_range(low, high);
  const int count = routine_count(g, size, "size", "`size` must be non-negative.");
  return integers_by_width(state, range.low, range.width, count);
}

// [low, high] with high included: the width high - low + 1, never forming
// high + 1 (beyond exact doubles at 2^53, beyond R's integers at
// 2147483647). A width of 1 takes one 32-bit draw per value, as the
// half-open range [low, low + 1) does. Integers when both ends are R's.
SEXP ffi_pcg64_integers_closed(SEXP g, SEXP low, SEXP high, SEXP size) {
  Pcg64State* state = generator_pcg64(g);
  const char* message = "`low` and `high` must be whole numbers from -2^53 to 2^53 with `low` <= `high`.";
  const int64_t lo = arg_whole(low, -VEMO_TWO_53, VEMO_TWO_53, message);
  const int64_t hi = arg_whole(high, -VEMO_TWO_53, VEMO_TWO_53, message);
  if (lo > hi) Rf_error("%s", message);
  const int count = generator_count(size, "size");
  const uint64_t width = static_cast<uint64_t>(hi - lo) + 1;
  if (lo < -2147483647 || hi > 2147483647) return integers_by_width(state, lo, width, count);
  // At most 2^32 - 1 wide.
  Pcg64Lemire lemire{static_cast<uint32_t>(lo), static_cast<uint32_t>(width), 0, 0};
  return fill_vector<int>(count, [&](int* values, int start, int end) {
    pcg64_fill_lemire(state, values + start, static_cast<std::size_t>(end - start), &lemire);
  });
}
