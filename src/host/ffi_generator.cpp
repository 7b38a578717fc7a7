// What R asks of a generator object before anything else: is it live, gone,
// or not a generator at all.
#include "host/anchor.h"
#include "host/handles.h"
#include "host/routines.h"

namespace {

enum Status { LIVE = 0, FINALIZED = 1, MALFORMED = 2 };

// A generator object is a classed list: the handle, then the anchor that
// refers to it. A handle of the right kind without a record is finalized
// whatever follows it (a file written before anchors existed holds the
// handle alone; serialization format 2 keeps no record); anything else that
// differs from that shape was edited by hand.
Status status_of(SEXP g) {
  if (TYPEOF(g) != VECSXP || XLENGTH(g) < 1) return MALFORMED;
  HandleKind kind;
  if (Rf_inherits(g, "vemo_mt19937")) {
    kind = HANDLE_MT;
  } else if (Rf_inherits(g, "vemo_pcg64")) {
    kind = HANDLE_PCG64;
  } else {
    return MALFORMED;
  }
  SEXP handle = VECTOR_ELT(g, 0);
  if (!handle_is_kind(handle, kind)) return MALFORMED;
  if (R_ExternalPtrAddr(handle) == nullptr) return FINALIZED;
  if (XLENGTH(g) < 2 || !anchor_refers_to(VECTOR_ELT(g, 1), handle)) return MALFORMED;
  return LIVE;
}

}  // namespace

SEXP ffi_generator_status(SEXP g) { return Rf_ScalarInteger(status_of(g)); }
