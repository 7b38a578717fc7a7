#include "host/generator.h"

#include <cmath>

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
// (by its tag) with a record, and whose second, the anchor, is present.
void* object_record(SEXP g, HandleKind kind, const char* cls) {
  if (TYPEOF(g) == VECSXP && XLENGTH(g) >= 2 && Rf_inherits(g, cls)) {
    SEXP handle = VECTOR_ELT(g, 0);
    if (handle_is_kind(handle, kind) && VECTOR_ELT(g, 1) != R_NilValue) {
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

int generator_count(SEXP n, const char* arg) {
  if (Rf_xlength(n) == 1 && !OBJECT(n)) {  // Rf_xlength: 0 for NULL
    if (TYPEOF(n) == INTSXP && INTEGER(n)[0] >= 0) return INTEGER(n)[0];  // NA is negative
    if (TYPEOF(n) == REALSXP) {
      const double v = REAL(n)[0];
      if (v >= 0 && v <= 2147483647.0 && v == std::trunc(v)) return static_cast<int>(v);
    }
  }
  raise_in_r("count_error", n, Rf_mkString(arg));
  Rf_error("`%s` must be non-negative.", arg);
}
