// MT19937 jump-ahead for the package's routines: the public header
// (inst/include/vemo/mt19937_jump.h) under the names the routines use. Only
// the files that jump include it, so the rest of the build skips its tables.
#ifndef VEMO_MT_JUMP_H
#define VEMO_MT_JUMP_H

#include <vemo/mt19937_jump.h>

#include "mt/mt_core.h"

using vemo::MT_CHARPOLY_MAX_TERMS;
using vemo::MT_DEGREE;
using vemo::MT_POLY_WORDS;
using vemo::MtCharPoly;
using vemo::MtPoly;
using vemo::mt_charpoly_from_output;
using vemo::mt_jump_2_128;
using vemo::mt_jump_ahead;
using vemo::mt_poly_x_pow;

// The shipped constants.
static const MtCharPoly& MT_CHARPOLY = vemo::mt_charpoly();
static const MtPoly& MT_JUMP_2_128 = vemo::mt_jump_poly_2_128();

#endif
