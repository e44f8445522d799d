// What every shader that draws scene geometry reads: the object's and camera's matrices, the sun, the
// ambient light, the fog, the water that absorbs the light, and the swimming wave.

uniform mat4 u_Model;
uniform mat4 u_NormalMatrix;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
uniform vec3 u_SunDir;  // the way the light travels
uniform vec3 u_SunColor;
uniform vec3 u_Ambient;
uniform vec4 u_Fog;  // colour, and the density in alpha (0: no fog)
uniform vec3 u_Sky;  // the camera's sky, for what reflects it
uniform float u_Time;
uniform vec3 u_Absorb;       // the share of each colour the water takes per metre (0: no water)
uniform float u_WaterLevel;  // the surface's height
uniform float u_Exposure;    // how the eye, used to the light at its depth, brightens what it sees
// The swim: amplitude in metres (0: still), phase in radians, the body's extent along z (min, max).
uniform vec4 u_Swim;

#ifdef VERTEX_SHADER
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;

// The swim: a wave that travels along the body from the head (+z) to the tail. About one wavelength
// fits the body; its reach is small behind the head (the head only sways a little about the eyes) and
// grows to the full amplitude at the tail, so the tail sweeps hardest and a beat runs backwards along
// the body, pushing water behind it. The body bends rather than shears: each cross-section turns with
// the wave's slope, and its normals with it.
const float kSwimWaves = 0.9;  // wavelengths along the body
const float kSwimPivot = 0.15;  // where along the body (0 head, 1 tail) the sway is least

// The share of the amplitude at s, and its rate of change along s.
vec2 swimReach(float s) {
    float behind = max(s - kSwimPivot, 0.0) / (1.0 - kSwimPivot);
    float ahead = max(kSwimPivot - s, 0.0) / kSwimPivot;
    return vec2(0.06 + 0.94 * behind * behind + 0.1 * ahead * ahead,
                1.88 * behind / (1.0 - kSwimPivot) - 0.2 * ahead / kSwimPivot);
}

// Bends the point p (and its normal n) of a body lying along z with the animator's wave (u_Swim).
void swimBend(inout vec3 p, inout vec3 n) {
    if (u_Swim.x == 0.0) return;
    float len = max(u_Swim.w - u_Swim.z, 1e-4);
    float s = clamp((u_Swim.w - p.z) / len, 0.0, 1.0);
    float k = 6.2831853 * kSwimWaves;
    vec2 reach = swimReach(s);
    float wave = u_Swim.y - k * s;
    float sideways = u_Swim.x * reach.x * sin(wave);
    // The slope of the spine's sideways offset against z (s runs the other way, hence the sign).
    float slope = -u_Swim.x * (reach.y * sin(wave) - k * reach.x * cos(wave)) / len;
    float c = inversesqrt(1.0 + slope * slope);
    float sn = slope * c;
    p = vec3(sideways + p.x * c, p.y, p.z - p.x * sn);
    n = vec3(n.x * c + n.z * sn, n.y, n.z * c - n.x * sn);
}

vec3 swim(vec3 p) {
    vec3 n = vec3(0.0);
    swimBend(p, n);
    return p;
}
#endif

// What is left of each colour of light after `metres` of water.
vec3 transmitted(float metres) {
    return exp(-u_Absorb * max(metres, 0.0));
}

float depthOf(vec3 p) {
    return max(u_WaterLevel - p.y, 0.0);
}

// Whether the eye is in the water: the fog is the water's.
bool eyeUnderWater() {
    return u_Fog.a > 0.0;
}

// Exponential-squared fog: the share of a colour left after the water or haze between it and the eye.
float fogKeep(vec3 worldPos) {
    if (u_Fog.a <= 0.0) return 1.0;
    float d = u_Fog.a * distance(worldPos, u_CameraPos);
    return exp(-d * d);
}

// The water's own colour where the eye's line to a point runs: the fog's, darkened by the depth of it.
vec3 waterColor(vec3 worldPos) {
    return u_Fog.rgb * transmitted(depthOf(mix(u_CameraPos, worldPos, 0.5)));
}

// Under water the light loses its colours on the way to the eye, reds first, and the water's own colour
// takes its place with the distance.
vec3 applyFog(vec3 color, vec3 worldPos) {
    if (!eyeUnderWater()) return color;
    color *= transmitted(distance(worldPos, u_CameraPos));
    return mix(waterColor(worldPos), color, fogKeep(worldPos)) * u_Exposure;
}

// Light added over a point already fogged (the caustics' net): what of it reaches the eye.
vec3 fogLight(vec3 light, vec3 worldPos) {
    if (!eyeUnderWater()) return light;
    return light * transmitted(distance(worldPos, u_CameraPos)) * fogKeep(worldPos) * u_Exposure;
}

vec3 sunAndAmbient(vec3 normal) {
    return u_Ambient + u_SunColor * max(dot(normal, -u_SunDir), 0.0);
}

// The light at a point with that normal: the sun's and the water's own light from above both come
// down through the water and lose their colours with the depth, and the light from above reaches faces
// turned down (under an overhang, a fish's belly) least.
vec3 sunAndAmbientAt(vec3 normal, vec3 worldPos) {
    float fromAbove = 0.55 + 0.45 * normal.y;
    vec3 light = u_Ambient * fromAbove + u_SunColor * max(dot(normal, -u_SunDir), 0.0);
    return light * transmitted(depthOf(worldPos));
}
