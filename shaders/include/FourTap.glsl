// Each pixel is the mean of the source at four offsets, given in source texels.
#include "include/Blit.glsl"

#ifdef FRAGMENT_SHADER
uniform vec2 _TapOffsets[4];

void main() {
    vec2 texel = _MainTex_TexelSize.xy;
    fragColor = 0.25 * (texture(_MainTex, v_UV + _TapOffsets[0] * texel) +
                        texture(_MainTex, v_UV + _TapOffsets[1] * texel) +
                        texture(_MainTex, v_UV + _TapOffsets[2] * texel) +
                        texture(_MainTex, v_UV + _TapOffsets[3] * texel));
}
#endif
