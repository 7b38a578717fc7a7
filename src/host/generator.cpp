#include "host/generator.h"

#include <cmath>

#include "host/anchor.h"

namespace {

// Hands the error to vemo's own R function, which builds the condition with
// the class and message of the R-level checks when a vemo function made the
// call. Called otherwise (a bare .Call), it returns, and the caller raises
// the routine's own error.
void raise_in_r(const char* fun, SEXP x, SEXP detail) {
  SEXP ns = PROTECT(R_FindNamespace(Rf_mkString("vemo")));
  SEXP call = PROTECT(Rf_lang3(Rf_install(fun), x, detail));
  Rf_eval(call, ns);
  UNPROTECT(2);
}

// The generator object: a list whose first element is a handle of `kind`
// (by its tag) with a record, and whose second is that handle's anchor.
void* object_record(SEXP g, HandleKind kind, const char* cls) {
  if (TYPEOF(g) == VECSXP && XLENGTH(g) >= 2 && Rf_inherits(g, cls)) {
    SEXP handle = VECTOR_ELT(g, 0);
    if (handle_is_kind(handle, kind) && anchor_refers_to(VECTOR_ELT(g, 1), handle)) {
      void* record = R_ExternalPtrAddr(handle);
      if (record != nullptr) return record;
    }
  }
  raise_in_r("generator_error", g, Rf_mkString(cls));
  return nullptr;
}

}  // namespace

MtState* generator_mt(SEXP g) {
  if (TYPEOF(g) != EXTPTRSXP) {
    void* record = object_record(g, HANDLE_MT, "vemo_mt19937");
    if (record != nullptr) return static_cast<MtState*>(record);
  }
  return handle_mt(g);
}

Pcg64State* generator_pcg64(SEXP g) {
  if (TYPEOF(g) != EXTPTRSXP) {
    void* record = object_record(g, HANDLE_PCG64, "vemo_pcg64");
    if (record != nullptr) return static_cast<Pcg64State*>(record);
  }
  return handle_pcg64(g);
}

SEXP generator_handle_of(SEXP g) { return TYPEOF(g) == EXTPTRSXP ? g : VECTOR_ELT(g, 0); }

int generator_count(SEXP n, const char* arg) {
  if ((TYPEOF(n) == INTSXP || TYPEOF(n) == REALSXP) && XLENGTH(n) == 1 && !OBJECT(n)) {
    if (TYPEOF(n) == INTSXP && INTEGER(n)[0] >= 0) return INTEGER(n)[0];  // NA is negative
    if (TYPEOF(n) == REALSXP) {
      const double v = REAL(n)[0];
      if (v >= 0 && v <= 2147483647.0 && v == std::trunc(v)) return static_cast<int>(v);
    }
  }
  raise_in_r("count_error", n, Rf_mkString(arg));
  Rf_error("`%s` must be non-negative.", arg);
}

int routine_count(SEXP g, SEXP n, const char* arg, const char* handle_message) {
  if (TYPEOF(g) != EXTPTRSXP) return generator_count(n, arg);
  const int count = Rf_asInteger(n);
  if (handle_message != nullptr && count < 0) Rf_error("%s", handle_message);  // NA is negative too
  return count;
}
