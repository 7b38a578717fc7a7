// Normal deviates from MT19937 uniforms, Box-Muller (mt_gauss) and the
// Marsaglia polar method (mt_polar), sharing the record's one cache; they
// are part of the engine header.
#ifndef VEMO_MT_NORMAL_H
#define VEMO_MT_NORMAL_H

#include "mt/mt_core.h"

using vemo::mt_gauss;
using vemo::mt_polar;

#endif
