// The line renderer's strip (the fishing line): its colour in the water's light at its depth, fogged with
// distance.
#pragma apnea blend alpha
#pragma apnea cull off
#include "include/Scene.glsl"

#ifdef VERTEX_SHADER
out vec3 v_World;
out vec4 v_Color;

void main() {
    v_World = a_Position;
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 v_World;
in vec4 v_Color;
out vec4 fragColor;

void main() {
    fragColor = vec4(applyFog(v_Color.rgb * transmitted(depthOf(v_World)), v_World), v_Color.a);
}
#endif
