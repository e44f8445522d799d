// Water running down the mask after surfacing: a quad just past the near plane bends what the camera
// has drawn through the drops' bump map (normal in rg, height in a). _BumpAmt is how far in texels the
// drops bend the picture; at 0 the quad changes nothing and is not drawn at all.
#pragma apnea queue transparent
#pragma apnea zwrite off
#pragma apnea grab
#pragma apnea skipzero _BumpAmt
#include "include/Scene.glsl"

uniform sampler2D _BumpMap;
uniform vec4 _BumpMap_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform float _BumpAmt;
uniform sampler2D _GrabTexture;
uniform vec4 _GrabTexture_TexelSize;

#ifdef VERTEX_SHADER
out vec2 v_UV;

void main() {
    v_UV = a_UV;
    gl_Position = u_ViewProj * (u_Model * vec4(a_Position, 1.0));
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 v_UV;
out vec4 fragColor;

void main() {
    vec4 bump = texture(_BumpMap, v_UV * _BumpMap_ST.xy + _BumpMap_ST.zw);
    vec2 bend = (bump.xy * 2.0 - 1.0) * _BumpAmt;
    vec2 screen = gl_FragCoord.xy * _GrabTexture_TexelSize.xy;
    vec3 seen = texture(_GrabTexture, screen + bend * _GrabTexture_TexelSize.xy).rgb;
    // A drop's rim bends the light away and shows darker, its top catches the sky; both dry off with it.
    float wet = clamp(_BumpAmt / 20.0, 0.0, 1.0);
    vec2 slope = bump.xy * 2.0 - 1.0;
    seen *= 1.0 - 0.4 * clamp(length(slope), 0.0, 1.0) * wet;
    seen += vec3(0.15) * bump.a * wet * clamp(slope.y, 0.0, 1.0);
    fragColor = vec4(seen, 1.0);
}
#endif
