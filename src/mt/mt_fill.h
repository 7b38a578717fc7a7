// The MT19937 side of the shared fill path (host/fill.h): draws take a
// block engine, which tempers the rest of the block in one pass; the record
// is settled at the end of each chunk.
#ifndef VEMO_MT_FILL_H
#define VEMO_MT_FILL_H

#include "host/fill.h"
#include "mt/mt_block_engine.h"
#include "mt/mt_core.h"

using MtDraws = EngineDraws<MtState, MtBlockEngine>;

#endif
