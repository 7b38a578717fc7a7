// Routines take the generator object itself (or, as the routine table has
// always allowed, its bare handle) and resolve it here in one step, so an R
// draw function is a single .Call. Anything else (another kind, a finalized
// or hand-edited object, a missing count) is handed to R, which raises the
// same classed error the R checks raise.
#ifndef VEMO_HOST_GENERATOR_H
#define VEMO_HOST_GENERATOR_H

#include "host/handles.h"
#include "host/r.h"

MtState* generator_mt(SEXP g);
Pcg64State* generator_pcg64(SEXP g);

// The handle of g, once generator_mt() or generator_pcg64() has accepted it.
SEXP generator_handle_of(SEXP g);

// A count of draws given as a single whole number from 0 to 2^31 - 1 (an R
// integer or double); anything else raises R's classed error naming `arg`.
int generator_count(SEXP n, const char* arg);

// The count of a routine handed `g`: for a generator object, checked as
// generator_count() checks it; for a bare handle, read as the routine table
// always has, by R's integer coercion, refused with `handle_message` when
// negative or NA, or with no message left to R's allocator, which refuses it.
int routine_count(SEXP g, SEXP n, const char* arg, const char* handle_message);

#endif
