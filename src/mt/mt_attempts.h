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

#include <vemo/common.h>

#include "mt/mt_block_engine.h"
#include "mt/mt_core.h"
#include "simd.h"

// Two attempts side by side through GCC/clang vector extensions (SSE2 or NEON
// at the default flags), or one at a time: each lane rounds exactly as the
// scalar operation does, so both give the same values. A lane type has
//   N, D, Mask   the lanes, a double per lane and a mask (all ones or zero)
//                per lane, which comparisons give
//   mask(c)      a comparison's result as a Mask
//   abs(x)       |x| in each lane
//   uniform(words, stride)  the uniform of each lane, lane l from outputs
//                l * stride and l * stride + 1, as mt_double_from makes it
struct MtOneLane {
  static constexpr int N = 1;
  typedef double D;
  typedef int64_t Mask;

  static Mask mask(bool b) { return -static_cast<int64_t>(b); }
  static D abs(D x) { return std::fabs(x); }
  static D uniform(const uint32_t* words, int) { return vemo::detail::mt_double_from(words[0] >> 5, words[1] >> 6); }
};

#ifdef VEMO_MT_VECTOR
struct MtTwoLanes {
  static constexpr int N = 2;
  typedef double D __attribute__((vector_size(16)));
  typedef int64_t Mask __attribute__((vector_size(16)));

  static Mask mask(Mask m) { return m; }

  static D abs(D x) {
    Mask bits;
    std::memcpy(&bits, &x, sizeof x);
    bits &= INT64_MAX;  // clears the sign bits
    std::memcpy(&x, &bits, sizeof x);
    return x;
  }

  // Each part becomes a double exactly by setting it as the low mantissa bits
  // of 2^52 and subtracting 2^52; the sum a * 2^26 + b and the scaling are
  // exact too.
  static D uniform(const uint32_t* words, int stride) {
    typedef uint64_t Words __attribute__((vector_size(16)));
    const uint64_t two_52 = 0x4330000000000000u;
    const Words a = Words{words[0], words[stride]} >> 5 | two_52;
    const Words b = Words{words[1], words[stride + 1]} >> 6 | two_52;
    D high, low;
    std::memcpy(&high, &a, sizeof a);
    std::memcpy(&low, &b, sizeof b);
    return ((high - 0x1p52) * 67108864.0 + (low - 0x1p52)) * (1.0 / 9007199254740992.0);
  }
};
#endif

constexpr int MT_MAX_LANES = 2;

// A lane type's results, one element per lane.
template <class Lane, class Lanes>
void mt_store_lanes(Lane* to, const Lanes& lanes) {
  static_assert(sizeof lanes % sizeof(Lane) == 0, "one element per lane");
  std::memcpy(to, &lanes, sizeof lanes);
}

// Lane-rounded sizes of a batch's arrays: one entry per attempt of four
// outputs, or per uniform.
constexpr int mt_lane_round(int n) { return (n + MT_MAX_LANES - 1) / MT_MAX_LANES * MT_MAX_LANES; }
constexpr int MT_MAX_ATTEMPTS = mt_lane_round(MT_N / 4);
constexpr int MT_MAX_UNIFORMS = mt_lane_round(MT_N / 2);

// Fills out[0..count) with a batch's values. A batch has
//   prepare<L>(words, available): works out what it can from the block's
//     `available` outputs, L::N attempts at a time (a lane may read up to a
//     lane's worth of outputs past them: zeros or stale, never used);
//   settle(at, available, slot, gave): settles the attempt at output `at`,
//     returning the outputs it takes (setting gave, and *slot when it gives a
//     value), or 0 to hand the draw back from there;
//   finish(): completes the values of the attempts settled so far;
//   draw_one(engine): the rest of a draw, through the block engine.
template <class L, class Value, class Batch>
void mt_fill_attempts_in(MtState* state, Value* out, int64_t count, Batch& batch) {
  uint32_t words[MT_N + 4 * MT_MAX_LANES] = {};
  int64_t done = 0;
  while (done < count) {
    const int available = mt_peek_block(state, words);
    batch.template prepare<L>(words, available);
    int at = 0, taken = 0;
    bool gave = false;
    while (done < count && (taken = batch.settle(at, available, out + done, gave)) > 0) {
      at += taken;
      done += gave;
    }
    state->index += at;
    batch.finish();
    if (done < count) {
      MtBlockEngine e(state);
      out[done++] = static_cast<Value>(batch.draw_one(e));
      e.commit();
    }
  }
}

// In the lanes the library loaded with (simd.h).
template <class Value, class Batch>
void mt_fill_attempts(MtState* state, Value* out, int64_t count, Batch& batch) {
#ifdef VEMO_MT_VECTOR
  if (vemo_paths.mt_lanes) return mt_fill_attempts_in<MtTwoLanes>(state, out, count, batch);
#endif
  mt_fill_attempts_in<MtOneLane>(state, out, count, batch);
}

#endif
