// The visibility blur: each pass is a four-tap mean; the view runs it a few times, spreading wider.
#include "include/FourTap.glsl"
