// The sea surface. From above: the water's colour and textures, a moving ripple, the sky in it at grazing
// angles and the sun's glint. From below: the bright window straight up with the sky squeezed into it,
// and beyond it the water mirrored back, the dark silver of a surface seen from under it.
#pragma apnea cull off
#pragma apnea blend alpha
#pragma apnea zwrite off

#include "include/Scene.glsl"

#include "include/Material.glsl"

#ifdef VERTEX_SHADER
out vec3 v_World;
out vec2 v_UV;

void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_UV = a_UV;
    gl_Position = u_ViewProj * world;
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 v_World;
in vec2 v_UV;
out vec4 fragColor;

// A few crossing swells, as the slope of the surface.
vec2 ripple(vec2 p, float t) {
    vec2 s = vec2(0.0);
    s += 0.08 * cos(dot(p, vec2(0.9, 0.4)) * 1.1 + t * 1.3) * vec2(0.9, 0.4);
    s += 0.06 * cos(dot(p, vec2(-0.3, 1.0)) * 1.7 + t * 1.7) * vec2(-0.3, 1.0);
    s += 0.04 * cos(dot(p, vec2(0.7, -0.7)) * 3.1 + t * 2.3) * vec2(0.7, -0.7);
    return s;
}

void main() {
    vec3 tex = texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw).rgb;
    tex *= 2.0 * texture(_DetailTex, v_UV * _DetailTex_ST.xy + _DetailTex_ST.zw).rgb;
    vec2 slope = ripple(v_World.xz, u_Time);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 toEye = normalize(u_CameraPos - v_World);
    vec3 color;
    float alpha;
    if (gl_FrontFacing) {
        float facing = max(dot(n, toEye), 0.0);
        float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
        vec3 body = _Color.rgb * tex * sunAndAmbient(n);
        vec3 glint = u_SunColor * pow(max(dot(reflect(u_SunDir, n), toEye), 0.0), 120.0);
        color = mix(body, u_Sky, fresnel) + glint;
        alpha = mix(_Color.a, 1.0, fresnel);
    } else {
        // From below, Snell's window: the whole sky above, squeezed into a circle some 97 degrees across
        // straight overhead, its rim the horizon's haze and the sun a blaze inside it. Further out the
        // surface mirrors the dim water below, silvered where the swells catch the light.
        vec3 air = refract(-toEye, -n, 1.333);
        float upward = max(-toEye.y, 0.0);
        float window = smoothstep(0.6, 0.7, upward) * (dot(air, air) > 0.0 ? 1.0 : 0.0);
        float elevation = clamp(air.y, 0.0, 1.0);
        vec3 haze = mix(u_Sky, vec3(1.0), 0.55);
        vec3 sky = mix(haze, u_Sky, sqrt(elevation));
        float sunward = max(dot(air, -u_SunDir), 0.0);
        vec3 through = sky * (0.85 + 0.3 * tex) + u_SunColor * (4.0 * pow(sunward, 900.0) + 0.5 * pow(sunward, 24.0));
        vec3 below = eyeUnderWater() ? waterColor(v_World) : _Color.rgb;
        float glance = 0.5 + 0.5 * clamp(dot(n.xz, vec2(0.6, 0.8)) * 6.0, -1.0, 1.0);
        vec3 mirrored = below * (0.45 + 0.35 * tex * glance);
        color = mix(mirrored, through * 1.15, window);
        alpha = 1.0;
    }
    fragColor = vec4(applyFog(color, v_World), alpha);
}
#endif
