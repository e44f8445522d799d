#include "platform/gl/Renderer.h"

#include <chrono>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gl/MaterialBinding.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/ScreenEffect.h"
#include "platform/render/Shader.h"

namespace engine::gl {
namespace {

constexpr const char* kCopyShader = "Hidden/Copy";
constexpr const char* kFourTapShader = "Hidden/FourTap";
constexpr const char* kVignetteShader = "Hidden/Vignette";
// Targets and copies unused this long are given back to the driver.
constexpr std::uint64_t kStaleFrames = 120;

// Makes a full-screen triangle overwrite every pixel it covers. The depth mask stays off
// afterwards, so whoever next clears or writes depth has to turn it on again.
void fullScreenState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
}

}  // namespace

Renderer::Renderer() = default;

// GpuTarget is a plain struct that frees nothing itself, so the targets held directly here are
// released by hand. The GL context must still be current.
Renderer::~Renderer() {
    releaseTarget(screen_);
    for (auto& [id, target] : standIns_)
        releaseTarget(target);
}

void Renderer::setOffscreen(bool offscreen) {
    offscreen_ = offscreen;
    // Resetting the id to 0 matters as much as the release: otherwise gpu_ would go on mapping the
    // screen to a deleted framebuffer. Turning the mode on builds nothing here; drawFrame does
    // that once it knows the size.
    if (!offscreen_) {
        releaseTarget(screen_);
        gpu_.setScreenFramebuffer(0);
    }
}

// Returns the milliseconds since the previous call and restarts the clock, so consecutive calls
// split a frame without gaps: 2,500,000 ns gives 2.5. When measuring, glFinish makes the time
// include the GPU's work; otherwise it covers only the time spent issuing commands.
double Renderer::lap() {
    if (measuring_) glFinish();
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    const double ms = static_cast<double>(now - lapStart_) * 1e-6;
    lapStart_ = now;
    return ms;
}

