#pragma once
// What the backend keeps on the GPU for the render data: meshes and textures (uploaded again when their
// version changes, dropped when the data is gone), the framebuffers behind render-target ids, and a
// buffer for geometry rebuilt every frame (lines, particles).

#include "platform/gl/GlApi.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine::gl {

// The one vertex layout: position, normal, uv, colour (attribute slots 0 to 3).
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 color;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Mesh> source;
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::weak_ptr<const Texture> source;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, depthBits = 0;
    std::uint64_t lastUsed = 0;
};

class GpuResources {
public:
    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    const GpuMesh& mesh(const std::shared_ptr<const Mesh>& mesh);
    GLuint texture(const std::shared_ptr<const Texture>& texture);

    // Stand-ins for a texture a material does not set.
    GLuint white() const { return white_; }
    GLuint grey() const { return grey_; }          // neutral detail
    GLuint flatBump() const { return flatBump_; }  // a bump map without bumps
    GLuint softDisc() const { return softDisc_; }  // the default particle

    // The framebuffer of a render target id, made (or remade) at the target's size. The screen's id maps
    // to `screenFbo` (0: the window's own back buffer).
    GpuTarget& target(const RenderTexture& description, std::uint64_t frame);
    void setScreenFramebuffer(GLuint fbo) { screenFbo_ = fbo; }
    // A colour texture the size of `like`, for shaders that read what has been drawn so far.
    GpuTarget& scratch(int width, int height, std::uint64_t frame);

    // Streams triangles through the shared dynamic buffer and draws them.
    void drawDynamic(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    // One triangle covering the target, for full-screen copies.
    void drawFullScreen();

    // Forgets meshes and textures whose data is gone and targets unused for `staleFrames` frames.
    void collect(std::uint64_t frame, std::uint64_t staleFrames);

private:
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<const Texture*, GpuTexture> textures_;
    std::map<int, GpuTarget> targets_;
    GpuTarget scratch_;
    GLuint screenFbo_ = 0;
    GpuTarget screen_;
    GLuint white_ = 0, grey_ = 0, flatBump_ = 0, softDisc_ = 0;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0, dynamicEbo_ = 0;
    GLuint emptyVao_ = 0;
};

// Makes (or remakes at a new size) a colour texture with an optional depth buffer behind a framebuffer.
void buildTarget(GpuTarget& t, int width, int height, int depthBits);
void releaseTarget(GpuTarget& t);

}  // namespace engine::gl
