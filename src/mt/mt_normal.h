// Normal deviates from MT19937 uniforms: Box-Muller and the Marsaglia polar
// method. Both make deviates in pairs and keep the second in the record's one
// cache, so a value left by either is the next value returned by either.
#ifndef VEMO_MT_NORMAL_H
#define VEMO_MT_NORMAL_H

#include "mt/mt_core.h"

// Box-Muller: mu + sigma * z; a fresh pair costs four outputs.
double mt_gauss(MtState* state, double mu, double sigma);

// Polar method: mean + sd * z; each attempt costs four outputs and is retried
// until the point lies strictly inside the unit circle, off its centre.
double mt_polar(MtState* state, double mean, double sd);

#endif
