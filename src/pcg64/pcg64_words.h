// Engines over PCG64 outputs made ahead in bulk, for the distribution and
// integer fills. A draw takes a varying number of outputs (a ziggurat word, a
// wedge's uniform, a rejected try), so they cannot be made one per value;
// this engine hands them out one by one from a block made by the bulk path
// (pcg64_fill_next64), and the caller tells it a lower bound on the outputs
// still to be taken. A block never holds more than that bound, so every
// output made is used: when the last value is drawn, the record stands
// exactly after the last output taken. The pending half-word is never
// touched. Plain C++; no R headers.
#ifndef VEMO_PCG64_WORDS_H
#define VEMO_PCG64_WORDS_H

#include <cstddef>
#include <cstdint>

#include "pcg64/pcg64_bulk_common.h"
#include "pcg64/pcg64_core.h"

class Pcg64Words {
 public:
  explicit Pcg64Words(Pcg64State* state) : state_(state) {}

  // At least `outputs` more outputs will be taken. The caller knows: each
  // value still to draw, the one being drawn included, takes at least one
  // more, so the bound it gives before a value holds throughout it.
  void expect(std::size_t outputs) { expected_ = outputs; }

  uint64_t next64() {
    if (pos_ == avail_) refill();
    return block_[pos_++];
  }

  // As pcg64_random(): the top 53 bits of one output.
  double random() {
    return pcg64_bulk::unit_double(next64());
  }

  // Makes outputs if none are left, for a caller that reads them in place.
  void ensure() {
    if (pos_ == avail_) refill();
  }

  // The outputs made and not yet taken, for a caller that takes several at
  // once: it reads them from peek() and then skips them.
  std::size_t available() const { return avail_ - pos_; }
  const uint64_t* peek() const { return block_ + pos_; }
  void skip(std::size_t n) { pos_ += n; }

  // Whether every output made has been taken (always so once the values a
  // bound was given for are drawn).
  bool drained() const { return pos_ == avail_; }

 private:
  static constexpr std::size_t BLOCK = 512;

  // Without a bound, outputs are made one at a time.
  void refill() {
    const std::size_t n = expected_ == 0 ? 1 : expected_ < BLOCK ? expected_ : BLOCK;
    pcg64_fill_next64(state_, block_, n);
    pos_ = 0;
    avail_ = n;
  }

  Pcg64State* state_;
  std::size_t pos_ = 0;
  std::size_t avail_ = 0;
  std::size_t expected_ = 0;
  uint64_t block_[BLOCK];
};

// 32-bit draws as pcg64_next32 hands them out (a pending half-word first,
// then the low and the high half of each output), from outputs made ahead
// in bulk through a given path. As with Pcg64Words the caller bounds the
// draws still to be taken, and a block holds at most half as many outputs
// (rounded up): when the draws are done, at most the high half of the last
// output is left, and close() leaves it pending, the record then exactly as
// the draws one at a time leave it. The record's own half-word stays as it
// was until close().
class Pcg64Halves {
 public:
  Pcg64Halves(Pcg64State* state, Pcg64Path path) : state_(state), path_(path) {
    if (state->has_spare32) {
      block_[0] = state->spare32;
      avail_ = 1;
    }
  }

  // At least `draws` more draws will be taken.
  void expect(std::size_t draws) { expected_ = draws; }

  uint32_t next32() {
    if (pos_ == avail_) refill();
    return block_[pos_++];
  }

  void ensure() {
    if (pos_ == avail_) refill();
  }
  std::size_t available() const { return avail_ - pos_; }
  const uint32_t* peek() const { return block_ + pos_; }
  void skip(std::size_t n) { pos_ += n; }

  void close() {
    if (made_) {
      // An odd position: the last output's high half was not drawn.
      state_->has_spare32 = static_cast<uint32_t>(pos_ & 1u);
      state_->spare32 = block_[avail_ - 1];
    } else if (pos_ > 0) {
      state_->has_spare32 = 0;  // only the pending half-word was drawn
    }
  }

 private:
  static constexpr std::size_t OUTPUTS = 512;  // 4 KiB of halves

  void refill() {
    const std::size_t need = expected_ == 0 ? 1 : (expected_ + 1) / 2;
    const std::size_t outputs = need < OUTPUTS ? need : OUTPUTS;
    pcg64_fill_halves_via(path_, state_, block_, outputs);
    pos_ = 0;
    avail_ = 2 * outputs;
    made_ = true;
  }

  Pcg64State* state_;
  Pcg64Path path_;
  std::size_t pos_ = 0;
  std::size_t avail_ = 0;
  std::size_t expected_ = 0;
  bool made_ = false;  // whether block_ holds outputs made here
  uint32_t block_[2 * OUTPUTS];
};

#endif
