// The caustics projector: light from the surface, painted from straight above onto everything below
// _Height. It fades in over _DepthFade metres below the surface, out over _DepthBlend metres of depth and
// towards the frustum's edges (_EdgeBlend), falls on faces by how much they look up, and splits into
// colours by _Diffraction.
#pragma apnea blend add
#pragma apnea zwrite off
#include "include/Scene.glsl"

uniform mat4 u_Projector;  // world to the projector's clip space
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform float _Height;
uniform float _EdgeBlend;
uniform float _DepthBlend = 1.0;
uniform float _DepthFade = 1.0;
uniform float _Multiply = 1.0;
uniform float _Diffraction;

#ifdef VERTEX_SHADER
out vec3 v_World;
out vec3 v_Normal;
out vec4 v_Projected;

void main() {
    vec4 world = u_Model * vec4(swim(a_Position), 1.0);
    v_World = world.xyz;
    v_Normal = mat3(u_NormalMatrix) * a_Normal;
    v_Projected = u_Projector * world;
    gl_Position = u_ViewProj * world;
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 v_World;
in vec3 v_Normal;
in vec4 v_Projected;
out vec4 fragColor;

void main() {
    vec3 p = v_Projected.xyz / v_Projected.w;
    vec2 uv = p.xy * 0.5 + 0.5;
    float below = _Height - v_World.y;
    // Only inside the projector's box (or cone), and only under the water.
    if (below <= 0.0 || any(greaterThan(abs(p), vec3(1.0)))) discard;
    float edge = smoothstep(0.0, max(1.0 - _EdgeBlend, 1e-3), min(min(uv.x, 1.0 - uv.x), min(uv.y, 1.0 - uv.y)) * 2.0);
    float fade = clamp(below / max(_DepthFade, 1e-3), 0.0, 1.0) * clamp(1.0 - below / max(_DepthBlend, 1e-3), 0.0, 1.0);
    float facing = max(normalize(v_Normal).y, 0.0);
    // Two layers of the pattern drifting across each other, where both are bright the light gathers: the
    // net of light never holds still.
    vec2 t = uv * _MainTex_ST.xy + _MainTex_ST.zw + vec2(0.013, 0.007) * u_Time;
    vec2 t2 = uv * _MainTex_ST.xy * 0.83 + _MainTex_ST.zw - vec2(0.009, 0.015) * u_Time;
    vec2 split = vec2(_Diffraction * 0.01, 0.0);
    vec3 light = vec3(texture(_MainTex, t + split).r, texture(_MainTex, t).g, texture(_MainTex, t - split).b);
    light = min(light, vec3(texture(_MainTex, t2).g)) * 1.5;
    float keep = fogKeep(v_World);
    fragColor = vec4(light * _Color.rgb * (_Color.a * _Multiply * edge * fade * facing * keep), 1.0);
}
#endif
