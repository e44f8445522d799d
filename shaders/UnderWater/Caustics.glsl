// The caustics projector: light from the surface, painted from straight above onto everything below
// _Height. It fades in over _DepthFade metres below the surface, out over _DepthBlend metres of depth and
// towards the frustum's edges (_EdgeBlend), falls on faces by how much they look up, and splits into
// colours by _Diffraction. The lit shaders paint the same light in their own pass (include/Caustics.glsl);
// this one draws it over anything else.
#pragma apnea blend add
#pragma apnea zwrite off
#include "include/Scene.glsl"

#include "include/Caustics.glsl"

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
    vec3 light = causticLight(_MainTex, _MainTex_ST, _Color, vec4(_Height, _EdgeBlend, _DepthBlend, _DepthFade),
                              vec2(_Multiply, _Diffraction), v_Projected, v_World, v_Normal);
    if (light == vec3(0.0)) discard;
    fragColor = vec4(fogLight(light, v_World), 1.0);
}
#endif
