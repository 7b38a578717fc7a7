// Functions other packages reach with R_GetCCallable("vemo", ...), through
// the inline wrappers of inst/include/vemo/r_api.h.
#ifndef VEMO_HOST_C_CALLABLE_H
#define VEMO_HOST_C_CALLABLE_H

// Called once at load, after the handle tags exist.
void c_callables_register();

#endif
