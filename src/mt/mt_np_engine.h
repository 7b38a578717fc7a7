// The engine the legacy family's fills draw from: the uniforms of
// MtBlockEngine (a tempered copy of the block) and the polar normal over
// them, with the record's own cache, so its draws are exactly those of
// vemo::mt19937_ref(state). As for MtBlockEngine, commit() must run before
// anything else reads or draws from the record.
#ifndef VEMO_MT_NP_ENGINE_H
#define VEMO_MT_NP_ENGINE_H

#include "mt/mt_block_engine.h"
#include "mt/mt_core.h"

class MtNpEngine {
 public:
  explicit MtNpEngine(MtState* state) : state_(state), block_(state) {}

  double random() { return block_.random(); }
  double randn() {
    return vemo::detail::mt_polar_standard(state_, [this] { return block_.random(); });
  }
  uint32_t operator()() { return block_(); }
  void commit() { block_.commit(); }

 private:
  MtState* state_;  // its cache; the block engine keeps its index
  MtBlockEngine block_;
};

// The source of the shared fill path (host/fill.h) over that engine.
class MtNpDraws {
 public:
  using State = MtState;
  explicit MtNpDraws(MtState* state) : engine_(state) {}
  MtNpEngine& engine() { return engine_; }
  void expect(int) {}
  void settle() { engine_.commit(); }

 private:
  MtNpEngine engine_;
};

#endif
