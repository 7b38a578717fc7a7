// The MT19937 side of the shared fill path (host/fill.h): draws take a
// block engine, which tempers the rest of the block in one pass and settles
// the record at the end of each chunk.
#ifndef VEMO_MT_FILL_H
#define VEMO_MT_FILL_H

#include "mt/mt_block_engine.h"
#include "mt/mt_core.h"

class MtDraws {
 public:
  using State = MtState;
  explicit MtDraws(MtState* state) : engine_(state) {}
  MtBlockEngine& engine() { return engine_; }
  void expect(int) {}
  void settle() { engine_.commit(); }

 private:
  MtBlockEngine engine_;
};

#endif
