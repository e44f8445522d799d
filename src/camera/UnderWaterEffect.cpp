/*
 * Finds water by one of three routes chosen by `detectionMode`: trigger callbacks, vertical line
 * casts or a height comparison, the last two run from update. All of them end in EnableWater,
 * which sets the state the rest reads. Update then eases the distortion values and copies the
 * current record's settings, and onRenderImage feeds them to a chain of half-size passes. awake
 * must come first, because it creates the drops quad, the sound sources and two of the materials,
 * and raises `error` when there is no camera.
 */
#include "camera/UnderWaterEffect.h"

#include <cmath>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "flow/Game.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Blit.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

constexpr float kCameraSphereRadius = 0.005f;
constexpr float kDropsStart = 40.0f;  // "_BumpAmt" right after leaving the water
// From a start of 40 the drops are gone after 2 seconds.
constexpr float kDropsPerSecond = 20.0f;
constexpr float kFisheyeScale = 0.15625f;

bool usable(const ShaderPtr& shader) {
    return shader && shader->isSupported();
}

// The material a pass runs with: kept while it still fits its shader, made afresh when the shader was
// swapped, none (a plain copy) while the shader cannot run.
MaterialPtr materialFor(const ShaderPtr& shader, MaterialPtr current) {
    if (!usable(shader)) return nullptr;
    if (current && current->shader() == shader->name()) return current;
    auto material = std::make_shared<Material>(*shader);
    material->name = shader->name();
    return material;
}

}  // namespace

bool UnderWaterEffect::collisionMode() const {
    return detectionMode == WaterDetectionMode::Collision_Tag ||
           detectionMode == WaterDetectionMode::Collision_Name;
}

bool UnderWaterEffect::rayCastMode() const {
    return detectionMode == WaterDetectionMode::RayCastHit_Tag ||
           detectionMode == WaterDetectionMode::RayCastHit_Name;
}

void UnderWaterEffect::awake() {
    error = false;
    if (collisionMode()) prepareCameraBody();
    if (rayCastMode()) {
        // A record with an empty layer mask falls back to the water layer, since a cast that sees
        // no layers could find nothing.
        for (WaterClass& w : waters)
            if (w.waterLayer == layers::kNone) w.waterLayer = layers::maskOf(layers::kWater);
    }
    // These two materials are made once, while the fisheye and edge ones are checked against their
    // shaders for each picture.
    materialVortex = materialFor(SrVortex, nullptr);
    materialBlur = materialFor(SrBlur, nullptr);

    cameraComponent = getComponent<Camera>();
    if (!cameraComponent) {
        // The flag goes up before the component is switched off, so onDisable returns at once if
        // it runs as a result.
        error = true;
        log::error(
            "For the code to function properly, it must be associated with an object that has the camera "
            "component.");
        setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < waters.size(); ++i)
        waters[i].automaticWaterID = static_cast<int>(i);

    // Decided once for the component's life, and only after the camera check, because the quad is
    // sized from the camera's near plane.
    enableQuadDrops = usable(SrQuad) && !disableDropsOnScreen;
    if (enableQuadDrops) createDrops(cameraComponent->nearClip);

    if (underWaterSound) {
        GameObject& loop = createObject("UnderWaterSound", &transform());
        // Inactive before the source exists, so that it starts only when the camera goes under.
        loop.setActive(false);
        auto& source = loop.addComponent<AudioSource>();
        source.clip = underWaterSound;
        source.loop = true;
        source.playOnAwake = true;
        audioSourceUnderWater = &loop;
    }

    // A source already on the camera is taken over: its volume is overwritten here and its clip at
    // a crossing that has a sound. The loop has its own source, so a splash doesn't cut it off.
    AudioSource* own = getComponent<AudioSource>();
    if (!own) own = &gameObject().addComponent<AudioSource>();
    own->playOnAwake = false;
    own->volume = audioSourceVolume;
    audioSourceCamera = own;

    const std::pair<const char*, const ShaderPtr*> shaders[] = {{"SrBlur", &SrBlur},
                                                                {"SrEdge", &SrEdge},
                                                                {"SrFisheye", &SrFisheye},
                                                                {"SrVortex", &SrVortex},
                                                                {"SrQuad", &SrQuad}};
    for (const auto& [name, shader] : shaders)
        if (!usable(*shader)) log::error(std::string("Shader '") + name + "' not supported");

    // The collision modes are left out because they depend on contact between the camera's body
    // and the water.
    if (ignoreCollisionOnWaterLayer && rayCastMode()) {
        for (int layer = 0; layer <= 29; ++layer)
            physics::ignoreLayerCollision(layers::kWater, layer);
    }
    // Kept last because EnableWater uses the quad and both sound sources made above. The game
    // hears of this start only if Game::ins is already set.
    if (_start == StartMode::inTheWater) EnableWater(true, startWaterID);
}

