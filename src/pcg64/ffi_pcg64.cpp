// PCG64 handle creation, reseeding, uniform doubles and integers in a range.
#include <cstddef>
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
    pcg64_fill_doubles(state, values + start, static_cast<std::size_t>(end - start));
  }
  UNPROTECT(1);
  return out;
}

namespace {

// 64-bit outputs made at once for the integer draws: 4 KiB of halves on the stack.
constexpr int HALVES_BLOCK = 512;

// Lemire's nearly divisionless method: the top half of draw * range is the
// result, rejected only when the low half falls below (2^32 - range) mod range,
// which is computed once, and only for the rare low halves below range.
struct Lemire {
  uint32_t base;
  uint32_t range;
  uint32_t threshold;
  bool have_threshold;
};

// Fills values[0..count) exactly as count rounds of pcg64_next32 would, and
// leaves the record (spare half-word included) as they would: a chunk is
// a call of its own, so an interrupt between chunks finds a true record.
//
// The 32-bit draws come from a block of outputs made in bulk. A block never
// holds more outputs than the remaining elements certainly consume (each
// takes one draw or more, two draws to an output), so every output made is
// drawn; only its high half may be left over, and that becomes the spare.
void lemire_chunk(Pcg64State* state, int* values, int count, Lemire* lemire, uint32_t* halves) {
  if (count == 0) return;
  int pos = 0;
  int avail = 0;
  bool made = false;  // whether halves[] holds outputs made in this chunk
  if (state->has_spare32) {
    halves[0] = state->spare32;
    avail = 1;
  }
  const uint32_t range = lemire->range;
  // Called when halves[] is used up and element i still needs a draw.
  auto refill = [&](int i) {
    int need = (count - i + 1) / 2;
    int outputs = need < HALVES_BLOCK ? need : HALVES_BLOCK;
    pcg64_fill_halves(state, halves, static_cast<std::size_t>(outputs));
    pos = 0;
    avail = 2 * outputs;
    made = true;
  };
  for (int i = 0; i < count; ++i) {
    if (pos == avail) refill(i);
    uint64_t m = static_cast<uint64_t>(halves[pos++]) * range;
    uint32_t leftover = static_cast<uint32_t>(m);
    if (leftover < range) {
      if (!lemire->have_threshold) {
        lemire->threshold = (0u - range) % range;
        lemire->have_threshold = true;
      }
      while (leftover < lemire->threshold) {
        if (pos == avail) refill(i);
        m = static_cast<uint64_t>(halves[pos++]) * range;
        leftover = static_cast<uint32_t>(m);
      }
    }
    values[i] = as_signed32(lemire->base + static_cast<uint32_t>(m >> 32));
  }
  if (made) {
    // pos is odd when the last output's high half was not drawn.
    state->has_spare32 = static_cast<uint32_t>(pos & 1);
    state->spare32 = halves[avail - 1];
  } else {
    state->has_spare32 = 0;  // only the earlier spare was drawn
  }
}

}  // namespace

SEXP ffi_pcg64_integers(SEXP ptr, SEXP low_, SEXP high_, SEXP size_) {
  Pcg64State* state = handle_pcg64(ptr);
  int low = Rf_asInteger(low_);
  int high = Rf_asInteger(high_);
  int size = Rf_asInteger(size_);
  if (low >= high) Rf_error("high <= low in integers");
  SEXP out = PROTECT(Rf_allocVector(INTSXP, size));
  int* values = INTEGER(out);
  uint32_t halves[2 * HALVES_BLOCK];
  Lemire lemire{static_cast<uint32_t>(low), static_cast<uint32_t>(high) - static_cast<uint32_t>(low),
                0, false};
  for (int start = 0; start < size; start = vemo_chunk_end(start, size)) {
    R_CheckUserInterrupt();
    int end = vemo_chunk_end(start, size);
    lemire_chunk(state, values + start, end - start, &lemire, halves);
  }
  UNPROTECT(1);
  return out;
}
