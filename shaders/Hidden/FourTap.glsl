// The four-tap copy when no material is given.
#include "include/FourTap.glsl"
