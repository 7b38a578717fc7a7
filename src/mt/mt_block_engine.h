// An engine for the variates' fills that draws exactly the values
// vemo::mt19937_ref(state) would, from a tempered copy of the rest of the
// block: rejection loops take an unknown number of outputs, so they cannot be
// drawn ahead, but tempering the block in one vectorised pass and reading it
// costs less than tempering output by output.
#ifndef VEMO_MT_BLOCK_ENGINE_H
#define VEMO_MT_BLOCK_ENGINE_H

#include <cstdint>

#include "mt/mt_core.h"

// The record lags behind the draws until commit(), which must run before
// anything else reads or draws from it (and before each interrupt check, so
// the record is whole whenever R may take over). The block is only peeked
// when an output is about to be taken, so the record ends exactly as a draw
// from the record itself would leave it, regeneration included.
class MtBlockEngine {
 public:
  explicit MtBlockEngine(MtState* state) : state_(state), available_(0), used_(0), committed_(0) {}

  double random() {
    if (available_ - used_ >= 2) {
      const uint64_t a = words_[used_] >> 5;
      const uint64_t b = words_[used_ + 1] >> 6;
      used_ += 2;
      return vemo::detail::mt_double_from(a, b);
    }
    return random_across();
  }

  uint32_t operator()() {
    if (used_ == available_) refill();
    return words_[used_++];
  }

  void commit() {
    state_->index += used_ - committed_;
    committed_ = used_;
  }

 private:
  void refill() {
    commit();
    available_ = mt_peek_block(state_, words_);
    used_ = committed_ = 0;
  }

  // Fewer than two outputs left in the copy: a fresh copy, or, when the pair
  // straddles the end of the block, the record's own draw across it.
  double random_across() {
    if (used_ == available_) refill();
    if (available_ - used_ >= 2) return random();
    commit();
    available_ = used_ = committed_ = 0;
    return vemo::mt_next_double(state_);
  }

  MtState* state_;
  uint32_t words_[MT_N];
  int available_;  // outputs tempered into words_
  int used_;       // of them taken by draws
  int committed_;  // of them already added to state_->index
};

#endif
