// Edges and the wash towards a background colour. Each pass finds edges its own way, keeps the picture
// where there is none and fades it by _BgFade towards _BgColor; neighbours are read _SampleDistance
// texels away and a difference above _Threshold is an edge, but never one below a colour step: the
// same texel read by two routes can differ in its last bits. The underwater view uses pass 4 with no
// distance and no threshold: no edges at all, only the wash towards the water's colour, which reads one
// texel and so folds into the passes beside it (include/Fold.glsl) while _SampleDistance is 0.
//   0  Roberts cross on brightness     1  Roberts cross on colour
//   2  Sobel on brightness             3  Sobel on colour
//   4  each colour channel against its four neighbours
#pragma apnea passes 5
#pragma apnea fold _SampleDistance
#include "include/Blit.glsl"

#ifdef FRAGMENT_SHADER
uniform float _BgFade;
uniform float _SampleDistance;
uniform vec4 _BgColor;
uniform float _Threshold;

vec3 near(float x, float y) {
    return texture(_MainTex, v_UV + vec2(x, y) * _MainTex_TexelSize.xy * _SampleDistance).rgb;
}

float brightness(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

float strongest(vec3 c) {
    return max(c.r, max(c.g, c.b));
}

vec3 roberts() {
    return abs(near(1.0, 1.0) - near(-1.0, -1.0)) + abs(near(1.0, -1.0) - near(-1.0, 1.0));
}

vec3 sobel() {
    vec3 tl = near(-1.0, 1.0), t = near(0.0, 1.0), tr = near(1.0, 1.0);
    vec3 l = near(-1.0, 0.0), r = near(1.0, 0.0);
    vec3 bl = near(-1.0, -1.0), b = near(0.0, -1.0), br = near(1.0, -1.0);
    vec3 gx = (tr + 2.0 * r + br) - (tl + 2.0 * l + bl);
    vec3 gy = (tl + 2.0 * t + tr) - (bl + 2.0 * b + br);
    return sqrt(gx * gx + gy * gy);
}

vec2 foldUv(vec2 uv) {
    return uv;
}

vec4 foldColor(vec4 here) {
    return vec4(mix(here.rgb, _BgColor.rgb, _BgFade), here.a);
}

#ifndef APNEA_FOLDED
void main() {
    vec4 here = texture(_MainTex, v_UV);
    // No distance, no neighbours: every tap would be this texel, so there is no edge to look for.
    if (_SampleDistance == 0.0) {
        fragColor = foldColor(here);
        return;
    }
#if PASS == 0
    float edge = brightness(roberts());
#elif PASS == 1
    float edge = strongest(roberts());
#elif PASS == 2
    float edge = brightness(sobel());
#elif PASS == 3
    float edge = strongest(sobel());
#else
    float edge = strongest(abs(4.0 * here.rgb - near(1.0, 0.0) - near(-1.0, 0.0) - near(0.0, 1.0) - near(0.0, -1.0)));
#endif
    float keep = edge > max(_Threshold, 1.0 / 255.0) ? 0.0 : 1.0;
    fragColor = vec4(foldColor(here).rgb * keep, here.a);
}
#endif
#endif