void UnderWaterEffect::prepareCameraBody() {
    // A speck of a body that follows the camera, so the water volumes' triggers report it.
    auto* body = getComponent<Rigidbody>();
    if (!body) body = &gameObject().addComponent<Rigidbody>();
    auto* sphere = getComponent<SphereCollider>();
    if (!sphere) sphere = &gameObject().addComponent<SphereCollider>();
    sphere->setRadius(kCameraSphereRadius);
    sphere->setTrigger(false);
    // Kinematic and free of gravity, so physics doesn't move the camera. The sphere is no trigger
    // itself, as the water volumes play that part.
    body->setKinematic(true);
    body->setUseGravity(false);
    body->setInterpolation(RigidbodyInterpolation::Extrapolate);
    body->setCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
}

void UnderWaterEffect::createDrops(float nearClip) {
    // Just past the near plane and wide enough to cover the view at that distance.
    GameObject& quad = createObject("QuadDrops", &transform());
    // The distance below works out as 1.25 times the near clip plus 0.05, so the quad stays beyond
    // the near plane. A near clip of 0.1 gives a size of 0.48 at a distance of 0.175.
    const float size = (nearClip * 20.0f + 1.0f) * 0.16f;
    quad.transform().setLocalScale({size, size, 1.0f});
    quad.transform().setLocalPosition({0.0f, 0.0f, (nearClip * 25.0f + 1.0f) * 0.05f});
    quad.transform().setLocalRotation(identityQuat());
    auto& renderer = quad.addComponent<MeshRenderer>();
    renderer.mesh = Mesh::quad();
    renderer.castShadows = false;
    renderer.setMaterial(std::make_shared<Material>(*SrQuad));
    renderer.material().setTexture(kBumpMap, waterDropsTexture);
    renderer.material().setFloat(kBumpAmt, 0.0f);
    quadDrops = &quad;
    quadDropsRenderer = &renderer;
}

void UnderWaterEffect::EnableWater(bool enable, int index) {
    if (waters.empty()) return;
    // Only a real change reaches the game, but the rest runs on every call: entering a second
    // volume while under water selects its record, replays the entry sound and resets the
    // distortion.
    if (enable != _underWater && Game::ins) {
        // Before anything changes here: the diver reads the world as it was at the crossing.
        if (enable) {
            Game::ins->OnUnderWater();
        } else {
            Game::ins->OnOutOfWater();
        }
        log::info(enable ? "Camera under water" : "Camera out of water");
    }
    _underWater = enable;
    waterIndex = clamp(index, 0, static_cast<int>(waters.size()) - 1);
    if (enableQuadDrops) {
        // Leaving only arms the drops; updateDrops draws and fades them while this flag is set.
        // Entering wipes them at once.
        cameOutOfTheWater = !enable;
        if (enable) {
            setBump(0.0f);
        } else {
            timerDrops = kDropsStart;
        }
    }
    const AudioClipPtr& splash = enable ? soundToEnter : soundToExit;
    if (splash && audioSourceCamera) {
        audioSourceCamera->stop();
        audioSourceCamera->clip = splash;
        audioSourceCamera->play();
    }
    if (underWaterSound && audioSourceUnderWater) audioSourceUnderWater->setActive(enable);
    // Each entry begins with an undistorted, centred picture, and animate lets the distortion grow
    // from there.
    if (enable) {
        strengthX = strengthY = 0.0f;
        angleVortex = 0.0f;
        centerVortex = {0.5f, 0.5f};
    }
}

