// The sea floor: the sand's detail is laid in metres, so it stays the same grain across the whole floor.
#define WORLD_DETAIL
#include "include/Lit.glsl"
