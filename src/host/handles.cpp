#include "host/handles.h"

#include <cstdlib>
#include <cstring>

namespace {

// Symbols are never garbage collected, so caching them is safe.
SEXP tag_mt = nullptr;
SEXP tag_pcg64 = nullptr;

struct KindInfo {
  const char* not_a_handle;
  const char* finalized;
  size_t record_size;
  const char* no_memory;
};

const KindInfo kinds[] = {
    {"`ptr` must be a `vemo_mt` external pointer.", "`vemo_mt` pointer has been finalized.",
     sizeof(MtState), "Out of memory allocating MT19937 state."},
    {"Expected PCG64 external pointer.", "PCG64 state pointer is NULL.", sizeof(Pcg64State),
     "Failed to allocate PCG64 state."},
};

SEXP kind_tag(HandleKind kind) { return kind == HANDLE_MT ? tag_mt : tag_pcg64; }

// Safe to run more than once: a cleared handle owns nothing.
void handle_finalize(SEXP ptr) {
  void* record = R_ExternalPtrAddr(ptr);
  if (record == nullptr) return;
  std::free(record);
  R_ClearExternalPtr(ptr);
}

// The tag marks the kind, so a handle of the other kind or a foreign external
// pointer is refused before its address is ever read as a record.
void* handle_address(SEXP x, HandleKind kind) {
  const KindInfo& info = kinds[kind];
  if (TYPEOF(x) != EXTPTRSXP || R_ExternalPtrTag(x) != kind_tag(kind)) {
    Rf_error("%s", info.not_a_handle);
  }
  void* record = R_ExternalPtrAddr(x);
  if (record == nullptr) Rf_error("%s", info.finalized);
  return record;
}

}  // namespace

void handles_init() {
  tag_mt = Rf_install("vemo_mt");
  tag_pcg64 = Rf_install("vemo_pcg64");
}

SEXP handle_new(HandleKind kind) {
  SEXP ptr = PROTECT(R_MakeExternalPtr(nullptr, kind_tag(kind), R_NilValue));
  R_RegisterCFinalizerEx(ptr, handle_finalize, TRUE);
  UNPROTECT(1);
  return ptr;
}

MtState* handle_mt(SEXP x) { return static_cast<MtState*>(handle_address(x, HANDLE_MT)); }

Pcg64State* handle_pcg64(SEXP x) {
  return static_cast<Pcg64State*>(handle_address(x, HANDLE_PCG64));
}

bool handle_is_kind(SEXP x, HandleKind kind) {
  return TYPEOF(x) == EXTPTRSXP && R_ExternalPtrTag(x) == kind_tag(kind);
}

SEXP handle_copy(SEXP x, HandleKind kind) {
  const void* source = handle_address(x, kind);
  SEXP ptr = PROTECT(handle_new(kind));
  void* record = std::malloc(kinds[kind].record_size);
  if (record == nullptr) Rf_error("%s", kinds[kind].no_memory);
  std::memcpy(record, source, kinds[kind].record_size);
  R_SetExternalPtrAddr(ptr, record);
  // What the handle keeps beside its record (a PCG64 seed material) is
  // copied too; it is never changed in place, so its elements are shared.
  R_SetExternalPtrProtected(ptr, Rf_shallow_duplicate(R_ExternalPtrProtected(x)));
  UNPROTECT(1);
  return ptr;
}

void* handle_revive(SEXP x, HandleKind kind) {
  void* record = std::calloc(1, kinds[kind].record_size);
  if (record == nullptr) Rf_error("%s", kinds[kind].no_memory);
  R_RegisterCFinalizerEx(x, handle_finalize, TRUE);
  R_SetExternalPtrAddr(x, record);
  return record;
}
