// What R, and compiled code in other packages, ask of a generator object
// before anything else: is it live, gone, or not a generator at all.
#include "host/anchor.h"
#include "host/routines.h"
#include "host/status.h"

namespace {

// A generator object is a classed list: the handle, then the anchor that
// refers to it. A handle of the right kind without a record is finalized
// whatever follows it (a file written before anchors existed holds the
// handle alone; serialization format 2 keeps no record); anything else that
// differs from that shape was edited by hand.
GeneratorStatus object_status(SEXP g, HandleKind kind) {
  if (TYPEOF(g) != VECSXP || XLENGTH(g) < 1) return GENERATOR_REFUSED;
  SEXP handle = VECTOR_ELT(g, 0);
  if (!handle_is_kind(handle, kind)) return GENERATOR_REFUSED;
  if (R_ExternalPtrAddr(handle) == nullptr) return GENERATOR_FINALIZED;
  if (XLENGTH(g) < 2 || !anchor_refers_to(VECTOR_ELT(g, 1), handle)) return GENERATOR_REFUSED;
  return GENERATOR_LIVE;
}

const char* class_of(HandleKind kind) { return kind == HANDLE_MT ? "vemo_mt19937" : "vemo_pcg64"; }

}  // namespace

GeneratorStatus generator_status(SEXP g) {
  if (Rf_inherits(g, class_of(HANDLE_MT))) return object_status(g, HANDLE_MT);
  if (Rf_inherits(g, class_of(HANDLE_PCG64))) return object_status(g, HANDLE_PCG64);
  return GENERATOR_REFUSED;
}

GeneratorStatus generator_status_as(SEXP g, HandleKind kind, void** record) {
  GeneratorStatus status;
  if (TYPEOF(g) == EXTPTRSXP) {
    if (!handle_is_kind(g, kind)) return GENERATOR_REFUSED;
    status = R_ExternalPtrAddr(g) == nullptr ? GENERATOR_FINALIZED : GENERATOR_LIVE;
  } else {
    if (!Rf_inherits(g, class_of(kind))) return GENERATOR_REFUSED;
    status = object_status(g, kind);
  }
  if (status == GENERATOR_LIVE) *record = R_ExternalPtrAddr(TYPEOF(g) == EXTPTRSXP ? g : VECTOR_ELT(g, 0));
  return status;
}

SEXP ffi_generator_status(SEXP g) { return Rf_ScalarInteger(generator_status(g)); }
