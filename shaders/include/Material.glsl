// The material properties every textured surface reads: its colour and its main and detail textures
// with their scale (xy) and offset (zw).

uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform sampler2D _DetailTex;
uniform vec4 _DetailTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
