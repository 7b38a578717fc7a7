// The record behind an R generator object, for compiled code in other
// packages. Each takes the object or its handle and checks it exactly as the
// routines check a handle, raising the same errors.
#include "host/c_callable.h"

#include <R_ext/Rdynload.h>

#include <vemo/common.h>

#include "host/handles.h"

namespace {

// A generator object is a list whose first element is its handle.
SEXP handle_of(SEXP x) {
  if (TYPEOF(x) == VECSXP && Rf_xlength(x) > 0) return VECTOR_ELT(x, 0);
  return x;
}

void* mt_record(SEXP g) { return handle_mt(handle_of(g)); }

void* pcg64_record(SEXP g) { return handle_pcg64(handle_of(g)); }

int api_version() { return VEMO_API_VERSION; }

// Through void (*)(), the generic function pointer type, so that no compiler
// warns about the cast between function types; callers cast back.
template <class Fn>
void register_one(const char* name, Fn* fn) {
  R_RegisterCCallable("vemo", name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(fn)));
}

}  // namespace

void c_callables_register() {
  register_one("vemo_mt_record", &mt_record);
  register_one("vemo_pcg64_record", &pcg64_record);
  register_one("vemo_api_version", &api_version);
}
