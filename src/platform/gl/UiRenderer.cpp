/*
 * Turns the scene's interface into one vertex and index batch and draws it over the picture with
 * as few state changes as the runs allow. The constructor builds the shader passes, the vertex
 * layout and the glyph texture; if the shader fails, those GL objects stay zero and painting stops
 * early. In a frame, prepare() may build the batch ahead of the cameras, and paint() then consumes
 * it, or builds it itself when prepare() was not called. During painting, texture unit 0 holds the
 * current sprite and unit 1 the glyph atlas.
 */
#include "platform/gl/UiRenderer.h"

#include "platform/gl/GlApi.h"

#include <cstddef>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gl/GpuResources.h"
#include "platform/gl/ShaderLibrary.h"
#include "platform/ui/Canvas.h"

namespace engine::gl {
namespace {

constexpr const char* kShaderFile = "Hidden/UI.glsl";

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
        // GL reports the active unit as the enum itself, GL_TEXTURE0 plus the index, so the value
        // goes back unchanged.
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    }
};

}  // namespace

struct UiRenderer::Gpu {
    ShaderLibrary::Entry shader;
    GpuResources resources;  // sprites, uploaded once and again when they change
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLuint glyphs = 0;
    std::uint64_t glyphVersion = 0;

    // Needs the context current. After a failed shader build the names are still 0, which the
    // delete calls ignore.
    ~Gpu() {
        glDeleteTextures(1, &glyphs);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
    // The enum value is the index of the pass in the shader file; a pass the file does not have
    // gives null, which paint() answers by using Any.
    const Program* program(ui::UiShader pass = ui::UiShader::Any) const {
        const auto p = static_cast<std::size_t>(pass);
        return p < shader.passes.size() ? shader.passes[p].get() : nullptr;
    }

    // A missing texture, or one that yields no GL name, becomes the white texture, so the shader
    // has something to sample for runs without a sprite.
    GLuint sprite(const TexturePtr& texture) {
        const GLuint id = texture ? resources.texture(texture) : 0;
        return id ? id : resources.white();
    }

    // Uploads only when the atlas version has moved on. The caller selects the texture unit and
    // sets the unpack alignment to 1 first: rows are one byte a texel, and with GL's default of 4
    // a row 6 texels wide would be read as 8 bytes.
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
    gpu_->shader = buildShaderFile(kShaderFile);
    if (!gpu_->shader.ok() || !gpu_->program()) {
        log::error("the user-interface shader did not build, so no user interface is drawn: " +
                   gpu_->shader.error);
        return;
    }
    // Sampler units are stored in each program, so setting them once here serves every later
    // frame.
    for (const auto& program : gpu_->shader.passes) {
        program->use();
        program->set("u_Sprite", 0);
        program->set("u_Glyphs", 1);
    }
    glUseProgram(0);

    glGenVertexArrays(1, &gpu_->vao);
    glGenBuffers(1, &gpu_->vbo);
    glGenBuffers(1, &gpu_->ebo);
    glBindVertexArray(gpu_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->vbo);
    // The vertex array remembers this element buffer and, through the attribute calls below, the
    // vertex buffer each attribute reads. That is why paint() has to bind the vertex array before
    // it fills the index buffer.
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
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    attribute(7, 4, GL_UNSIGNED_BYTE, true, offsetof(V, color));
    glBindVertexArray(0);

    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &gpu_->glyphs);
    glBindTexture(GL_TEXTURE_2D, gpu_->glyphs);
    // GL's default minifying filter expects mipmaps; the atlas has one level, and without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Defined here because Gpu is an incomplete type in the header, and unique_ptr needs the whole
// type to delete it.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::ready() const {
    return gpu_->shader.ok() && gpu_->program();
}

namespace {

// The layout in the window's pixels one for one: what the batch's whole-pixel edges are measured in.
bool layoutIsPixels(Vec2 screenPixels) {
    const Vec2 layout = ui::screenSize();
    return layout.x == screenPixels.x && layout.y == screenPixels.y;
}

}  // namespace