// Detection goes first, so the drops and the distortion follow a crossing in the same frame.
void UnderWaterEffect::update() {
    if (error) return;
    detectWater();
    updateDrops();
    if (_underWater) animate();
}

// An empty tag or name matches nothing, so a record left blank can't claim an unrelated object.
bool UnderWaterEffect::matches(const WaterClass& water, const GameObject& object) const {
    const bool byTag = detectionMode == WaterDetectionMode::Collision_Tag ||
                       detectionMode == WaterDetectionMode::RayCastHit_Tag;
    if (byTag) return !water.waterTag.empty() && object.compareTag(water.waterTag);
    return !water.waterName.empty() && object.name() == water.waterName;
}

void UnderWaterEffect::detectWater() {
    if (waters.empty()) return;
    // Only the record at `startWaterID` counts in this mode. A camera exactly at the surface is
    // out of the water, whereas the line casts count it as in.
    if (detectionMode == WaterDetectionMode::HeightOfWaterSurface) {
        waterIndex = clamp(startWaterID, 0, static_cast<int>(waters.size()) - 1);
        const float h = waters[static_cast<std::size_t>(waterIndex)].waterHeight;
        if (transform().position().y < h && !_underWater) EnableWater(true, waterIndex);
        if (transform().position().y >= h && _underWater) EnableWater(false, waterIndex);
        return;
    }
    // In the collision modes the trigger callbacks do the detecting.
    if (!rayCastMode()) return;
    // Record by record, as far as the first one whose cast finds its own surface at or above the camera:
    // that is the water the camera is in. A record that misses, or finds its surface below the camera,
    // says the camera is out, unless a later record finds it in; one that meets other water says nothing.
    // Deciding after the loop keeps a second record that misses from pulling the camera out of the first
    // one, and back in, every frame.
    const Vec3 at = transform().position();
    int inside = -1, outside = -1;
    for (std::size_t i = 0; i < waters.size() && inside < 0; ++i) {
        const WaterClass& w = waters[i];
        // With a reach of 10, a camera at -2 casts from 8 down to -12, and a surface met at 0 puts
        // it inside. The reach must exceed the camera's depth, or the cast starts below the
        // surface.
        const Vec3 reach = axis::up * w.rayCastDistance;
        const auto hit = physics::linecast(at + reach, at - reach, w.waterLayer);
        if (hit && !matches(w, hit->gameObject())) continue;
        const int index = static_cast<int>(i);
        if (hit && at.y - hit->point.y <= 0.0f) {
            inside = index;
        } else if (outside < 0) {
            outside = index;
        }
    }
    // Acts on changes only: once under water, finding a different record inside doesn't switch
    // `waterIndex`.
    if (inside >= 0) {
        if (!_underWater) EnableWater(true, inside);
    } else if (outside >= 0 && _underWater) {
        EnableWater(false, outside);
    }
}

void UnderWaterEffect::setBump(float amount) {
    if (quadDropsRenderer) quadDropsRenderer->material().setFloat(kBumpAmt, amount);
}

void UnderWaterEffect::updateDrops() {
    if (!enableQuadDrops) return;
    if (quadDrops) quadDrops->setActive(cameraComponent && cameraComponent->enabled());
    if (!cameOutOfTheWater) return;
    // As the timer falls from 40 to 0 the bump fades with it, and the texture offset slides from
    // -0.4 to 0.
    timerDrops -= kDropsPerSecond * deltaTime();
    if (quadDropsRenderer)
        quadDropsRenderer->material().setTextureOffset(kBumpMap, {0.0f, -0.01f * timerDrops});
    setBump(timerDrops);
    // The last step usually lands below zero, so the negative amount just written is replaced by
    // 0.
    if (timerDrops < 0.0f) {
        timerDrops = 0.0f;
        cameOutOfTheWater = false;
        setBump(0.0f);
    }
}

