// MT19937 jump-ahead by multiples of 2^128 outputs.
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_jump.h"

SEXP ffi_mt_jump(SEXP g, SEXP jumps) {
  MtState* state = generator_mt(g);
  const bool scalar = (TYPEOF(jumps) == INTSXP || TYPEOF(jumps) == REALSXP) && Rf_xlength(jumps) == 1;
  const double count = scalar ? Rf_asReal(jumps) : -1.0;
  if (!(count >= 0 && count <= 2147483647.0 && count == static_cast<double>(static_cast<int>(count)))) {
    Rf_error("`jumps` must be a whole number from 0 to 2147483647.");
  }
  // Each jump is a few milliseconds: check for an interrupt before each.
  for (int k = 0; k < static_cast<int>(count); ++k) {
    R_CheckUserInterrupt();
    mt_jump_2_128(state);
  }
  return R_NilValue;
}