void Renderer::drawFrame(Scene& scene, const FrameRecord& record) {
    const std::uint64_t frame = record.frame;
    screenWidth_ = record.screen.width();
    screenHeight_ = record.screen.height();
    if (offscreen_) {
        if (!screen_.fbo || screen_.width != screenWidth_ || screen_.height != screenHeight_)
            buildTarget(screen_, screenWidth_, screenHeight_, 24);
        gpu_.setScreenFramebuffer(screen_.fbo);
    }
    if (&scene != lastScene_ || frame != lastFrame_ + 1) prepareScene(scene);
    lastScene_ = &scene;
    lastFrame_ = frame;
    times_ = {};
    copyPasses_ = 0;
    hiddenCommands_ = 0;
    lap();
    const Vec2 screenPixels(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    // Built first, so that what it will hide is not drawn at all (a menu's backdrop over the screen).
    // A photograph reads the view off the screen, so a frame that takes one draws it even under an
    // interface that covers the screen.
    const bool covered = painter_ && painter_->prepare(scene, screenPixels) && record.viewPictureWidth <= 0;
    const std::vector<bool> hidden = covered ? hiddenByInterface(record) : std::vector<bool>();
    planStandIns(record);

    // Nothing guarantees a camera draws first, and a frame without one must not show the last one's.
    // Nothing after the first command that writes the whole screen reads its depth (cameras clear their
    // own, the copies and the interface test none), so that command stands in for the clear.
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? screen_.fbo : 0);
    glViewport(0, 0, screenWidth_, screenHeight_);
    clearedScreen_ = !screenOverwrittenFirst(record, hidden);
    if (clearedScreen_) {
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The clock is read (and the GPU waited for) only where the work changes from camera draws to copies
    // or back: a wait per copy would cost the chain more than the copies.
    double* running = &times_.sceneDraw;
    for (std::size_t i = 0; i < record.commands.size(); ++i) {
        const RenderCommand& c = record.commands[i];
        if (!hidden.empty() && hidden[i]) {
            ++hiddenCommands_;
            continue;
        }
        double* stage =
            c.kind == RenderCommand::Kind::DrawCamera ? &times_.sceneDraw : &times_.postProcessing;
        if (stage != running) {
            *running += lap();
            running = stage;
        }
        if (c.kind == RenderCommand::Kind::Copy) {
            ++copyPasses_;
            const std::size_t run = folding_ ? foldable(record, i) : 1;
            if (run > 1 && foldedCopy(record, i, run)) {
                i += run - 1;
            } else {
                copy(c, frame);
            }
        } else if (Camera* camera = c.camera.get()) {
            scene_.draw(*camera, targetOf(c.destination, frame), frame);
        }
    }
    *running += lap();
    // The photograph is taken here: the view is on the screen, and nothing of the mask or the
    // interface is on it yet.
    viewPicture_.reset();
    if (record.viewPictureWidth > 0)
        viewPicture_ = readView(record.viewPictureWidth, record.viewPictureHeight);
    if (!covered) drawScreenEffects(record);
    times_.postProcessing += lap();

    if (painter_) {
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? screen_.fbo : 0);
        glViewport(0, 0, screenWidth_, screenHeight_);
        fullScreenState();
        painter_->paint(scene, screenPixels);
    }
    times_.ui += lap();

    if (offscreen_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, screenWidth_, screenHeight_, 0, 0, screenWidth_, screenHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gpu_.collect(frame, kStaleFrames);
}

std::vector<bool> Renderer::hiddenByInterface(const FrameRecord& record) {
    const auto& commands = record.commands;
    std::vector<bool> hidden(commands.size(), false);
    // From the last command back: a command is needed when a needed command after it reads what it draws,
    // or when it draws into a target that outlives the frame (not the screen, not a temporary).
    std::set<int> read;
    for (std::size_t k = commands.size(); k-- > 0;) {
        const RenderCommand& c = commands[k];
        const RenderTexture& into = c.destination;
        if (!read.count(into.id()) && (into.isScreen() || into.isTemporary())) {
            hidden[k] = true;
            continue;
        }
        if (c.kind == RenderCommand::Kind::Copy) {
            read.insert(c.source.id());
        } else if (const Camera* camera = c.camera.get(); !camera || !camera->clearColorBuffer) {
            read.insert(into.id());  // it draws over what is there
        }
    }
    return hidden;
}

bool Renderer::screenOverwrittenFirst(const FrameRecord& record, const std::vector<bool>& hidden) {
    for (std::size_t i = 0; i < record.commands.size(); ++i) {
        if (!hidden.empty() && hidden[i]) continue;
        const RenderCommand& c = record.commands[i];
        if (c.kind == RenderCommand::Kind::Copy) {
            if (c.source.isScreen()) return false;
            if (!c.destination.isScreen()) continue;
            // Only the driver's blit is sure to write every pixel: a copy through a shader could fail to
            // build, or ask for a pass its shader lacks, and draw nothing.
            return !c.material && c.taps == 1 && c.source.id() >= 0;
        }
        if (!c.destination.isScreen()) continue;
        const Camera* camera = c.camera.get();
        return camera && camera->clearColorBuffer;
    }
    return false;
}

void Renderer::copy(const RenderCommand& c, std::uint64_t frame) {
    if (c.source.id() < 0 || c.destination.id() < 0) return;
    const Material* material = c.material ? &*c.material : nullptr;
    std::string shaderName = c.taps == 4 ? kFourTapShader : kCopyShader;
    if (material) {
        if (shaders_.get(material->shader()).ok()) {
            shaderName = material->shader();
        } else {
            material = nullptr;  // an effect the device cannot run passes the picture on unchanged
        }
    }
    GpuTarget& source = targetOf(c.source, frame);
    if (!material && c.taps == 1 && c.source.id() != c.destination.id()) {
        // A plain copy needs no shader: the driver's own blit is the cheapest way across (and the
        // frame counts on it to cover the screen, screenOverwrittenFirst).
        GpuTarget& destination = gpu_.target(c.destination, frame);
        const bool same = source.width == destination.width && source.height == destination.height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.fbo);
        glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, destination.width, destination.height,
                          GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, destination.fbo);
        return;
    }
    const ShaderLibrary::Entry& shader = shaders_.get(shaderName);
    if (!shader.ok()) return;
    GLuint sourceTexture = source.color;
    if (c.source.isScreen() || c.source.id() == c.destination.id()) {
        // The window's own buffer is no texture, and a target cannot be read while drawn into: copy first.
        GpuTarget& grab = gpu_.scratch(source.width, source.height, frame);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, grab.fbo);
        glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, source.width, source.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        sourceTexture = grab.color;
    }
    GpuTarget& destination = gpu_.target(c.destination, frame);
    glBindFramebuffer(GL_FRAMEBUFFER, destination.fbo);
    glViewport(0, 0, destination.width, destination.height);
    fullScreenState();

    const int passes = static_cast<int>(shader.passes.size());
    const int first = c.pass < 0 ? 0 : c.pass;
    const int last = c.pass < 0 ? passes - 1 : c.pass;
    if (first >= passes) {
        const std::string what = "copy through '" + shaderName + "' asks for pass " + std::to_string(c.pass) +
                                 " of " + std::to_string(passes);
        if (warned_.insert(what).second) log::warning(what);
        return;
    }
    for (int p = first; p <= last; ++p) {
        const Program& program = *shader.passes[static_cast<std::size_t>(p)];
        program.use();
        bindMaterial(program, material, gpu_, {{"_MainTex", sourceTexture, source.width, source.height}});
        if (c.taps == 4) {
            const GLint at = program.location("_TapOffsets");
            if (at >= 0) glUniform2fv(at, 4, &c.offsets[0].x);
        }
        gpu_.drawFullScreen();
    }
}