bool UiRenderer::prepare(Scene& scene, Vec2 screenPixels) {
    ui::buildDrawList(scene, items_);
    batch_.build(items_, *atlas_);
    prepared_ = true;
    // True lets the caller leave out what lies beneath, so each condition must hold: opaque runs
    // drawn unblended, a working shader, full cover, and a layout that matches the window pixel
    // for pixel.
    return cutPrograms_ && ready() && batch_.coversScreen() && layoutIsPixels(screenPixels);
}

void UiRenderer::paint(Scene& scene, Vec2 screenPixels) {
    drawCalls_ = 0;
    if (!prepared_) {
        ui::buildDrawList(scene, items_);
        batch_.build(items_, *atlas_);
    }
    // The batch serves one paint; clearing the flag makes the next frame build afresh even without
    // prepare().
    prepared_ = false;
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones.
    if (!ready() || batch_.indices().empty() || !(screenPixels.x > 0.0f && screenPixels.y > 0.0f)) return;

    // Must come before the first state change below; its destructor restores the switches when the
    // function returns.
    SavedState saved;
    glViewport(0, 0, static_cast<GLsizei>(screenPixels.x), static_cast<GLsizei>(screenPixels.y));
    glEnable(GL_BLEND);
    // Alpha has its own source factor, so an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // The layout is in the user interface's screen pixels; the viewport maps them onto the window.
    const Vec2 layout = ui::screenSize();
    const Vec2 screen(layout.x > 0.0f ? layout.x : screenPixels.x,
                      layout.y > 0.0f ? layout.y : screenPixels.y);
    glActiveTexture(GL_TEXTURE1);
    gpu_->uploadGlyphs(*atlas_);
    // The upload binds the texture only when the atlas has changed, so it is bound here for the
    // other frames.
    glBindTexture(GL_TEXTURE_2D, gpu_->glyphs);

    glBindVertexArray(gpu_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->vbo);
    const auto& vertices = batch_.vertices();
    const auto& indices = batch_.indices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ui::UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);

    // Back to unit 0, so the sprite binds in the loop leave the glyphs in place on unit 1.
    glActiveTexture(GL_TEXTURE0);
    // Opaque runs skip blending only when a layout unit is exactly one window pixel; under
    // scaling, their whole-pixel edges could fall inside a pixel.
    const bool unblended = cutPrograms_ && layoutIsPixels(screenPixels);
    bool blending = true;
    const Program* current = nullptr;
    GLuint bound = 0;
    std::uint32_t screenSet = 0;  // a bit a pass whose u_Screen is set this frame
    for (const ui::UiDrawCommand& command : batch_.commands()) {
        if (command.indexCount == 0) continue;
        ui::UiShader pass = cutPrograms_ ? command.shader : ui::UiShader::Any;
        // ready() has already shown that Any exists, so the program is not null after this.
        if (!gpu_->program(pass)) pass = ui::UiShader::Any;
        const Program* program = gpu_->program(pass);
        if (program != current) {
            program->use();
            current = program;
            // Uniforms stay with their program, so coming back to a pass needs no second set. Pass
            // 2 uses bit 1 << 2 = 4.
            const std::uint32_t bit = 1u << static_cast<unsigned>(pass);
            if (!(screenSet & bit)) {
                program->set("u_Screen", screen);
                screenSet |= bit;
            }
        }
        if (const bool blend = !(unblended && command.opaque); blend != blending) {
            blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            blending = blend;
        }
        const GLuint texture = gpu_->sprite(command.sprite);
        if (texture != bound) {
            glBindTexture(GL_TEXTURE_2D, texture);
            bound = texture;
        }
        // With an element buffer bound, the last argument is a byte offset: firstIndex 6 gives 6 *
        // 4 = 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(command.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::gl