void UnderWaterEffect::animate() {
    if (waters.empty()) return;
    // The list may have shrunk since the record was picked.
    waterIndex = clamp(waterIndex, 0, static_cast<int>(waters.size()) - 1);
    const WaterClass& w = waters[static_cast<std::size_t>(waterIndex)];
    // Visibility 7 gives 4.34, cut to 4 passes, with a spread of 0.545; visibility 15 gives 1 pass
    // and a spread of 0.025.
    interactions = static_cast<int>(7.0f - 0.38f * w.visibility);
    blurSpread = 1.0f - 0.065f * w.visibility;
    edgesOnly = w.colorIntensity;
    edgesOnlyBgColor = w.waterColor;
    disableBlur = w.disableBlur;

    // At the default speed of 0.2 the basic sine takes about 16 seconds per cycle. The factors
    // 0.75, 0.66 and 0.618 keep the motions out of step, so the wobble doesn't visibly repeat.
    const float t = 2.0f * w.distortionSpeed * time();
    // Each value moves only part of the way to its sine, about 1/120 of the gap at 60 frames a
    // second, so it trails behind and swings less than the formula's full range.
    const float k = clamp(0.5f * deltaTime(), 0.0f, 1.0f);
    angleVortex += (10.0f * std::sin(0.75f * t) * w.vortexDistortion - angleVortex) * k;
    const Vec2 centre{1.3f * std::sin(t) + 0.5f, 0.45f * std::sin(0.66f * t) + 0.5f};
    centerVortex += (centre - centerVortex) * k;
    strengthX += (0.5f * (std::sin(t) + 1.0f) * w.fisheyeDistortion - strengthX) * k;
    strengthY += (0.5f * (std::sin(0.618f * t) + 1.0f) * w.fisheyeDistortion - strengthY) * k;
}

void UnderWaterEffect::onRenderImage(RenderTexture& source, RenderTexture& destination) {
    // The destination has to be written even when there is no effect to apply, hence the plain
    // copy.
    if (!_underWater || error) {
        graphics::blit(source, destination);
        return;
    }
    // Fisheye, straight down to half size. The aspect is the whole-number ratio, so a landscape 16:9
    // screen gets no extra widening.
    RenderTexture* fisheye = RenderTexture::getTemporary(source.width() / 2, source.height() / 2);
    fisheyeMaterial = materialFor(SrFisheye, fisheyeMaterial);
    if (fisheyeMaterial) {
        const float aspect = static_cast<float>(source.width() / source.height());
        const float x = strengthX * aspect * kFisheyeScale, y = strengthY * kFisheyeScale;
        fisheyeMaterial->setVector(kIntensity, {x, y, x, y});
    }
    graphics::blit(source, *fisheye, fisheyeMaterial.get());

    // The wash towards the water colour.
    RenderTexture* washed = RenderTexture::getTemporary(fisheye->width(), fisheye->height());
    edgeDetectMaterial = materialFor(SrEdge, edgeDetectMaterial);
    if (edgeDetectMaterial) {
        edgeDetectMaterial->setFloat(kBgFade, edgesOnly);
        edgeDetectMaterial->setFloat(kSampleDistance, 0.0f);
        edgeDetectMaterial->setColor(kBgColor, edgesOnlyBgColor);
        edgeDetectMaterial->setFloat(kThreshold, 0.0f);
    }
    graphics::blit(*fisheye, *washed, edgeDetectMaterial.get(), kBackgroundFadePass);
    // Each temporary is released once its last reader is done; every way out of this method must
    // keep to that, as the early return without blur does.
    RenderTexture::releaseTemporary(fisheye);

    RenderTexture* turned = RenderTexture::getTemporary(washed->width(), washed->height());
    // A negative texel height marks a source picture that is upside down.
    vortex(*washed, *turned, source.texelSize().y < 0.0f);
    RenderTexture::releaseTemporary(washed);

    if (disableBlur) {
        graphics::blit(*turned, destination);
        RenderTexture::releaseTemporary(turned);
        return;
    }
    RenderTexture* blurred = RenderTexture::getTemporary(turned->width(), turned->height(), 0);
    graphics::blitFourTap(*turned, *blurred, materialBlur.get(),
                          {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)});
    for (int i = 0; i < interactions; ++i) {
        RenderTexture* next = RenderTexture::getTemporary(turned->width(), turned->height());
        // The taps move outwards with each pass: at a spread of 0.545 the offsets are 0.5, 1.045,
        // 1.59 and 2.135.
        const float o = blurSpread * static_cast<float>(i) + 0.5f;
        graphics::blitFourTap(*blurred, *next, materialBlur.get(),
                              {Vec2(-o, -o), Vec2(-o, o), Vec2(o, o), Vec2(o, -o)});
        // `next` takes over as the held target, so one blurred picture is left to release after
        // the loop, even when it runs no passes.
        RenderTexture::releaseTemporary(blurred);
        blurred = next;
    }
    graphics::blit(*blurred, destination);
    RenderTexture::releaseTemporary(blurred);
    // Released last because the loop takes its target size from `turned`.
    RenderTexture::releaseTemporary(turned);
}

