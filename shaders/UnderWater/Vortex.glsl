// The slow turn of the water: inside the radius around the centre the picture is turned by the rotation
// matrix and twisted by _Angle, both strongest at the centre and gone at the radius, so nothing tears.
#pragma apnea fold
#include "include/Blit.glsl"

#ifdef FRAGMENT_SHADER
uniform mat4 _RotationMatrix;
uniform vec4 _CenterRadius;  // centre in uv, radius in uv
uniform float _Angle;        // radians

vec2 foldUv(vec2 uv) {
    vec2 offset = uv - _CenterRadius.xy;
    float reach = 1.0 - length(offset / max(_CenterRadius.zw, vec2(1e-4)));
    if (reach <= 0.0) return uv;
    float weight = reach * reach;
    vec2 turned = mix(offset, (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy, weight);
    float twist = _Angle * weight * 0.5;
    float s = sin(twist), c = cos(twist);
    turned = vec2(c * turned.x - s * turned.y, s * turned.x + c * turned.y);
    return _CenterRadius.xy + turned;
}

vec4 foldColor(vec4 c) {
    return c;
}
#endif
#include "include/Fold.glsl"
