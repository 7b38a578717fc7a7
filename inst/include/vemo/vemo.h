// vemo's C++ interface: the MT19937 and PCG64 engines of the vemo R package,
// bit for bit, header-only (C++11 or later, no R headers).
//
//   #include <vemo/vemo.h>
//   vemo::mt19937 mt;                 // default seed, as mt19937() in R
//   mt.seed_words({42});              // as mt_seed(g, 42)
//   double u = mt.random();           // as mt_random(g)
//   vemo::pcg64 pcg(7);               // as pcg64(seed = 7)
//   int32_t k = pcg.integers(0, 10);  // as pcg64_integers(g, 0, 10)
//   mt.jump();                        // as mt_jump(g): 2^128 outputs ahead
//
// Drawing from generator objects created in R needs R's headers and is in
// vemo/r_api.h, which is not included here.
#ifndef VEMO_VEMO_H
#define VEMO_VEMO_H

#include "common.h"
#include "continuous.h"
#include "mt19937.h"
#include "mt19937_jump.h"
#include "np_discrete.h"
#include "pcg64.h"
#include "sampling.h"
#include "sha512.h"

#endif
