// Moving a PCG64 stream by any number of steps at once; the public header's.
#ifndef VEMO_PCG64_ADVANCE_H
#define VEMO_PCG64_ADVANCE_H

#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_u128.h"

using vemo::PCG64_JUMP;
using vemo::pcg64_advance;
using vemo::pcg64_jump;

#endif
