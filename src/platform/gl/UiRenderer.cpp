#include "platform/gl/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"

namespace engine::gl {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec2 a_Local;
layout(location = 3) in vec2 a_Half;
layout(location = 4) in float a_Radius;
layout(location = 5) in float a_Mode;
layout(location = 6) in vec2 a_Radial;
layout(location = 7) in vec4 a_Color;
uniform vec2 u_Screen;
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
)";

// Shapes are cut by their rounded-rectangle distance, a pixel wide of smoothing at the edge; glyphs take
// their coverage from the atlas; a radial fill drops what lies outside its sweep.
const char* kFragment = R"(#version 330 core
in vec2 v_UV;
in vec2 v_Local;
flat in vec2 v_Half;
flat in float v_Radius;
flat in float v_Mode;
flat in vec2 v_Radial;
in vec4 v_Color;
uniform sampler2D u_Sprite;
uniform sampler2D u_Glyphs;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
    vec4 c = v_Color;
    if (v_Mode > 1.5) {
        c.a *= texture(u_Glyphs, v_UV).r;
    } else {
        if (v_Mode > 0.5) c *= texture(u_Sprite, v_UV);
        vec2 q = abs(v_Local) - v_Half + vec2(v_Radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_Radius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
        if (v_Radial.y != 0.0) {
            float a = atan(v_Local.y, v_Local.x) - v_Radial.x;
            if (mod(v_Radial.y > 0.0 ? a : -a, TAU) > abs(v_Radial.y)) discard;
        }
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

GLuint compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex, error);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment, error);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            error += log;
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

GLuint newTexture(GLint wrap) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

// Puts back the switches the pass turns, so the next frame's scene draw finds them as it left them.
struct SavedState {
    GLboolean blend, depth, cull, scissor;
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha, program, vao, activeTexture, unpack;
    SavedState() {
        blend = glIsEnabled(GL_BLEND);
        depth = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    }
    ~SavedState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_DEPTH_TEST, depth);
        set(GL_CULL_FACE, cull);
        set(GL_SCISSOR_TEST, scissor);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb),
                            static_cast<GLenum>(srcAlpha), static_cast<GLenum>(dstAlpha));
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    }
};

}  // namespace

struct UiRenderer::Gpu {
    GLuint program = 0;
    GLint screen = -1;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLuint white = 0;
    GLuint glyphs = 0;
    std::uint64_t glyphVersion = 0;
    struct Uploaded {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::weak_ptr<Texture> owner;  // a texture freed and another made at its address is not this one
    };
    std::unordered_map<const Texture*, Uploaded> sprites;

    ~Gpu() {
        for (auto& [texture, up] : sprites)
            glDeleteTextures(1, &up.id);
        GLuint textures[2] = {white, glyphs};
        glDeleteTextures(2, textures);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
        if (program) glDeleteProgram(program);
    }

    GLuint sprite(const TexturePtr& texture) {
        if (!texture || texture->width <= 0 || texture->height <= 0 ||
            texture->rgba.size() < static_cast<std::size_t>(texture->width) * texture->height * 4)
            return white;
        Uploaded& up = sprites[texture.get()];
        if (up.id && up.owner.lock() == texture && up.version == texture->version) return up.id;
        if (!up.id) up.id = newTexture(texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, up.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->rgba.data());
        up.version = texture->version;
        up.owner = texture;
        return up.id;
    }

    void uploadGlyphs(const ui::GlyphAtlas& atlas) {
        if (glyphVersion == atlas.version()) return;
        glBindTexture(GL_TEXTURE_2D, glyphs);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        glyphVersion = atlas.version();
    }
};

UiRenderer::UiRenderer(ui::GlyphAtlas* atlas)
    : gpu_(std::make_unique<Gpu>()), atlas_(atlas ? atlas : &ui::glyphAtlas()) {
    std::string error;
    gpu_->program = link(error);
    if (!gpu_->program) {
        log::error("the user-interface shader did not build, so no user interface is drawn: " + error);
        return;
    }
    glUseProgram(gpu_->program);
    gpu_->screen = glGetUniformLocation(gpu_->program, "u_Screen");
    glUniform1i(glGetUniformLocation(gpu_->program, "u_Sprite"), 0);
    glUniform1i(glGetUniformLocation(gpu_->program, "u_Glyphs"), 1);
    glUseProgram(0);

    glGenVertexArrays(1, &gpu_->vao);
    glGenBuffers(1, &gpu_->vbo);
    glGenBuffers(1, &gpu_->ebo);
    glBindVertexArray(gpu_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_->ebo);
    using V = ui::UiVertex;
    auto attribute = [](GLuint index, GLint count, GLenum type, bool normalise, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, normalise ? GL_TRUE : GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, false, offsetof(V, position));
    attribute(1, 2, GL_FLOAT, false, offsetof(V, uv));
    attribute(2, 2, GL_FLOAT, false, offsetof(V, local));
    attribute(3, 2, GL_FLOAT, false, offsetof(V, halfSize));
    attribute(4, 1, GL_FLOAT, false, offsetof(V, radius));
    attribute(5, 1, GL_FLOAT, false, offsetof(V, mode));
    attribute(6, 2, GL_FLOAT, false, offsetof(V, radial));
    attribute(7, 4, GL_UNSIGNED_BYTE, true, offsetof(V, color));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    gpu_->white = newTexture(GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gpu_->glyphs = newTexture(GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

UiRenderer::~UiRenderer() = default;

bool UiRenderer::ready() const {
    return gpu_->program != 0;
}

void UiRenderer::paint(Scene& scene, Vec2 screenPixels) {
    drawCalls_ = 0;
    ui::buildDrawList(scene, items_);
    batch_.build(items_, *atlas_);
    if (!ready() || batch_.indices().empty() || !(screenPixels.x > 0.0f && screenPixels.y > 0.0f)) return;

    SavedState saved;
    glViewport(0, 0, static_cast<GLsizei>(screenPixels.x), static_cast<GLsizei>(screenPixels.y));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    glUseProgram(gpu_->program);
    // The layout is in the user interface's screen pixels; the viewport maps them onto the window.
    const Vec2 layout = ui::screenSize();
    glUniform2f(gpu_->screen, layout.x > 0.0f ? layout.x : screenPixels.x,
                layout.y > 0.0f ? layout.y : screenPixels.y);
    glActiveTexture(GL_TEXTURE1);
    gpu_->uploadGlyphs(*atlas_);
    glBindTexture(GL_TEXTURE_2D, gpu_->glyphs);

    glBindVertexArray(gpu_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->vbo);
    const auto& vertices = batch_.vertices();
    const auto& indices = batch_.indices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ui::UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);

    glActiveTexture(GL_TEXTURE0);
    for (const ui::UiDrawCommand& command : batch_.commands()) {
        if (command.indexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, gpu_->sprite(command.sprite));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(command.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::gl
