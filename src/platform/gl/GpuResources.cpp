/*
 * Owns the OpenGL copies of meshes, textures and render targets, and makes each when it is first
 * asked for. Meshes and textures are found by the source's address and checked by version and weak
 * pointer; targets are found by id and checked by size and depth. collect() frees copies whose
 * source has died and targets left unused too long. The context must be current for this work,
 * destruction included, and callers must expect texture, buffer and framebuffer bindings to have
 * changed.
 */
#include "platform/gl/GpuResources.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// Records the layout in the bound vertex array, taking the bound GL_ARRAY_BUFFER as the source, so
// both must be bound first. Locations 0 to 3 are position, normal, uv and color, which the shaders
// have to match.
void setVertexLayout() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Leaves the new texture bound and hands its id to the caller, who must delete it.
GLuint makeTexture(int width, int height, const std::uint8_t* rgba, bool repeat, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A mipmap filter on a texture with only its base level would make it incomplete, so that
    // filter is set only when the levels are generated.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

// One repeated pixel gives the same colour at whatever uv it is sampled.
GLuint solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t px[4] = {r, g, b, a};
    return makeTexture(1, 1, px, true, false);
}

// A white square whose alpha fades from the centre to nothing at the rim; only the alpha bytes are
// written after the fill.
GLuint makeSoftDisc() {
    constexpr int kSize = 32;
    std::vector<std::uint8_t> px(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so the disc is symmetric: x = 0 gives -0.96875 and x = 31
            // gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // The corners lie further than 1 from the centre, so the clamp makes them fully
            // transparent.
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Squaring softens the fade: a value of 0.5 is stored as 64 rather than 128. The + 3
            // picks the alpha byte of the pixel.
            px[static_cast<std::size_t>(y * kSize + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(a * a * 255.0f));
        }
    }
    return makeTexture(kSize, kSize, px.data(), false, false);
}

}  // namespace

// Also serves to resize, as it releases what the target held. The old picture is lost, the new one
// starts undefined, and the new framebuffer is left bound.
void buildTarget(GpuTarget& t, int width, int height, int depthBits) {
    releaseTarget(t);
    t.width = width;
    t.height = height;
    t.depthBits = depthBits;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // Above 16 bits the buffer is 24-bit depth with 8-bit stencil, otherwise plain 16-bit
        // depth. The attachment point below must follow the same choice.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                              width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  depthBits > 16 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, t.depth);
    }
}

// Zeroing the names makes a second release harmless and lets the fbo tests in target() and
// scratch() see that a rebuild is needed. Width, height and depthBits keep their old values.
void releaseTarget(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
}

GpuResources::GpuResources() {
    white_ = solid(255, 255, 255, 255);
    grey_ = solid(128, 128, 128, 255);
    flatBump_ = solid(128, 128, 255, 0);
    softDisc_ = makeSoftDisc();
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &dynamicEbo_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // The vertex array remembers its index buffer, so drawDynamic() need not bind this one again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicEbo_);
    setVertexLayout();
    // A core profile refuses to draw without a vertex array bound, even when no attributes are
    // read; drawFullScreen() uses this one.
    glGenVertexArrays(1, &emptyVao_);
    // Unbound so that a later index buffer binding does not end up in one of these vertex arrays.
    glBindVertexArray(0);
}

GpuResources::~GpuResources() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [key, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [id, t] : targets_)
        releaseTarget(t);
    // screen_ is not released with the others, since its framebuffer is only borrowed from
    // screenFbo_.
    releaseTarget(scratch_);
    const GLuint own[] = {white_, grey_, flatBump_, softDisc_};
    glDeleteTextures(4, own);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteBuffers(1, &dynamicEbo_);
}

