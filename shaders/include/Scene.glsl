// What every shader that draws scene geometry reads: the object's and camera's matrices, the sun, the
// ambient light, the fog and the swimming wave.

uniform mat4 u_Model;
uniform mat4 u_NormalMatrix;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_SunDir;  // the way the light travels
uniform vec3 u_SunColor;
uniform vec3 u_Ambient;
uniform vec4 u_Fog;  // colour, and the density in alpha (0: no fog)
uniform vec3 u_Sky;  // the camera's sky, for what reflects it
uniform float u_Time;
// The swim: amplitude in metres (0: still), phase in radians, the body's extent along z (min, max).
uniform vec4 u_Swim;

#ifdef VERTEX_SHADER
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;

// A wave that grows from nothing at the head (+z) to the full amplitude at the tail and travels back
// along the body, so the fish pushes water behind it.
vec3 swim(vec3 p) {
    if (u_Swim.x == 0.0) return p;
    float along = clamp((u_Swim.w - p.z) / max(u_Swim.w - u_Swim.z, 1e-4), 0.0, 1.0);
    p.x += u_Swim.x * along * along * sin(u_Swim.y - along * 5.0);
    return p;
}
#endif

// Exponential-squared fog: the share of a colour left after the water or haze between it and the eye.
float fogKeep(vec3 worldPos) {
    if (u_Fog.a <= 0.0) return 1.0;
    float d = u_Fog.a * distance(worldPos, u_CameraPos);
    return exp(-d * d);
}

vec3 applyFog(vec3 color, vec3 worldPos) {
    return mix(u_Fog.rgb, color, fogKeep(worldPos));
}

vec3 sunAndAmbient(vec3 normal) {
    return u_Ambient + u_SunColor * max(dot(normal, -u_SunDir), 0.0);
}