void UnderWaterEffect::vortex(const RenderTexture& source, RenderTexture& destination, bool upsideDown) {
    if (materialVortex) {
        Vec2 centre = centerVortex;
        float degrees = angleVortex;
        if (upsideDown) {
            // Copies keep the picture's orientation, so an upside-down camera picture turns the other way
            // about a mirrored centre all through the chain.
            centre.y = 1.0f - centre.y;
            degrees = -degrees;
        }
        // The matrix is built from degrees but the shader's angle is in radians: 4.5 degrees
        // becomes about 0.079.
        const float radians = degrees * 0.017453292f;
        materialVortex->setMatrix(kRotationMatrix, glm::mat4_cast(angleAxis(degrees, axis::forward)));
        materialVortex->setVector(kCenterRadius, {centre.x, centre.y, 1.0f, 1.0f});
        materialVortex->setFloat(kAngle, radians);
    }
    graphics::blit(source, destination, materialVortex.get());
}

// Stops the loop and clears the drops but keeps `_underWater`, so switching the effect off isn't
// reported to the game as a crossing.
void UnderWaterEffect::onDisable() {
    if (error) return;
    if (audioSourceUnderWater) audioSourceUnderWater->setActive(false);
    if (enableQuadDrops) {
        timerDrops = 0.0f;
        cameOutOfTheWater = false;
        setBump(0.0f);
    }
}

// The first matching record wins, so of two that share a tag or name the later one is never
// picked; -1 means no match.
int UnderWaterEffect::matchingWater(const GameObject& water) const {
    for (std::size_t i = 0; i < waters.size(); ++i)
        if (matches(waters[i], water)) return static_cast<int>(i);
    return -1;
}

void UnderWaterEffect::onTriggerEnter(Collider& other) {
    // Contacts are ignored while the component is off, and in the other modes, where update
    // decides.
    if (!isActiveAndEnabled() || error || !collisionMode()) return;
    if (const int i = matchingWater(other.gameObject()); i >= 0) EnableWater(true, i);
}

void UnderWaterEffect::onTriggerExit(Collider& other) {
    if (!isActiveAndEnabled() || error || !collisionMode()) return;
    // Whichever body of water it was, leaving reports the first record.
    if (matchingWater(other.gameObject()) >= 0) EnableWater(false, 0);
}
