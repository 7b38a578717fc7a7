// Anchors: the part of a generator object that carries its record through
// serialize(). An anchor is an empty ALTREP integer vector that refers to the
// generator's handle; R asks it for its serialized state, which is the handle
// itself plus a copy of the record, and on unserialize the handle (restored by
// R with a null address) gets a new record from that copy.
#ifndef VEMO_HOST_ANCHOR_H
#define VEMO_HOST_ANCHOR_H

#include <R_ext/Rdynload.h>

#include "host/r.h"

// Called once at load: registers the ALTREP class, keyed by its class and
// package name, so that unserialize() finds it (loading the package if needed).
void anchor_init(DllInfo* dll);

// A new anchor for a live handle of either kind.
SEXP anchor_new(SEXP handle);

// Whether x is an anchor made for this very handle.
bool anchor_refers_to(SEXP x, SEXP handle);

#endif