namespace {

// A copy that reads its source once per pixel through a material's one-sample pass.
const ShaderLibrary::Entry* oneSample(ShaderLibrary& shaders, const RenderCommand& c) {
    if (c.taps != 1 || !c.material || c.source.id() == c.destination.id() || c.source.isScreen())
        return nullptr;
    const ShaderLibrary::Entry& shader = shaders.get(c.material->shader());
    if (!shader.ok() || !shader.state.fold) return nullptr;
    if (c.pass < 0 ? shader.passes.size() != 1 : c.pass >= static_cast<int>(shader.passes.size()))
        return nullptr;
    if (!shader.state.foldWhenZero.empty() && c.material->getFloat(shader.state.foldWhenZero) != 0.0f)
        return nullptr;
    return &shader;
}

// Whether anything from `from` on reads the picture in `id` before it is drawn afresh.
bool readLater(const FrameRecord& record, std::size_t from, int id) {
    for (std::size_t j = from; j < record.commands.size(); ++j) {
        const RenderCommand& c = record.commands[j];
        if (c.kind == RenderCommand::Kind::Copy && c.source.id() == id) return true;
        if (c.destination.id() != id) continue;
        // A copy covers every pixel; a camera that keeps the colour draws over what is there.
        if (c.kind == RenderCommand::Kind::Copy) return false;
        const Camera* camera = c.camera.get();
        return camera && !camera->clearColorBuffer;
    }
    return false;
}

}  // namespace

std::size_t Renderer::foldable(const FrameRecord& record, std::size_t first) {
    const auto& commands = record.commands;
    if (!oneSample(shaders_, commands[first])) return 1;
    std::size_t n = 1;
    while (first + n < commands.size()) {
        const RenderCommand& before = commands[first + n - 1];
        const RenderCommand& next = commands[first + n];
        // The next pass must read just what this one drew, at the size it drew it, and nothing else may
        // want that picture: it is never drawn.
        if (next.kind != RenderCommand::Kind::Copy || next.source.id() != before.destination.id() ||
            before.destination.isScreen() || next.destination.width() != before.destination.width() ||
            next.destination.height() != before.destination.height() || !oneSample(shaders_, next) ||
            readLater(record, first + n + 1, before.destination.id()))
            break;
        ++n;
    }
    return n;
}

