// Generator handles: R external pointers that own one generator record each.
#ifndef VEMO_HOST_HANDLES_H
#define VEMO_HOST_HANDLES_H

#include "host/r.h"
#include "mt/mt_core.h"
#include "pcg64/pcg64_core.h"

enum HandleKind { HANDLE_MT, HANDLE_PCG64 };

// Called once at load: creates the tag symbols that mark each kind of handle.
void handles_init();

// A new handle of the given kind with a null address and its finalizer
// registered; the caller fills in the address with R_SetExternalPtrAddr once
// its record is ready, so a failed allocation leaks nothing.
SEXP handle_new(HandleKind kind);

// A new handle owning a copy of the record of `x` and of what `x` keeps in
// its protected value, a live handle of `kind`
// (checked as handle_mt()/handle_pcg64() do).
SEXP handle_copy(SEXP x, HandleKind kind);

// For a handle restored by unserialize(), which keeps its tag but has a null
// address and no finalizer: gives it a zero-filled record of its kind, with
// the finalizer registered, and returns the record for the caller to fill.
// Raises an error (leaving the handle as it was) if memory runs out.
void* handle_revive(SEXP x, HandleKind kind);

// Whether x is a handle of `kind` (by its tag), whatever its address.
bool handle_is_kind(SEXP x, HandleKind kind);

// Turn a handle argument into its record, or raise the kind's error. Only
// handles made by handle_new() for the same kind are accepted.
MtState* handle_mt(SEXP x);
Pcg64State* handle_pcg64(SEXP x);

#endif
