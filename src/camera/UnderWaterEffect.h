#pragma once
// The diver's camera under water. Every frame it decides whether the camera is below the surface, tells
// the game each time that changes (Game::OnUnderWater / Game::OnOutOfWater: the only place the crossing
// is detected), and while under water turns the picture into the underwater view: a fisheye wobble, a
// wash towards the water colour, a slowly turning vortex and a blur that follows the visibility. Leaving
// the water runs drops down the lens.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace engine {
class AudioSource;
class Camera;
class Collider;
class MeshRenderer;
}  // namespace engine

// One body of water, as the effect knows it.
struct WaterClass {
    std::string waterName = "Water";   // the name-based modes look for an object of this name
    std::string waterTag = "Respawn";  // the tag-based modes look for this tag
    float waterHeight = 0.0f;          // the height mode's surface
    engine::LayerMask waterLayer = engine::layers::maskOf(engine::layers::kWater);  // line casts see these
    float rayCastDistance = 10.0f;  // line casts reach this far above and below the camera
    int automaticWaterID = 0;       // its index in `waters`, set at creation
    engine::Color waterColor{15.0f / 255.0f, 150.0f / 255.0f, 125.0f / 255.0f, 0.0f};
    float vortexDistortion = 0.45f;  // 0.01 to 0.7
    float fisheyeDistortion = 0.3f;  // 0.01 to 0.7
    float distortionSpeed = 0.2f;    // 0.01 to 0.3
    float colorIntensity = 0.3f;     // how far the picture fades to waterColor, 0.1 to 0.9
    float visibility = 7.0f;         // 0.1 to 15; clearer water, fewer and finer blur passes
    bool disableBlur = false;
};

class UnderWaterEffect : public engine::ImageEffect {
public:
    enum class StartMode { inTheWater = 0, outOfTheWater = 1 };
    enum class WaterDetectionMode {
        Collision_Tag = 0,         // the camera's small body enters a trigger volume with the water's tag
        Collision_Name = 1,        // the same, by the volume's object name
        RayCastHit_Tag = 2,        // a vertical line cast through the camera finds the tagged water
        RayCastHit_Name = 3,       // the same, by name
        HeightOfWaterSurface = 4,  // the camera's height against waters[startWaterID].waterHeight
    };

    // The uniforms the underwater shaders read.
    static constexpr const char* kIntensity = "intensity";
    static constexpr const char* kBgFade = "_BgFade";
    static constexpr const char* kSampleDistance = "_SampleDistance";
    static constexpr const char* kBgColor = "_BgColor";
    static constexpr const char* kThreshold = "_Threshold";
    static constexpr const char* kRotationMatrix = "_RotationMatrix";
    static constexpr const char* kCenterRadius = "_CenterRadius";
    static constexpr const char* kAngle = "_Angle";
    static constexpr const char* kBumpMap = "_BumpMap";
    static constexpr const char* kBumpAmt = "_BumpAmt";
    // The colour wash is this pass of the edge shader.
    static constexpr int kBackgroundFadePass = 4;

    StartMode _start = StartMode::outOfTheWater;
    int startWaterID = 0;
    bool ignoreCollisionOnWaterLayer = true;  // line-cast modes: nothing bumps into the water volumes
    WaterDetectionMode detectionMode = WaterDetectionMode::Collision_Tag;
    std::vector<WaterClass> waters;
    bool disableDropsOnScreen = false;
    engine::TexturePtr waterDropsTexture;  // the bump map of the drops on the lens
    float audioSourceVolume = 1.0f;
    engine::AudioClipPtr soundToEnter;
    engine::AudioClipPtr soundToExit;
    engine::AudioClipPtr underWaterSound;  // looped while under water
    engine::ShaderPtr SrBlur;
    engine::ShaderPtr SrEdge;
    engine::ShaderPtr SrFisheye;
    engine::ShaderPtr SrVortex;
    engine::ShaderPtr SrQuad;

    // The one way the state changes: tells the game when it does, then sets the record in use (clamped)
    // and starts the sounds and the drops. Nothing happens without waters.
    void EnableWater(bool enable, int index);

    bool isUnderWater() const { return _underWater; }
    int getWaterIndex() const { return waterIndex; }
    int getInteractions() const { return interactions; }
    float getBlurSpread() const { return blurSpread; }
    float getStrengthX() const { return strengthX; }
    float getStrengthY() const { return strengthY; }
    float getAngleVortex() const { return angleVortex; }
    engine::Vec2 getCenterVortex() const { return centerVortex; }
    float getTimerDrops() const { return timerDrops; }
    bool isCameOutOfTheWater() const { return cameOutOfTheWater; }
    bool areDropsEnabled() const { return enableQuadDrops; }
    engine::GameObject* getQuadDrops() const { return quadDrops.get(); }
    bool hasError() const { return error; }

    void onRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

protected:
    void awake() override;
    void update() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    bool collisionMode() const;
    bool rayCastMode() const;
    void prepareCameraBody();
    void createDrops(float nearClip);
    void detectWater();
    void updateDrops();
    void animate();
    bool matches(const WaterClass& water, const engine::GameObject& object) const;
    int matchingWater(const engine::GameObject& water) const;
    void setBump(float amount);
    void vortex(const engine::RenderTexture& source, engine::RenderTexture& destination, bool upsideDown);

    bool _underWater = false;
    bool cameOutOfTheWater = false;
    bool enableQuadDrops = false;
    float timerDrops = 0.0f;
    engine::Ref<engine::GameObject> quadDrops;
    engine::Ref<engine::MeshRenderer> quadDropsRenderer;
    int waterIndex = 0;
    int interactions = 3;
    float strengthX = 0.0f;
    float strengthY = 0.0f;
    float blurSpread = 0.6f;
    float angleVortex = 0.0f;
    float edgesOnly = 0.0f;
    bool disableBlur = false;
    engine::Color edgesOnlyBgColor = engine::Color::white();
    engine::Vec2 centerVortex{0.5f, 0.5f};
    engine::MaterialPtr materialBlur;
    engine::MaterialPtr edgeDetectMaterial;
    engine::MaterialPtr fisheyeMaterial;
    engine::MaterialPtr materialVortex;
    engine::Ref<engine::AudioSource> audioSourceCamera;
    engine::Ref<engine::GameObject> audioSourceUnderWater;
    engine::Ref<engine::Camera> cameraComponent;
    bool error = false;
};