bool Renderer::foldedCopy(const FrameRecord& record, std::size_t first, std::size_t count) {
    std::vector<std::pair<std::string, int>> passes;
    Material merged("folded");
    for (std::size_t k = 0; k < count; ++k) {
        const RenderCommand& c = record.commands[first + k];
        passes.emplace_back(c.material->shader(), std::max(c.pass, 0));
        // The passes' uniforms have names of their own (or they would not fold): one material holds all.
        for (const auto& [name, v] : c.material->floats())
            merged.setFloat(name, v);
        for (const auto& [name, v] : c.material->vectors())
            merged.setVector(name, v);
        for (const auto& [name, v] : c.material->colors())
            merged.setColor(name, v);
        for (const auto& [name, v] : c.material->matrices())
            merged.setMatrix(name, v);
        for (const auto& [name, v] : c.material->textures())
            merged.setTexture(name, v);
    }
    const Program* program = shaders_.folded(passes);
    if (!program) return false;
    const RenderCommand& head = record.commands[first];
    const RenderCommand& tail = record.commands[first + count - 1];
    GpuTarget& source = targetOf(head.source, record.frame);
    GpuTarget& destination = gpu_.target(tail.destination, record.frame);
    glBindFramebuffer(GL_FRAMEBUFFER, destination.fbo);
    glViewport(0, 0, destination.width, destination.height);
    fullScreenState();
    program->use();
    bindMaterial(*program, &merged, gpu_, {{"_MainTex", source.color, source.width, source.height}});
    gpu_.drawFullScreen();
    return true;
}

// Draws once with every pass of each shader the scene may need, into tiny throwaway targets, so
// that the driver's first-use work happens here and not in the middle of a frame. Covers the
// registered shaders, the hidden ones used here and those named by live renderers and projectors.
void Renderer::prepareScene(Scene& scene) {
    std::vector<std::string> names = Shader::names();
    for (const char* hidden :
         {kCopyShader, kFourTapShader, kVignetteShader, "Hidden/Particle", "Hidden/Line"})
        names.emplace_back(hidden);
    for (MeshRenderer* r : scene.live<MeshRenderer>())
        names.push_back(r->sharedMaterial() ? r->sharedMaterial()->shader() : "Standard");
    for (Projector* p : scene.live<Projector>())
        if (p->material) names.push_back(p->material->shader());
    GpuTarget withDepth, without;
    for (const std::string& name : names) {
        // The name is recorded before the shader is fetched, so one that fails to build is not
        // tried again here.
        if (!prepared_.insert(name).second) continue;
        const ShaderLibrary::Entry& shader = shaders_.get(name);
        if (!shader.ok()) continue;
        // Built only when the first new shader turns up; if none does, the early return below
        // leaves GL state untouched.
        if (!withDepth.fbo) {
            // A target with a depth buffer, as the cameras draw into, and one without, as copies do.
            buildTarget(withDepth, 4, 4, 24);
            buildTarget(without, 4, 4, 0);
        }
        // An attribute the shader does not read has location -1, which is how geometry passes are
        // told from full-screen ones.
        for (const auto& pass : shader.passes) {
            // Scene geometry reads vertices; a full-screen copy makes its own.
            const bool geometry = glGetAttribLocation(pass->id(), "a_Position") >= 0;
            const GpuTarget& t = geometry ? withDepth : without;
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glViewport(0, 0, t.width, t.height);
            if (geometry) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            applyDrawState(shader.state);
            pass->use();
            // Textures of the kind the real draws bind: the driver's program depends on them too.
            bindMaterial(*pass, nullptr, gpu_);
            gpu_.drawFullScreen();
        }
    }
    if (!withDepth.fbo) return;
    // Waits for the warm-up draws, so their cost does not run on into the frame that follows.
    glFinish();
    releaseTarget(withDepth);
    releaseTarget(without);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    fullScreenState();
}

