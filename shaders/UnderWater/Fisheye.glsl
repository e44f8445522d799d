// The fisheye wobble of a mask's glass: the picture bulges from the middle, more across one axis the
// nearer a point sits to the other, by the strengths in `intensity` (x across, y up; z and w repeat them).
#pragma apnea fold
#include "include/Blit.glsl"

#ifdef FRAGMENT_SHADER
uniform vec4 intensity;

vec2 foldUv(vec2 uv) {
    vec2 c = uv * 2.0 - 1.0;
    vec2 pull = c * (vec2(1.0) - c.yx * c.yx) * intensity.yx;
    return uv - pull;
}

vec4 foldColor(vec4 c) {
    return c;
}
#endif
#include "include/Fold.glsl"
