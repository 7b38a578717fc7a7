// The PCG64 side of the shared fill path (host/fill.h). Where every value
// takes one output at least, Pcg64Draws hands out outputs made ahead in bulk
// (Pcg64Words; the record still ends right after the last one used);
// otherwise Pcg64OneByOne draws them one at a time from the record.
#ifndef VEMO_PCG64_FILL_H
#define VEMO_PCG64_FILL_H

#include <cstddef>

#include <vemo/pcg64.h>

#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_words.h"

class Pcg64Draws {
 public:
  using State = Pcg64State;
  explicit Pcg64Draws(Pcg64State* state) : words_(state) {}
  Pcg64Words& engine() { return words_; }
  void expect(int values) { words_.expect(static_cast<std::size_t>(values)); }
  void settle() {}

 private:
  Pcg64Words words_;
};

class Pcg64OneByOne {
 public:
  using State = Pcg64State;
  explicit Pcg64OneByOne(Pcg64State* state) : engine_(state) {}
  vemo::pcg64_ref& engine() { return engine_; }
  void expect(int) {}
  void settle() {}

 private:
  vemo::pcg64_ref engine_;
};

#endif
