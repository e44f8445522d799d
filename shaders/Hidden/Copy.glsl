// The plain full-screen copy.
#include "include/Blit.glsl"

#ifdef FRAGMENT_SHADER
void main() {
    fragColor = texture(_MainTex, v_UV);
}
#endif
