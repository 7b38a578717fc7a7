// Independent copies of a generator's record, and the anchors that carry a
// record through serialize() (src/host/anchor.h). Both take the bare handle.
#include "host/anchor.h"
#include "host/handles.h"
#include "host/routines.h"

namespace {

// Checked as the draws check a handle, with the same errors.
SEXP anchor_of(SEXP ptr, HandleKind kind) {
  if (kind == HANDLE_MT) {
    handle_mt(ptr);
  } else {
    handle_pcg64(ptr);
  }
  return anchor_new(ptr);
}

}  // namespace

SEXP ffi_mt_copy(SEXP ptr) { return handle_copy(ptr, HANDLE_MT); }

SEXP ffi_mt_anchor(SEXP ptr) { return anchor_of(ptr, HANDLE_MT); }

SEXP ffi_pcg64_copy(SEXP ptr) { return handle_copy(ptr, HANDLE_PCG64); }

SEXP ffi_pcg64_anchor(SEXP ptr) { return anchor_of(ptr, HANDLE_PCG64); }
