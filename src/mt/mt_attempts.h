// Rejection draws in batches, for fills whose draws share their parameters.
//
// The outputs left in the tempered block are known before any attempt is
// settled. A batch works out what it can for all the attempts they may hold
// at once, two lanes at a time and without branches, then settles attempts
// in order. Attempts do not care where one draw ends and the next begins, so
// the values, and the outputs taken, are those of the plain draw loop; the
// record is left just after the last output taken. An attempt that straddles
// two blocks, or one a batch cannot settle from what it worked out (an
// attempt of unusual length), is handed back: the batch's draw_one draws the
// rest of that draw through the block engine.
#ifndef VEMO_MT_ATTEMPTS_H
#define VEMO_MT_ATTEMPTS_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "mt/mt_block_engine.h"
#include "mt/mt_core.h"

// Two attempts side by side through GCC/clang vector extensions (SSE2 or NEON
// at the default flags), one at a time elsewhere; each lane rounds exactly as
// the scalar operation does. Comparisons give masks: all ones or zero.
#ifdef VEMO_MT_VECTOR
constexpr int MT_LANES = 2;
typedef double MtLanes __attribute__((vector_size(16)));
typedef int64_t MtLaneMask __attribute__((vector_size(16)));

inline MtLaneMask mt_lane_mask(MtLaneMask m) { return m; }

inline MtLanes mt_lanes_abs(MtLanes x) {
  MtLaneMask bits;
  std::memcpy(&bits, &x, sizeof x);
  bits &= INT64_MAX;  // clears the sign bits
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// The uniform of each lane, lane l from outputs l * stride and l * stride +
// 1. The sum a * 2^26 + b and the scaling are exact, as in mt_double_from.
inline MtLanes mt_uniform_lanes(const uint32_t* words, int stride) {
  typedef int32_t Ints __attribute__((vector_size(8)));
  const Ints a = {static_cast<int32_t>(words[0] >> 5), static_cast<int32_t>(words[stride] >> 5)};
  const Ints b = {static_cast<int32_t>(words[1] >> 6), static_cast<int32_t>(words[stride + 1] >> 6)};
  return (__builtin_convertvector(a, MtLanes) * 67108864.0 + __builtin_convertvector(b, MtLanes)) *
         (1.0 / 9007199254740992.0);
}
#else
constexpr int MT_LANES = 1;
typedef double MtLanes;
typedef int64_t MtLaneMask;

inline MtLaneMask mt_lane_mask(bool b) { return -static_cast<int64_t>(b); }

inline MtLanes mt_lanes_abs(MtLanes x) { return std::fabs(x); }

inline MtLanes mt_uniform_lanes(const uint32_t* words, int) {
  return vemo::detail::mt_double_from(words[0] >> 5, words[1] >> 6);
}
#endif

template <class Lane, class Lanes>
void mt_store_lanes(Lane* to, const Lanes& lanes) {
  static_assert(sizeof(Lane) * MT_LANES == sizeof lanes, "one element per lane");
  std::memcpy(to, &lanes, sizeof lanes);
}

// Lane-rounded sizes of a batch's arrays: one entry per attempt of four
// outputs, or per uniform.
constexpr int mt_lane_round(int n) { return (n + MT_LANES - 1) / MT_LANES * MT_LANES; }
constexpr int MT_MAX_ATTEMPTS = mt_lane_round(MT_N / 4);
constexpr int MT_MAX_UNIFORMS = mt_lane_round(MT_N / 2);

// Fills out[0..count) with a batch's values. A batch has
//   prepare(words, available): works out what it can from the block's
//     `available` outputs (a lane may read up to a lane's worth of outputs
//     past them: zeros or stale, never used);
//   settle(at, available, slot, gave): settles the attempt at output `at`,
//     returning the outputs it takes (setting gave, and *slot when it gives a
//     value), or 0 to hand the draw back from there;
//   draw_one(engine): the rest of a draw, through the block engine.
template <class Value, class Batch>
void mt_fill_attempts(MtState* state, Value* out, int64_t count, Batch& batch) {
  uint32_t words[MT_N + 4 * MT_LANES] = {};
  int64_t done = 0;
  while (done < count) {
    const int available = mt_peek_block(state, words);
    batch.prepare(words, available);
    int at = 0, taken = 0;
    bool gave = false;
    while (done < count && (taken = batch.settle(at, available, out + done, gave)) > 0) {
      at += taken;
      done += gave;
    }
    state->index += at;
    if (done < count) {
      MtBlockEngine e(state);
      out[done++] = static_cast<Value>(batch.draw_one(e));
      e.commit();
    }
  }
}

#endif
