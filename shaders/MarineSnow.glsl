// Marine snow: specks drifting in the water that show its motion and its depth. Each quad of the mesh is
// one speck (meshes::marineSnow), spread through a cube of kBox metres that wraps round the eye, so the
// diver always swims through them; they drift and sink slowly, face the eye, and fade near it, at the
// cube's edge and into the fog. _Color is their tint and _MainTex their shape; nothing shows above the
// water.
#pragma apnea blend add
#pragma apnea zwrite off
#pragma apnea cull off
#pragma apnea placed
#include "include/Scene.glsl"

uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;  // the speck: a soft dot

const float kBox = 14.0;

#ifdef VERTEX_SHADER
out vec2 v_Corner;
out vec3 v_World;
out float v_Keep;

void main() {
    v_Corner = a_UV;
    v_World = vec3(0.0);
    v_Keep = 0.0;
    if (!eyeUnderWater()) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        return;
    }
    float phase = a_Color.g * 6.2831853;
    vec3 drift = vec3(0.06, -0.035, 0.025) * u_Time +
                 vec3(sin(u_Time * 0.7 + phase), sin(u_Time * 0.5 + phase * 2.0), cos(u_Time * 0.6 + phase)) * 0.12;
    vec3 p = u_CameraPos + mod(a_Position * kBox + drift - u_CameraPos, kBox) - kBox * 0.5;
    float d = distance(p, u_CameraPos);
    v_Keep = smoothstep(0.25, 0.8, d) * (1.0 - smoothstep(kBox * 0.3, kBox * 0.5, d)) *
             (1.0 - step(u_WaterLevel - 0.05, p.y));
    float size = 0.006 + 0.014 * a_Color.r;
    p += (u_CameraRight * a_UV.x + u_CameraUp * a_UV.y) * size;
    v_World = p;
    gl_Position = u_ViewProj * vec4(p, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 v_Corner;
in vec3 v_World;
in float v_Keep;
out vec4 fragColor;

void main() {
    vec4 speck = texture(_MainTex, v_Corner * 0.5 + 0.5);
    float dot_ = speck.a * max(max(speck.r, speck.g), speck.b);
    vec3 light = (u_Ambient + u_SunColor * 0.6) * transmitted(depthOf(v_World)) * _Color.rgb;
    fragColor = vec4(fogLight(light * dot_ * v_Keep * _Color.a, v_World), 1.0);
}
#endif
