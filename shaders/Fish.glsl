// The fish: their bodies bend with the swimming wave, their fins are seen from both sides, and their
// scales shine.
#pragma apnea cull off
#define SHEEN
#include "include/Lit.glsl"
