// An engine over PCG64 outputs made ahead in bulk, for the distribution
// fills. A draw takes a varying number of outputs (a ziggurat word, a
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

#endif
