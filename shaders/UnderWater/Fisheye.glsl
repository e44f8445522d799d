// The fisheye wobble of a mask's glass: the picture bulges from the middle, more across one axis the
// nearer a point sits to the other, by the strengths in `intensity` (x across, y up; z and w repeat them).
#include "include/Blit.glsl"

#ifdef FRAGMENT_SHADER
uniform vec4 intensity;

void main() {
    vec2 c = v_UV * 2.0 - 1.0;
    vec2 pull = c * (vec2(1.0) - c.yx * c.yx) * intensity.yx;
    fragColor = texture(_MainTex, v_UV - pull);
}
#endif
