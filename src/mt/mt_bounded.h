// Integers below a bound by bit-length rejection; part of the engine header.
#ifndef VEMO_MT_BOUNDED_H
#define VEMO_MT_BOUNDED_H

#include "mt/mt_core.h"

using vemo::mt_below;
using vemo::mt_below32;
using vemo::mt_below64;
using vemo::mt_bit_length;

#endif
