// Placeholder: replaced when these routines are built.
#include "host/routines.h"

SEXP ffi_mt_gauss(SEXP, SEXP, SEXP) { Rf_error("not implemented yet"); }
SEXP ffi_mt_np_randn(SEXP, SEXP, SEXP, SEXP) { Rf_error("not implemented yet"); }