// The source must not be null. The returned entry belongs to the cache and goes once collect()
// finds the source dead.
const GpuMesh& GpuResources::mesh(const std::shared_ptr<const Mesh>& source) {
    GpuMesh& m = meshes_[source.get()];
    // A new mesh can be allocated at a dead one's address with the same version number; comparing
    // the locked weak pointer tells them apart.
    if (m.vao && m.version == source->version && m.source.lock() == source) return m;
    // A changed mesh keeps its buffer names and has only their contents replaced below.
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
    }
    const Mesh& mesh = *source;
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.position = mesh.positions[i];
        // Attribute arrays may be shorter than the positions: the vertices left over get an up
        // normal, a zero uv and white.
        v.normal = i < mesh.normals.size() ? mesh.normals[i] : axis::up;
        v.uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        v.color = i < mesh.colors.size() ? mesh.colors[i].toVec4() : Vec4(1.0f);
    }
    // Indices past the vertices would read outside the buffer: such triangles are left out.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // An incomplete last triangle is dropped: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < vertices.size() && b < vertices.size() && c < vertices.size())
            indices.insert(indices.end(), {a, b, c});
    }
    // Bound before the buffers, so that the index buffer and the layout are recorded in this
    // mesh's vertex array.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    setVertexLayout();
    glBindVertexArray(0);
    // Counts the indices that were kept, which can be fewer than the mesh has.
    m.indexCount = static_cast<GLsizei>(indices.size());
    m.version = mesh.version;
    m.source = source;
    m.boundsMin = mesh.boundsMin();
    m.boundsMax = mesh.boundsMax();
    return m;
}

// Returns 0 when there is no usable picture, so callers must be ready for that. An id holds only
// until the source's version changes, as the texture is then deleted and made anew.
GLuint GpuResources::texture(const std::shared_ptr<const Texture>& source) {
    if (!source || source->width <= 0 || source->height <= 0) return 0;
    // A picture painted on demand is painted here, the first time something draws it.
    const std::vector<std::uint8_t>& pixels = source->pixels();
    // Four bytes a pixel, so 2 by 2 needs 16; a shorter array would let the upload read past its
    // end. Widening before multiplying keeps large sizes from overflowing int.
    if (pixels.size() <
        static_cast<std::size_t>(source->width) * static_cast<std::size_t>(source->height) * 4)
        return 0;
    GpuTexture& t = textures_[source.get()];
    if (t.id && t.version == source->version && t.source.lock() == source) return t.id;
    if (t.id) glDeleteTextures(1, &t.id);
    t.id = makeTexture(source->width, source->height, pixels.data(), source->repeat, true);
    t.version = source->version;
    t.width = source->width;
    t.height = source->height;
    t.source = source;
    return t.id;
}

GpuTarget& GpuResources::target(const RenderTexture& d, std::uint64_t frame) {
    // The screen is described afresh on each call and kept out of targets_, so collect() does not
    // delete its framebuffer.
    if (d.isScreen()) {
        screen_.fbo = screenFbo_;
        screen_.width = d.width();
        screen_.height = d.height();
        screen_.depthBits = d.depthBits();
        return screen_;
    }
    GpuTarget& t = targets_[d.id()];
    // Any change of size or depth rebuilds the target, and what was drawn in it is lost.
    if (!t.fbo || t.width != d.width() || t.height != d.height() || t.depthBits != d.depthBits())
        buildTarget(t, d.width(), d.height(), d.depthBits());
    // Marks the target as in use, which is what collect() measures its age from.
    t.lastUsed = frame;
    return t;
}

// There is a single scratch target, without depth: each call hands out the same one, and another
// size discards its contents. collect() leaves it alone.
GpuTarget& GpuResources::scratch(int width, int height, std::uint64_t frame) {
    if (!scratch_.fbo || scratch_.width != width || scratch_.height != height)
        buildTarget(scratch_, width, height, 0);
    scratch_.lastUsed = frame;
    return scratch_;
}

void GpuResources::drawDynamic(const std::vector<Vertex>& vertices,
                               const std::vector<std::uint32_t>& indices) {
    if (indices.empty()) return;
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // Both uploads replace the whole storage, so nothing from an earlier call remains. The index
    // upload goes to dynamicEbo_, bound along with the vertex array.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void GpuResources::drawFullScreen() {
    glBindVertexArray(emptyVao_);
    // No attributes are supplied, so the vertex shader has to make the three corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Meshes and textures go as soon as their source has died, whatever the frame; only targets are
// judged by age.
void GpuResources::collect(std::uint64_t frame, std::uint64_t staleFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        GpuMesh& m = it->second;
        if (!m.source.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        // erase() returns the next entry, so the loop moves on without touching the removed one.
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        // With staleFrames 60, a target last used in frame 40 is kept in frame 100 and released in
        // frame 101. The frame passed here must not be behind those given to target(), as the
        // difference is unsigned.
        if (frame - it->second.lastUsed <= staleFrames) {
            ++it;
            continue;
        }
        releaseTarget(it->second);
        it = targets_.erase(it);
    }
}

}  // namespace engine::gl
