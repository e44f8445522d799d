// The screen effect's vignette: the picture closes in from the corners towards a hole in the middle.
// Only the colour's rgb is laid on: the blackout darkens the colour as it closes, it never thins it out.
#pragma apnea blend alpha
#pragma apnea zwrite off
#include "include/Blit.glsl"

#ifdef FRAGMENT_SHADER
uniform vec3 u_VignetteColor;
uniform float u_Amount;    // 0 open, 0.6 a small hole left
uniform float u_Softness;  // 0 a hard edge, 1 a fade the whole way in
uniform float u_Aspect;    // width / height

void main() {
    // 0 in the middle, 1 in the corners, round on any screen shape.
    vec2 p = (v_UV - 0.5) * vec2(u_Aspect, 1.0);
    float r = length(p) / length(vec2(u_Aspect, 1.0) * 0.5);
    float hole = max(1.0 - u_Amount * 1.5, 0.0);
    float width = mix(0.01, 1.0, clamp(u_Softness, 0.0, 1.0));
    float closed = u_Amount > 0.0 ? smoothstep(hole, hole + width, r) : 0.0;
    fragColor = vec4(u_VignetteColor, closed);
}
#endif
