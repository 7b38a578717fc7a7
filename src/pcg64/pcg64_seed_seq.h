// PCG64 seeding from any number of 32-bit entropy words and an optional spawn
// key; the seeding itself is the public header's.
#ifndef VEMO_PCG64_SEED_SEQ_H
#define VEMO_PCG64_SEED_SEQ_H

#include "pcg64/pcg64_core.h"

using vemo::Pcg64SeedPool;
using vemo::Pcg64SeedWords;
using vemo::pcg64_seed_from_v;
using vemo::pcg64_seed_pool_finish;
using vemo::pcg64_seed_pool_fold;
using vemo::pcg64_seed_pool_start;
using vemo::pcg64_seed_words;
using vemo::pcg64_seed_words_expand;

#endif
