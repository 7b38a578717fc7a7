// Placeholder: replaced when these routines are built.
#include "host/routines.h"

SEXP ffi_mt_randbelow(SEXP, SEXP) { Rf_error("not implemented yet"); }
SEXP ffi_mt_shuffle_perm(SEXP, SEXP) { Rf_error("not implemented yet"); }
