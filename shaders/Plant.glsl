// Sea grass: thin blades seen from both sides, bending in the current.
#pragma apnea cull off
#define SWAY
#include "include/Lit.glsl"
