// Particles: camera-facing quads of the effect's texture (a soft disc by default), tinted per particle.
#pragma apnea blend alpha
#pragma apnea zwrite off
#pragma apnea cull off
#include "include/Scene.glsl"

uniform sampler2D _MainTex;

#ifdef VERTEX_SHADER
out vec3 v_World;
out vec2 v_UV;
out vec4 v_Color;

void main() {
    v_World = a_Position;
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 v_World;
in vec2 v_UV;
in vec4 v_Color;
out vec4 fragColor;

void main() {
    vec4 c = v_Color * texture(_MainTex, v_UV);
    // In the water's light at its depth: deep down even blood loses its red.
    fragColor = vec4(applyFog(c.rgb * transmitted(depthOf(v_World)), v_World), c.a);
}
#endif
