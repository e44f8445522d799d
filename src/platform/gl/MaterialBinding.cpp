/*
 * Walks a program's active uniforms and gives each a value, so the shader decides what is looked
 * up, not the material. bindMaterial picks the uniforms of the requested set, then handles
 * samplers, matrices and float vectors in separate branches; standIn is the last resort for
 * samplers, and setVector cuts a Vec4 down to the uniform's type. The program has to be in use
 * before the call, because glUniform writes to the current program.
 */
#include "platform/gl/MaterialBinding.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

namespace engine::gl {
namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Bump and Normal are tested before Detail, so "_DetailNormalMap" gets the flat bump map and not
// grey.
GLuint standIn(std::string_view name, GpuResources& gpu) {
    if (name.find("Bump") != std::string_view::npos || name.find("Normal") != std::string_view::npos)
        return gpu.flatBump();
    if (name.find("Detail") != std::string_view::npos) return gpu.grey();
    return gpu.white();
}

void setVector(const Program::Uniform& u, Vec4 v) {
    switch (u.type) {
        case GL_FLOAT:
            glUniform1f(u.location, v.x);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u.location, v.x, v.y);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u.location, v.x, v.y, v.z);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u.location, v.x, v.y, v.z, v.w);
            break;
        default:
            break;
    }
}

}  // namespace

int bindMaterial(const Program& program, const Material* material, GpuResources& gpu,
                 const std::vector<BoundTexture>& extra, std::string_view prefix, int firstUnit) {
    static const Material kEmpty;
    const Material& m = material ? *material : kEmpty;
    int unit = firstUnit;
    for (const Program::Uniform& u : program.uniforms()) {
        if (u.name.starts_with("u_")) continue;
        const bool prefixed = u.name.size() > kProjectorPrefix.size() + 1 &&
                              u.name.starts_with(kProjectorPrefix) && u.name[kProjectorPrefix.size()] == '_';
        // With an empty prefix "_Color" passes and "p_Color" is skipped; with "p" it is the
        // reverse.
        if (prefixed != !prefix.empty()) continue;
        // The property's name: the uniform's, less the prefix.
        const std::string_view name = std::string_view(u.name).substr(prefix.size());
        if (u.type == GL_SAMPLER_2D) {
            GLuint id = 0;
            // An id from the caller wins over the material's texture; an id of 0 falls through to
            // the next source.
            for (const BoundTexture& t : extra)
                if (t.name == name) id = t.id;
            if (!id) id = gpu.texture(m.getTexture(std::string(name)));
            if (!id) id = standIn(name, gpu);
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, id);
            glUniform1i(u.location, unit);
            ++unit;
            continue;
        }
        const std::string key(name);
        if (u.type == GL_FLOAT_MAT4) {
            const Mat4 v = m.matrices().count(key) ? m.getMatrix(key) : u.initialMatrix;
            glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(v));
            continue;
        }
        if (u.size > 1) continue;  // arrays are the engine's to fill (the four-tap offsets)
        Vec4 v = u.initial;
        // "_MainTex_ST" loses 3 characters to find "_MainTex"; the scale goes to xy and the offset
        // to zw.
        if (endsWith(name, "_ST")) {
            const std::string texture(name.substr(0, name.size() - 3));
            const Vec2 s = m.getTextureScale(texture), o = m.getTextureOffset(texture);
            v = {s.x, s.y, o.x, o.y};
        } else if (endsWith(name, "_TexelSize")) {
            const std::string texture(name.substr(0, name.size() - 10));
            int w = 0, h = 0;
            for (const BoundTexture& t : extra)
                if (t.name == texture) w = t.width, h = t.height;
            if (!w) {
                if (TexturePtr t = m.getTexture(texture)) w = t->width, h = t->height;
            }
            // A 512 by 256 texture gives (1/512, 1/256, 512, 256). With no known size the initial
            // value stays, which also avoids a division by zero.
            if (w > 0 && h > 0) {
                const float fw = static_cast<float>(w), fh = static_cast<float>(h);
                v = {1.0f / fw, 1.0f / fh, fw, fh};
            }
        } else if (auto f = m.floats().find(key); f != m.floats().end()) {
            // The float fills all four components; setVector then sends as many as the uniform's
            // type takes.
            v = Vec4(f->second);
        } else if (auto c = m.colors().find(key); c != m.colors().end()) {
            v = c->second.toVec4();
        } else if (auto vec = m.vectors().find(key); vec != m.vectors().end()) {
            v = vec->second;
        }
        setVector(u, v);
    }
    // Later code that calls glBindTexture without choosing a unit then acts on unit 0, not on
    // whichever sampler came last.
    glActiveTexture(GL_TEXTURE0);
    return unit;
}

}  // namespace engine::gl
