// Lit, textured, fogged geometry: the rocks, the boat, the gear, the sand, the sea grass, the fish. The
// including file may define SWAY (a gentle bend in the current, growing with height), WORLD_DETAIL (the
// detail texture laid in world metres, so it tiles evenly across a stretched mesh) or SHEEN (the mirror
// of a fish's scales: a highlight of the sun and the water's own colour along the rim, by _Sheen).

#include "include/Scene.glsl"

#include "include/Material.glsl"

#ifdef VERTEX_SHADER
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;

void main() {
    vec3 p = a_Position;
    vec3 n = a_Normal;
    swimBend(p, n);
#ifdef SWAY
    p.x += sin(u_Time * 1.3 + u_Model[3].x * 0.7 + u_Model[3].z * 0.4) * 0.06 * p.y * p.y;
#endif
    vec4 world = u_Model * vec4(p, 1.0);
    v_World = world.xyz;
    v_Normal = mat3(u_NormalMatrix) * n;
    v_UV = a_UV;
    v_Color = a_Color;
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
    vec3 lit = albedo.rgb * sunAndAmbient(n);
#ifdef SHEEN
    // Scales mirror what surrounds them: a little of the water's light all round (the fog's colour),
    // the sun's glint, and the water again along the rim.
    vec3 around = u_Fog.a > 0.0 ? u_Fog.rgb : u_Sky;
    vec3 toEye = normalize(u_CameraPos - v_World);
    vec3 halfway = normalize(toEye - u_SunDir);
    float glint = pow(max(dot(n, halfway), 0.0), 28.0);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    lit += _Sheen * (albedo.rgb * around * 0.3 + glint * 0.6 * u_SunColor + rim * 0.2 * around);
#endif
    fragColor = vec4(applyFog(lit, v_World), albedo.a);
}
#endif
