// The user interface, drawn last over the finished picture in screen pixels. Shapes are cut by their
// rounded-rectangle distance with a pixel of smoothing at the edge; glyphs take their coverage from the
// atlas; a radial fill drops what lies outside its sweep. The quads come from platform/ui/UiBatch.h.
//
// Pass 0 draws any quad. On a software rasteriser every pixel pays for every line of it (both texture
// reads, the arc's angle), so runs that need less draw with a pass cut to what they use, the same lines
// for what remains, so they give the same pixels: 1 glyphs, 2 shapes in colour, 3 shapes in colour or
// sprite. The passes are numbered as ui::UiShader.
#pragma apnea passes 4
#pragma apnea blend alpha
#pragma apnea zwrite off
#pragma apnea cull off

uniform vec2 u_Screen;       // the layout's size in pixels
uniform sampler2D u_Sprite;  // unit 0
uniform sampler2D u_Glyphs;  // unit 1, coverage in red

#ifdef VERTEX_SHADER
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec2 a_Local;
layout(location = 3) in vec2 a_Half;
layout(location = 4) in float a_Radius;
layout(location = 5) in float a_Mode;
layout(location = 6) in vec2 a_Radial;
layout(location = 7) in vec4 a_Color;
out vec2 v_UV;
out vec2 v_Local;
flat out vec2 v_Half;
flat out float v_Radius;
flat out float v_Mode;
flat out vec2 v_Radial;
out vec4 v_Color;

void main() {
    v_UV = a_UV;
    v_Local = a_Local;
    v_Half = a_Half;
    v_Radius = a_Radius;
    v_Mode = a_Mode;
    v_Radial = a_Radial;
    v_Color = a_Color;
    gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 v_UV;
in vec2 v_Local;
flat in vec2 v_Half;
flat in float v_Radius;
flat in float v_Mode;
flat in vec2 v_Radial;
in vec4 v_Color;
out vec4 fragColor;

const float TAU = 6.28318530718;

void main() {
    vec4 c = v_Color;
#if PASS == 0
    if (v_Mode > 1.5) {
#endif
#if PASS == 0 || PASS == 1
        c.a *= texture(u_Glyphs, v_UV).r;
#endif
#if PASS == 0
    } else {
#endif
#if PASS != 1
#if PASS != 2
        if (v_Mode > 0.5) c *= texture(u_Sprite, v_UV);
#endif
        vec2 q = abs(v_Local) - v_Half + vec2(v_Radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_Radius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
#if PASS == 0
        if (v_Radial.y != 0.0) {
            float a = atan(v_Local.y, v_Local.x) - v_Radial.x;
            if (mod(v_Radial.y > 0.0 ? a : -a, TAU) > abs(v_Radial.y)) discard;
        }
    }
#endif
    if (c.a <= 0.0) discard;
    fragColor = c;
}
#endif
