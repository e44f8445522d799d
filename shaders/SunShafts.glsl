// Shafts of sunlight slanting down from the surface round the diver: each quad of the mesh is one shaft
// (meshes::sunShafts), spread over a square of 2 * kReach metres that wraps round the eye, hung from the
// surface along the sun's light as the water bends it, turned to face the eye and swaying with the waves.
// It brightens what lies behind it, fading with depth as the water takes the light, towards its edges
// and its far end, near the eye and into the fog. _Color is its light, _MainTex's middle row its profile
// across; nothing shows above the water.
#pragma apnea blend add
#pragma apnea zwrite off
#pragma apnea cull off
#pragma apnea placed
#include "include/Scene.glsl"

uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;  // a soft dot: its middle row is the shaft's profile across

const float kReach = 18.0;

#ifdef VERTEX_SHADER
out vec2 v_Across;
out vec3 v_World;
out float v_Bright;

void main() {
    v_Across = a_UV;
    v_Bright = 0.0;
    v_World = vec3(0.0);
    if (!eyeUnderWater() || u_CameraPos.y > u_WaterLevel) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);  // beyond the far plane: nothing drawn
        return;
    }
    float width = 0.4 + 1.6 * a_Color.r, length = 10.0 + 25.0 * a_Color.g, phase = a_Color.b * 6.2831853;
    vec2 spot = a_Position.xz * 2.0 * kReach;
    vec2 around = mod(spot - u_CameraPos.xz + kReach, 2.0 * kReach) - kReach;
    // The waves move the bright patch on the surface to and fro.
    around += vec2(sin(u_Time * 0.37 + phase), cos(u_Time * 0.29 + phase * 1.3)) * 0.6;
    vec3 top = vec3(u_CameraPos.xz + around, u_WaterLevel).xzy;
    vec3 down = refract(u_SunDir, vec3(0.0, 1.0, 0.0), 1.0 / 1.333);
    down.xz += vec2(sin(u_Time * 0.5 + phase), cos(u_Time * 0.43 + phase)) * 0.025;
    down = normalize(down);
    vec3 p = top + down * (a_UV.y * length);
    vec3 toEye = u_CameraPos - p;
    vec3 side = normalize(cross(down, toEye));
    p += side * a_UV.x * width * (0.7 + 0.6 * a_UV.y);
    v_World = p;
    // Far from the middle of the square the shaft fades before it wraps to the other side.
    float edge = 1.0 - smoothstep(0.6, 1.0, max(abs(around.x), abs(around.y)) / kReach);
    float flicker = 0.6 + 0.4 * sin(u_Time * (0.8 + a_Color.a) + phase * 3.0);
    v_Bright = (0.3 + 0.7 * a_Color.a) * edge * flicker;
    gl_Position = u_ViewProj * vec4(p, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 v_Across;
in vec3 v_World;
in float v_Bright;
out vec4 fragColor;

void main() {
    vec4 profile = texture(_MainTex, vec2(v_Across.x * 0.5 + 0.5, 0.5));
    float across = profile.a * max(max(profile.r, profile.g), profile.b);
    float along = smoothstep(0.0, 0.08, v_Across.y) * (1.0 - smoothstep(0.4, 1.0, v_Across.y));
    float nearEye = smoothstep(1.0, 5.0, distance(v_World, u_CameraPos));
    vec3 light = u_SunColor * _Color.rgb * transmitted(depthOf(v_World));
    float k = v_Bright * across * along * nearEye * _Color.a;
    fragColor = vec4(fogLight(light * k, v_World), 1.0);
}
#endif
