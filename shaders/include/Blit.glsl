// A full-screen copy: one triangle that covers the target, and the source picture to read.

#ifdef VERTEX_SHADER
out vec2 v_UV;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 v_UV;
out vec4 fragColor;

uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;  // 1 / width, 1 / height, width, height
#endif
