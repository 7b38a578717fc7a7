// Whether a value is a live generator, without raising anything: for R's own
// checks and for compiled code in other packages, which must learn of a
// refusal without a jump through its frames.
#ifndef VEMO_HOST_STATUS_H
#define VEMO_HOST_STATUS_H

#include "host/handles.h"
#include "host/r.h"

enum GeneratorStatus { GENERATOR_LIVE = 0, GENERATOR_FINALIZED = 1, GENERATOR_REFUSED = 2 };

// For a generator object of either kind (its class decides).
GeneratorStatus generator_status(SEXP g);

// For a generator object of `kind`, or its bare handle; the record, when live.
GeneratorStatus generator_status_as(SEXP g, HandleKind kind, void** record);

#endif
