// Placeholder: replaced when these routines are built.
#include "host/routines.h"

SEXP ffi_mt_getstate(SEXP) { Rf_error("not implemented yet"); }
SEXP ffi_mt_setstate(SEXP, SEXP, SEXP, SEXP, SEXP) { Rf_error("not implemented yet"); }
