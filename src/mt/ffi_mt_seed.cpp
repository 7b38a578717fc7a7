// Placeholder: replaced when these routines are built.
#include "host/routines.h"

SEXP ffi_mt_seed_words(SEXP, SEXP) { Rf_error("not implemented yet"); }
SEXP ffi_mt_seed_bytes(SEXP, SEXP) { Rf_error("not implemented yet"); }
SEXP ffi_mt_seed_uint32(SEXP, SEXP) { Rf_error("not implemented yet"); }
