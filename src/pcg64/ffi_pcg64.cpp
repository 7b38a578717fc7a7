// Placeholder: replaced when these routines are built.
#include "host/routines.h"

SEXP ffi_pcg64_new() { Rf_error("not implemented yet"); }
SEXP ffi_pcg64_seed(SEXP, SEXP) { Rf_error("not implemented yet"); }
SEXP ffi_pcg64_random(SEXP, SEXP) { Rf_error("not implemented yet"); }
SEXP ffi_pcg64_integers(SEXP, SEXP, SEXP, SEXP) { Rf_error("not implemented yet"); }
