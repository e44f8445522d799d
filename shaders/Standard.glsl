// Everything solid without a look of its own.
#include "include/Lit.glsl"
