/*
 * Draws one camera's picture in stages that build on each other. The entry point clears the target
 * and gathers the camera's shared uniforms into a Frame, then culling sorts the live meshes into
 * an opaque and a transparent list. Opaque meshes lay down colour and depth, projectors redraw
 * those same meshes on top, and the see-through meshes, particles and lines are queued as
 * closures, sorted by distance and run last. Reordering the stages breaks them: projector paint
 * and blending need the opaque picture and its depth already in the target.
 */
#include "platform/gl/SceneDraw.h"

#include <algorithm>
#include <array>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gl/Billboards.h"
#include "platform/gl/MaterialBinding.h"
#include "platform/render/Animator.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderSettings.h"

namespace engine::gl {
namespace {

constexpr const char* kLineShader = "Hidden/Line";
constexpr const char* kParticleShader = "Hidden/Particle";

// The mask keeps the shift within 0 to 31, so layer 33 is tested as layer 1. A camera with
// cullingMask 0b100 sees layer 2 alone.
bool visibleTo(const Camera& camera, const GameObject& go) {
    return (camera.cullingMask >> static_cast<unsigned>(go.layer() & 31)) & 1u;
}

}  // namespace

// GL state outlives a draw call, so culling, depth writes and blending are all set on each call,
// the off cases included; otherwise a mesh would inherit them from whatever was drawn before it.
// The depth test itself is left as it was.
void applyDrawState(const DrawState& s) {
    if (s.cull) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    switch (s.blend) {
        case Blend::Opaque:
            glDisable(GL_BLEND);
            break;
        case Blend::Alpha:
            glEnable(GL_BLEND);
            // Alpha gets factors of its own so that coverage adds up: 0.5 drawn over 0.5 leaves
            // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would leave 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Add:
            glEnable(GL_BLEND);
            // The source is added without being scaled by its alpha, so a shader that wants to
            // fade must darken its colour itself.
            glBlendFunc(GL_ONE, GL_ONE);
            break;
    }
}

namespace {

// The wave of the nearest animator at or above the renderer, as the shaders' u_Swim.
Vec4 swimOf(const Component& c, const GpuMesh& mesh) {
    // The search starts at the renderer's own object and climbs; a disabled animator is passed
    // over rather than ending it, so an enabled one further up still applies.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const Animator* a = t->gameObject().getComponent<Animator>();
        if (!a || !a->isActiveAndEnabled()) continue;
        const float length = mesh.boundsMax.z - mesh.boundsMin.z;
        // Amplitude is a fraction of the mesh's length along z: 0.1 on a mesh 2 units long gives a
        // swing of 0.2. The two z bounds tell the shader where the body begins and ends, in the
        // mesh's own space.
        return {a->amplitude * length, a->phase(), mesh.boundsMin.z, mesh.boundsMax.z};
    }
    return Vec4(0.0f);
}

// The defaults describe a scene without light or fog: a black sun, a fog density of zero and an
// exposure of 1.
struct Globals {
    Mat4 viewProj{1.0f};
    Vec3 cameraPos{0.0f};
    Vec3 cameraRight{1.0f, 0.0f, 0.0f};
    Vec3 cameraUp{0.0f, 1.0f, 0.0f};
    Vec3 absorption{0.0f};
    float waterLevel = 0.0f;
    float exposure = 1.0f;
    Vec3 sunDir{0.0f, -1.0f, 0.0f};
    Vec3 sunColor{0.0f};
    Vec3 ambient{0.0f};
    Vec4 fog{0.0f};
    Vec3 sky{0.0f};
    float time = 0.0f;
};

// Everything here is fixed for one camera's draw, so it is worked out once. The aspect must be the
// target's, not the window's, or pictures drawn into textures would be stretched.
Globals globalsFor(const Camera& camera, float aspect) {
    Globals g;
    g.viewProj = camera.projectionMatrix(aspect) * camera.viewMatrix();
    g.cameraPos = camera.transform().position();
    g.cameraRight = camera.transform().right();
    g.cameraUp = camera.transform().up();
    const RenderSettings& rs = renderSettings();
    g.absorption = rs.waterAbsorption;
    g.waterLevel = rs.waterLevel;
    g.exposure = rs.fog ? eyeAdaptation(rs, g.cameraPos.y) : 1.0f;
    g.ambient = Vec3(rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    // The fourth component carries the density, and zero there means no fog, both to the shaders
    // and to the distance test in sortMeshes; a negative density is clamped to that.
    if (rs.fog) g.fog = Vec4(rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, std::max(rs.fogDensity, 0.0f));
    g.sky = Vec3(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b);
    // The one sun: the first enabled light.
    for (Light* light : activeScene().live<Light>()) {
        g.sunDir = normalized(light->transform().forward());
        g.sunColor = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        break;
    }
    g.time = engine::time();
    return g;
}

// Besides the camera's values this resets the per-object ones. Particles and lines never go
// through drawMesh, so they rely on the identity matrices and the zero swim set here for vertices
// already in world space.
void setGlobals(const Program& p, const Globals& g) {
    p.set("u_ViewProj", g.viewProj);
    p.set("u_CameraPos", g.cameraPos);
    p.set("u_CameraRight", g.cameraRight);
    p.set("u_CameraUp", g.cameraUp);
    p.set("u_Absorb", g.absorption);
    p.set("u_WaterLevel", g.waterLevel);
    p.set("u_Exposure", g.exposure);
    p.set("u_SunDir", g.sunDir);
    p.set("u_SunColor", g.sunColor);
    p.set("u_Ambient", g.ambient);
    p.set("u_Fog", g.fog);
    p.set("u_Sky", g.sky);
    p.set("u_Time", g.time);
    p.set("u_Swim", Vec4(0.0f));
    p.set("u_Model", Mat4(1.0f));
    p.set("u_NormalMatrix", Mat4(1.0f));
}

// One mesh that passed culling, with what its draw needs already looked up. The pointers are
// borrowed, so a record is good only within the draw call that made it.
struct MeshDraw {
    const MeshRenderer* renderer;
    const Material* material;  // null: the default look
    const ShaderLibrary::Entry* shader;
    const GpuMesh* mesh;
    Mat4 model;
    Vec4 swim;
    const Projector* painted = nullptr;  // the projector whose light the mesh's own shader paints
};

// The six planes of the view's frustum (inside: dot(plane.xyz, p) + plane.w >= 0), unit normals.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    // glm stores columns first, so m[0][0], m[1][0], m[2][0], m[3][0] is the first row. A point is
    // inside when -w <= x <= w, and likewise for y and z, so each plane is the w row plus or minus
    // another row.
    const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
        r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<Vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length turns the plane equation into a distance in world units,
    // which inSight compares with a radius. The floor avoids a division by zero.
    for (Vec4& p : planes)
        p /= std::max(length(Vec3(p)), 1e-6f);
    return planes;
}

// Whether a mesh's bounds, swollen a little for the bends the shaders give (a swimming tail, a plant in
// the current), reach into the view and come nearer than the distance where the fog hides everything.
bool inSight(const GpuMesh& mesh, const Mat4& model, const std::array<Vec4, 6>& planes, Vec3 eye,
             float fogEnd) {
    const Vec3 centre = Vec3(model * Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
    // The largest axis scale keeps the sphere around the mesh even when it is scaled unevenly.
    const float scale = std::max({length(Vec3(model[0])), length(Vec3(model[1])), length(Vec3(model[2]))});
    // Half the diagonal, a fifth more, plus half a unit: bounds of 2 by 2 by 1 have a diagonal of
    // 3, so at scale 1 the radius is 1.5 * 1.2 + 0.5 = 2.3. A shader that bends vertices further
    // than this margin would see its mesh vanish at the edge of the view.
    const float radius = length(mesh.boundsMax - mesh.boundsMin) * 0.5f * scale * 1.2f + 0.5f;
    for (const Vec4& p : planes)
        if (dot(Vec3(p), centre) + p.w < -radius) return false;
    // The nearest point of the sphere counts, so a large mesh stays while part of it is still this
    // side of the fog.
    return distance(centre, eye) - radius < fogEnd;
}

// Takes world positions to the projector's clip space. The flip of z is needed because the
// projector faces along +z while the glm projections look down -z; the transform's scale is left
// out so that it cannot resize the projected picture. The orthographic size is half the height: 5
// with an aspect of 2 covers 10 to each side and 5 up and down.
Mat4 projectorMatrix(const Projector& p) {
    const Transform& t = p.transform();
    const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) *
                      glm::inverse(trs(t.position(), t.rotation(), axis::one));
    const float aspect = p.aspectRatio > 0.0f ? p.aspectRatio : 1.0f;
    const Mat4 proj =
        p.orthographic ? glm::ortho(-p.orthographicSize * aspect, p.orthographicSize * aspect,
                                    -p.orthographicSize, p.orthographicSize, p.nearClipPlane, p.farClipPlane)
                       : glm::perspective(p.fieldOfView * kDeg2Rad, aspect, p.nearClipPlane, p.farClipPlane);
    return proj * view;
}

}  // namespace

