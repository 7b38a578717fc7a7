// Only the engine's own header: its jump() must be usable from it alone.
#define R_NO_REMAP
#include <R.h>
#include <Rinternals.h>

#include <vemo/mt19937.h>

extern "C" SEXP consumer_mt_jump_only(SEXP jumps) {
  vemo::mt19937 g;
  g.jump(static_cast<uint32_t>(Rf_asInteger(jumps)));
  return Rf_ScalarReal(g.random());
}
