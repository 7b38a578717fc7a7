// Placeholder: replaced when these routines are built.
#include "host/routines.h"

SEXP ffi_mt_np_randint(SEXP, SEXP, SEXP, SEXP) { Rf_error("not implemented yet"); }
