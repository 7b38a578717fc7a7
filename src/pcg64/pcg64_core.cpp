// Placeholder: replaced when the PCG64 core is built.
#include "pcg64/pcg64_core.h"