// Finds camera pictures that are only shrunk by a single copy and has the camera draw at the
// copy's size at once. A draw qualifies when, before its target is written again, exactly one copy
// reads it, that copy does not go to the screen, and its destination is at most half as large in
// both directions.
void Renderer::planStandIns(const FrameRecord& record) {
    reducedThisFrame_.clear();
    const auto& commands = record.commands;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const RenderCommand& draw = commands[i];
        if (draw.kind != RenderCommand::Kind::DrawCamera || draw.destination.isScreen()) continue;
        const int id = draw.destination.id();
        // Up to the next draw into the same target, what reads or writes it.
        const RenderCommand* reader = nullptr;
        bool alone = true;
        for (std::size_t j = i + 1; j < commands.size(); ++j) {
            const RenderCommand& c = commands[j];
            if (c.kind == RenderCommand::Kind::DrawCamera && c.destination.id() == id) {
                alone = false;  // a second camera over the first one's picture
                break;
            }
            if (c.kind != RenderCommand::Kind::Copy) continue;
            if (c.destination.id() == id) break;  // written afresh: the picture is gone
            if (c.source.id() != id) continue;
            if (reader) {
                alone = false;
                break;
            }
            reader = &c;
        }
        if (!alone || !reader || reader->destination.isScreen()) continue;
        const int w = reader->destination.width(), h = reader->destination.height();
        // For a 1920x1080 target, 960x540 passes (1920 and 1080 are within bounds), but 1000x540
        // fails because 2000 > 1920. Empty destinations are refused as well.
        if (w * 2 > draw.destination.width() || h * 2 > draw.destination.height() || w < 1 || h < 1) continue;
        GpuTarget& t = standIns_[id];
        if (!t.fbo || t.width != w || t.height != h || t.depthBits != draw.destination.depthBits())
            buildTarget(t, w, h, draw.destination.depthBits());
        t.lastUsed = record.frame;
        reducedThisFrame_.insert(id);
    }
    // Stand-ins unused for a while go back to the driver with the other stale targets.
    for (auto it = standIns_.begin(); it != standIns_.end();) {
        if (record.frame - it->second.lastUsed > kStaleFrames) {
            releaseTarget(it->second);
            it = standIns_.erase(it);
        } else {
            ++it;
        }
    }
}

GpuTarget& Renderer::targetOf(const RenderTexture& texture, std::uint64_t frame) {
    // The lookup finds an entry planStandIns made or refreshed this frame. Camera destinations and
    // copy sources come through here; copy destinations go straight to gpu_.target.
    if (!texture.isScreen() && reducedThisFrame_.count(texture.id())) return standIns_[texture.id()];
    return gpu_.target(texture, frame);
}

// Blends vignettes over the finished screen, in the order in which cameras first appear in the
// record. A camera that draws several times still gets its effects once, thanks to `seen`.
void Renderer::drawScreenEffects(const FrameRecord& record) {
    const ShaderLibrary::Entry& shader = shaders_.get(kVignetteShader);
    if (!shader.ok()) return;
    std::set<const Camera*> seen;
    bool bound = false;
    for (const RenderCommand& c : record.commands) {
        const Camera* camera = c.kind == RenderCommand::Kind::DrawCamera ? c.camera.get() : nullptr;
        if (!camera || !seen.insert(camera).second) continue;
        for (ScreenEffect* effect : camera->getComponents<ScreenEffect>()) {
            if (!effect->isActiveAndEnabled() || !effect->vignette || effect->vignetteAmount <= 0.0f)
                continue;
            const Program& p = *shader.passes.front();
            // State is set up only for the first vignette that is really drawn; the later ones
            // share the same program and target.
            if (!bound) {
                glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? screen_.fbo : 0);
                glViewport(0, 0, screenWidth_, screenHeight_);
                fullScreenState();
                glEnable(GL_BLEND);
                // Colour is mixed by the shader's alpha: black at alpha 0.25 over 0.8 gives 0.6.
                // The alpha factors (zero, one) keep the screen's own alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
                p.use();
                bound = true;
            }
            const Color col = effect->vignetteColor;
            p.set("u_VignetteColor", Vec3(col.r, col.g, col.b));
            p.set("u_Amount", effect->vignetteAmount);
            p.set("u_Softness", effect->vignetteSoftness);
            p.set("u_Aspect",
                  static_cast<float>(screenWidth_) / static_cast<float>(std::max(screenHeight_, 1)));
            gpu_.drawFullScreen();
        }
    }
    glDisable(GL_BLEND);
}

Picture Renderer::readView(int maxWidth, int maxHeight) const {
    const RgbaImage screen = readScreen();
    return fitPicture(screen.rgba.data(), screen.width, screen.height, true, maxWidth, maxHeight);
}

// Reads the size of the last drawn frame, 4 bytes a pixel, with the bottom row first as GL
// delivers it. Without offscreen mode, call it before the buffers are swapped, since the back
// buffer's content is undefined afterwards.
RgbaImage Renderer::readScreen() const {
    RgbaImage image;
    image.width = screenWidth_;
    image.height = screenHeight_;
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_ ? screen_.fbo : 0);
    if (!offscreen_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

}  // namespace engine::gl
