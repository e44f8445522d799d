// The caustic light a projector from the surface paints on a point below it: the net of light the waves
// focus, from `pattern` (scale and offset in `st`), in `color` (times its alpha), with `shape` = (the
// height it is painted below, the blend towards the frustum's edges, the depth it fades out over, the
// depth it fades in over) and `strength` = (its multiplier, how far it splits into colours). Deeper down
// the waves' focus spreads and the water takes the light as it takes the sun's, so the net fades away.
// Needs Scene.glsl.

#ifdef FRAGMENT_SHADER
vec3 causticLight(sampler2D pattern, vec4 st, vec4 color, vec4 shape, vec2 strength, vec4 projected, vec3 world,
                  vec3 normal) {
    vec3 p = projected.xyz / projected.w;
    float below = shape.x - world.y;
    // Only inside the projector's box (or cone), and only under the water.
    if (below <= 0.0 || any(greaterThan(abs(p), vec3(1.0)))) return vec3(0.0);
    vec2 uv = p.xy * 0.5 + 0.5;
    float edge = smoothstep(0.0, max(1.0 - shape.y, 1e-3), min(min(uv.x, 1.0 - uv.x), min(uv.y, 1.0 - uv.y)) * 2.0);
    float fade = clamp(below / max(shape.w, 1e-3), 0.0, 1.0) * clamp(1.0 - below / max(shape.z, 1e-3), 0.0, 1.0);
    float facing = max(normalize(normal).y, 0.0);
    float focus = exp(-below / 12.0);
    // Two layers of the pattern drifting across each other, where both are bright the light gathers: the
    // net of light never holds still.
    vec2 t = uv * st.xy + st.zw + vec2(0.013, 0.007) * u_Time;
    vec2 t2 = uv * st.xy * 0.83 + st.zw - vec2(0.009, 0.015) * u_Time;
    vec2 split = vec2(strength.y * 0.01, 0.0);
    vec3 light = vec3(texture(pattern, t + split).r, texture(pattern, t).g, texture(pattern, t - split).b);
    light = min(light, vec3(texture(pattern, t2).g)) * 1.5;
    return light * color.rgb * (color.a * strength.x * edge * fade * facing * focus) * transmitted(below);
}
#endif
