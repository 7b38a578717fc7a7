#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include "host/anchor.h"
#include "host/c_callable.h"
#include "host/handles.h"
#include "host/routines.h"

// Through void (*)(void), the generic function pointer type, so that no
// compiler warns about the cast between function types.
#define CALLDEF(name, n) {#name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&name)), n},

// One entry for each routine of host/routines.h.
static const R_CallMethodDef call_routines[] = {
    VEMO_CALL_ROUTINES(CALLDEF)
    {nullptr, nullptr, 0}};

// R's entry points for a user-supplied generator (src/host/base_rng.cpp),
// which R finds here by name. They are not .C routines (user_unif_init takes
// its seed by value), so each declares more arguments than .C can pass (65),
// and every .C call of them is refused.
#define RNG_ENTRY(name) \
  {#name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&name)), 66, nullptr}
static const R_CMethodDef c_routines[] = {
    RNG_ENTRY(user_unif_rand),    RNG_ENTRY(user_unif_init), RNG_ENTRY(user_unif_nseed),
    RNG_ENTRY(user_unif_seedloc), RNG_ENTRY(user_norm_rand), {nullptr, nullptr, 0, nullptr}};

extern "C" attribute_visible void R_init_vemo(DllInfo* dll) {
  handles_init();
  anchor_init(dll);
  R_registerRoutines(dll, c_routines, call_routines, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
  c_callables_register();
}
