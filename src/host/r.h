// The one place that includes R's C API; native code that talks to R includes this.
#ifndef VEMO_HOST_R_H
#define VEMO_HOST_R_H

#define R_NO_REMAP
#include <R.h>
#include <Rinternals.h>

#endif
