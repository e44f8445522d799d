// Lit, textured, fogged geometry: the rocks, the boat, the gear, the sand, the sea grass, the fish. The
// including file may define SWAY (a gentle bend in the current, growing with height), WORLD_DETAIL (the
// detail texture laid in world metres, so it tiles evenly across a stretched mesh) or SHEEN (the mirror
// of a fish's scales: a highlight of the sun and the water's own colour along the rim, by _Sheen). The
// caustics projector's light is painted here in the same pass, not drawn over it a second time.
#pragma apnea paints UnderWater/Caustics

#include "include/Scene.glsl"

#include "include/Caustics.glsl"

#include "include/Material.glsl"

// The caustics projector this mesh is in (u_ProjectorOn 1), as its material sets it.
uniform mat4 u_Projector;
uniform float u_ProjectorOn;
uniform vec4 p_Color = vec4(1.0);
uniform sampler2D p_MainTex;
uniform vec4 p_MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform float p_Height;
uniform float p_EdgeBlend;
uniform float p_DepthBlend = 1.0;
uniform float p_DepthFade = 1.0;
uniform float p_Multiply = 1.0;
uniform float p_Diffraction;
#ifdef SWAY
uniform float _Sway = 1.0;  // how far the current bends it, for its height
#endif

#ifdef VERTEX_SHADER
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec4 v_Projected;

void main() {
    vec3 p = a_Position;
    vec3 n = a_Normal;
    swimBend(p, n);
#ifdef SWAY
    // The current leans the plant and a slower swell rocks it, both growing with the height above its root.
    float phase = u_Model[3].x * 0.7 + u_Model[3].z * 0.4;
    float bend = _Sway * p.y * p.y;
    p.x += (sin(u_Time * 1.3 + phase) * 0.06 + sin(u_Time * 0.45 + phase * 0.3) * 0.04) * bend;
    p.z += sin(u_Time * 0.9 + phase * 1.7) * 0.03 * bend;
#endif
    vec4 world = u_Model * vec4(p, 1.0);
    v_World = world.xyz;
    v_Normal = mat3(u_NormalMatrix) * n;
    v_UV = a_UV;
    v_Color = a_Color;
    v_Projected = u_Projector * world;
    gl_Position = u_ViewProj * world;
}
#endif

#ifdef FRAGMENT_SHADER
#ifdef SHEEN
uniform float _Sheen = 1.0;
#endif
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Projected;
out vec4 fragColor;

void main() {
    vec4 albedo = _Color * v_Color * texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw);
#ifdef WORLD_DETAIL
    vec2 detailUV = v_World.xz * 0.25;
#else
    vec2 detailUV = v_UV;
#endif
    // Mid grey is neutral: a detail texture brightens and darkens around it.
    albedo.rgb *= 2.0 * texture(_DetailTex, detailUV * _DetailTex_ST.xy + _DetailTex_ST.zw).rgb;
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 lit = albedo.rgb * sunAndAmbientAt(n, v_World);
#ifdef SHEEN
    // Scales mirror what surrounds them: a little of the water's light all round (the fog's colour),
    // the sun's glint, and the water again along the rim.
    vec3 around = eyeUnderWater() ? waterColor(v_World) : u_Sky;
    vec3 toEye = normalize(u_CameraPos - v_World);
    vec3 halfway = normalize(toEye - u_SunDir);
    float glint = pow(max(dot(n, halfway), 0.0), 28.0);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    vec3 sun = u_SunColor * transmitted(depthOf(v_World));
    lit += _Sheen * (albedo.rgb * around * 0.3 + glint * 0.6 * sun + rim * 0.2 * around);
#endif
    vec3 color = applyFog(lit, v_World);
    if (u_ProjectorOn > 0.0) {
        color += fogLight(causticLight(p_MainTex, p_MainTex_ST, p_Color, vec4(p_Height, p_EdgeBlend, p_DepthBlend, p_DepthFade),
                              vec2(p_Multiply, p_Diffraction), v_Projected, v_World, v_Normal), v_World);
    }
    fragColor = vec4(color, albedo.a);
}
#endif
