// The MT19937 side of the shared fill path (host/fill.h). MtDraws' draws
// take a block engine, which tempers the rest of the block in one pass (the
// record is settled at the end of each chunk): it pays for draws that take
// few outputs in branches. MtOneByOne draws from the record itself, which
// serves the tight loops of many outputs (Poisson products) better.
#ifndef VEMO_MT_FILL_H
#define VEMO_MT_FILL_H

#include <vemo/mt19937.h>

#include "host/fill.h"
#include "mt/mt_block_engine.h"
#include "mt/mt_core.h"

using MtDraws = EngineDraws<MtState, MtBlockEngine>;
using MtOneByOne = EngineDraws<MtState, vemo::mt19937_ref>;

#endif