Color clearColor(const Camera& camera) {
    const RenderSettings& rs = renderSettings();
    return rs.fog ? waterColorSeenAt(rs, camera.transform().position().y) : camera.backgroundColor;
}

// What one camera's draw holds from pass to pass.
struct SceneDraw::Frame {
    Camera& camera;
    GpuTarget& target;
    std::uint64_t frame;
    Globals globals;
    std::set<const Program*> prepared;
    std::vector<MeshDraw> opaque, transparent;

    // Binds the program, giving it the camera's globals the first time this frame.
    void use(const Program& p) {
        // Uniform values stay with their program, so one upload serves all its draws for this
        // camera. The set starts empty with each Frame, since the next camera has other values for
        // the same programs.
        p.use();
        if (prepared.insert(&p).second) setGlobals(p, globals);
    }
};

namespace {

void drawMesh(const MeshDraw& d, const Program& p) {
    // Set for each mesh, because two meshes can share a program while only one of them is painted;
    // without the reset the second would keep the first one's projector light.
    p.set("u_ProjectorOn", d.painted ? 1.0f : 0.0f);
    p.set("u_Model", d.model);
    // The inverse transpose keeps normals at right angles to the surface under uneven scale, where
    // the model matrix would tilt them.
    p.set("u_NormalMatrix", glm::transpose(glm::inverse(d.model)));
    p.set("u_Swim", d.swim);
    glBindVertexArray(d.mesh->vao);
    glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace

void SceneDraw::draw(Camera& camera, GpuTarget& target, std::uint64_t frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    // Depth clears obey the depth mask, so it has to be on before glClear; an earlier draw may
    // have left it off.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, which lets a surface be drawn again over itself, as the projectors do.
    glDepthFunc(GL_LEQUAL);
    if (camera.clearColorBuffer) {
        const Color c = clearColor(camera);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colour already in the target stays, and this camera draws over it with fresh depth,
        // so nothing from the earlier picture can hide its meshes.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Meshes are wound clockwise seen from the front.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    const float aspect = static_cast<float>(target.width) / static_cast<float>(std::max(target.height, 1));
    Frame f{camera, target, frame, globalsFor(camera, aspect), {}, {}, {}};
    sortMeshes(f);
    drawOpaque(f);
    drawProjected(f);
    drawTransparent(f);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void SceneDraw::sortMeshes(Frame& f) {
    const std::array<Vec4, 6> planes = frustumPlanes(f.globals.viewProj);
    // Past this the fog leaves a thousandth of a colour.
    const float fogEnd = f.globals.fog.w > 0.0f ? 2.63f / f.globals.fog.w : std::numeric_limits<float>::max();
    const auto& projectors = activeScene().live<Projector>();
    for (MeshRenderer* r : activeScene().live<MeshRenderer>()) {
        if (!r->mesh || !visibleTo(f.camera, r->gameObject())) continue;
        const Material* material = r->sharedMaterial().get();
        const ShaderLibrary::Entry& shader = shaders_.get(material ? material->shader() : "Standard");
        if (!shader.ok()) continue;
        // A shader can name one of its floats as a switch; a material holding exactly zero there
        // drops the mesh before any geometry is looked up. A mesh without a material is not
        // tested.
        if (!shader.state.skipWhenZero.empty() && material &&
            material->getFloat(shader.state.skipWhenZero) == 0.0f)
            continue;
        const GpuMesh& mesh = gpu_.mesh(r->mesh);
        if (mesh.indexCount == 0) continue;
        MeshDraw d{r, material, &shader, &mesh, r->transform().localToWorldMatrix(), Vec4(0.0f)};
        // Shaders marked as placed skip the sight test, so the mesh's bounds and transform do not
        // decide whether it is drawn.
        if (!shader.state.placed && !inSight(mesh, d.model, planes, f.globals.cameraPos, fogEnd)) continue;
        d.swim = swimOf(*r, mesh);
        if (!shader.state.paints.empty()) {
            const unsigned layer = static_cast<unsigned>(r->gameObject().layer() & 31);
            // The first projector whose material uses the named shader settles it. If that one
            // ignores the mesh's layer the mesh stays unpainted, and later projectors are not
            // tried.
            for (const Projector* p : projectors) {
                if (!p->material || p->material->shader() != shader.state.paints) continue;
                if (!((p->ignoreLayers >> layer) & 1u)) d.painted = p;
                break;
            }
        }
        (shader.state.transparent ? f.transparent : f.opaque).push_back(d);
    }
}

void SceneDraw::drawOpaque(Frame& f) {
    for (const MeshDraw& d : f.opaque) {
        const Program& p = *d.shader->passes.front();
        f.use(p);
        applyDrawState(d.shader->state);
        // The returned unit is where the projector's textures start below, so that they do not
        // displace the mesh's own.
        const int unit = bindMaterial(p, d.material, gpu_);
        if (d.painted) {
            p.set("u_Projector", projectorMatrix(*d.painted));
            bindMaterial(p, d.painted->material.get(), gpu_, {}, kProjectorPrefix, unit);
        }
        drawMesh(d, p);
    }
}

void SceneDraw::drawProjected(Frame& f) {
    // Projectors paint over the opaque meshes they reach, a little in front so the paint never loses
    // to the surface under it; a mesh whose shader paints a projector's light itself is left alone.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    for (Projector* projector : activeScene().live<Projector>()) {
        if (!projector->material) continue;
        const ShaderLibrary::Entry& shader = shaders_.get(projector->material->shader());
        if (!shader.ok()) continue;
        // Program, state and material are bound at the first mesh that passes the filters, then
        // kept for the rest; a projector with no mesh to paint costs no binding.
        bool bound = false;
        for (const MeshDraw& d : f.opaque) {
            if (d.shader->state.paints == projector->material->shader()) continue;
            const int layer = d.renderer->gameObject().layer() & 31;
            if ((projector->ignoreLayers >> static_cast<unsigned>(layer)) & 1u) continue;
            const Program& p = *shader.passes.front();
            if (!bound) {
                f.use(p);
                applyDrawState(shader.state);
                bindMaterial(p, projector->material.get(), gpu_);
                p.set("u_Projector", projectorMatrix(*projector));
                bound = true;
            }
            drawMesh(d, p);
        }
    }
    // Left on, the offset would also pull the see-through meshes forward.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneDraw::drawTransparent(Frame& f) {
    // See-through things, farthest first.
    struct Later {
        float distance;
        std::function<void()> draw;
    };
    // Meshes, particles and lines need one common order, so each is queued as a distance and a
    // closure. The closures capture locals by reference and must all run before this function
    // returns; the loop variables are captured by value because they change with each turn.
    std::vector<Later> later;
    GpuTarget& target = f.target;
    const std::uint64_t frame = f.frame;
    const Vec3 eye = f.globals.cameraPos;
    for (const MeshDraw& d : f.transparent) {
        const Vec3 centre = Vec3(d.model * Vec4((d.mesh->boundsMin + d.mesh->boundsMax) * 0.5f, 1.0f));
        later.push_back({distance(centre, eye), [&, d] {
                             const Program& p = *d.shader->passes.front();
                             f.use(p);
                             applyDrawState(d.shader->state);
                             std::vector<BoundTexture> grab;
                             // The copy is made when the closure runs, not when it is queued, so
                             // it also holds the farther see-through things. It is needed because
                             // sampling a texture while drawing into it is undefined in GL.
                             if (d.shader->state.grab) {
                                 // What has been drawn so far, for the shader to bend.
                                 GpuTarget& copy = gpu_.scratch(target.width, target.height, frame);
                                 glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
                                 glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.fbo);
                                 glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width,
                                                   target.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                                 // The blit split the read and draw bindings; this joins them on
                                 // the target again, or the mesh would land in the copy.
                                 glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
                                 grab.push_back({"_GrabTexture", copy.color, target.width, target.height});
                             }
                             bindMaterial(p, d.material, gpu_, grab);
                             drawMesh(d, p);
                         }});
    }

    const Vec3 right = f.camera.transform().right(), up = f.camera.transform().up();
    const ShaderLibrary::Entry& particleShader = shaders_.get(kParticleShader);
    for (ParticleSystem* ps : activeScene().live<ParticleSystem>()) {
        if (ps->particles().empty() || !visibleTo(f.camera, ps->gameObject()) || !particleShader.ok())
            continue;
        // The system is sorted as a whole by the mean position of its particles. Empty systems
        // were skipped above, so the division is by at least one.
        Vec3 centre(0.0f);
        for (const auto& particle : ps->particles())
            centre += ps->worldPosition(particle);
        centre /= static_cast<float>(ps->particles().size());
        later.push_back({distance(centre, eye), [&, ps] {
                             std::vector<Vertex> v;
                             std::vector<std::uint32_t> idx;
                             particleQuads(*ps, right, up, v, idx);
                             const Program& p = *particleShader.passes.front();
                             f.use(p);
                             applyDrawState(particleShader.state);
                             const GLuint tex = ps->texture ? gpu_.texture(ps->texture) : 0;
                             // A system without a texture, or whose texture comes back as 0, is
                             // drawn with the soft disc.
                             bindMaterial(p, nullptr, gpu_, {{"_MainTex", tex ? tex : gpu_.softDisc()}});
                             gpu_.drawDynamic(v, idx);
                         }});
    }

    const ShaderLibrary::Entry& lineShader = shaders_.get(kLineShader);
    for (LineRenderer* line : activeScene().live<LineRenderer>()) {
        if (line->positions.size() < 2 || !visibleTo(f.camera, line->gameObject()) || !lineShader.ok())
            continue;
        // The middle point stands for the whole line: index 2 of 5 points, index 1 of 2. Fewer
        // than two points make no line and were skipped.
        later.push_back({distance(line->positions[line->positions.size() / 2], eye), [&, line] {
                             std::vector<Vertex> v;
                             std::vector<std::uint32_t> idx;
                             lineStrip(*line, eye, right, v, idx);
                             const Program& p = *lineShader.passes.front();
                             f.use(p);
                             applyDrawState(lineShader.state);
                             bindMaterial(p, line->material.get(), gpu_);
                             gpu_.drawDynamic(v, idx);
                         }});
    }

    // Stable, so things at equal distance keep their queue order from frame to frame instead of
    // flickering: meshes, then particles, then lines.
    std::stable_sort(later.begin(), later.end(),
                     [](const Later& a, const Later& b) { return a.distance > b.distance; });
    for (const Later& l : later)
        l.draw();
}

}  // namespace engine::gl
