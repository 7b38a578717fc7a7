// The vector paths the fills take (simd.h), for tests and benchmarks: which
// are in use, and switching some off for a while in one R session.
#include <cstring>

#include "host/routines.h"
#include "simd.h"

namespace {

const char* const OFF_MESSAGE = "`off` must be NULL or names among \"avx512\", \"avx2\", \"mt-lanes\", \"all\".";

// The names joined by commas, in scratch memory that R frees after the call.
const char* joined(SEXP off) {
  std::size_t length = 1;
  for (R_xlen_t i = 0; i < XLENGTH(off); ++i) {
    if (STRING_ELT(off, i) == NA_STRING) Rf_error("%s", OFF_MESSAGE);
    length += std::strlen(CHAR(STRING_ELT(off, i))) + 1;
  }
  char* names = R_alloc(length, 1);
  names[0] = '\0';
  for (R_xlen_t i = 0; i < XLENGTH(off); ++i) {
    std::strcat(names, CHAR(STRING_ELT(off, i)));
    std::strcat(names, ",");
  }
  return names;
}

}  // namespace

// NULL: the paths in use. A character vector: those the library loaded with
// (the processor's, less what VEMO_SIMD_OFF names) less the ones named; an
// empty one turns the loaded paths back on. Returns the paths in use, named.
SEXP ffi_simd_paths(SEXP off) {
  if (off != R_NilValue) {
    if (TYPEOF(off) != STRSXP) Rf_error("%s", OFF_MESSAGE);
    if (!vemo_paths_switch_off(joined(off))) Rf_error("%s", OFF_MESSAGE);
  }
  SEXP out = PROTECT(Rf_allocVector(LGLSXP, 3));
  SEXP names = PROTECT(Rf_allocVector(STRSXP, 3));
  const bool on[3] = {vemo_paths.avx512, vemo_paths.avx2, vemo_paths.mt_lanes};
  const char* const labels[3] = {"avx512", "avx2", "mt-lanes"};
  for (int i = 0; i < 3; ++i) {
    LOGICAL(out)[i] = on[i];
    SET_STRING_ELT(names, i, Rf_mkChar(labels[i]));
  }
  Rf_setAttrib(out, R_NamesSymbol, names);
  UNPROTECT(2);
  return out;
}
