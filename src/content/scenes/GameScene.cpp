/*
 * Assembles the dive scene from the loaded content and wires its parts together. The managers come
 * first, then the canvas, then the diver, whose gear is built with that canvas; the joystick, the
 * tutorial's hand and the buttons are looked up in the canvas by path, so they are bound last.
 * Button presses reach the game through the static ins pointers, read at the moment of the press.
 * The managers keep pointers into the content, which therefore has to outlive the scene.
 */
#include "ads/AdMobAds.h"
#include "camera/CameraEffectScript.h"
#include "camera/HelicopterCamera.h"
#include "camera/MaskBubbles.h"
#include "camera/ParticleManager.h"
#include "content/assets/Sounds.h"
#include "content/assets/Textures.h"
#include "content/models/DiverGear.h"
#include "content/scenes/Effects.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UnderWater.h"
#include "content/ui/DiveCanvas.h"
#include "content/ui/UiKit.h"
#include "divelog/DiveRecorder.h"
#include "divelog/PhotoCamera.h"
#include "flow/DiveSoundscape.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "flow/Tutorial.h"
#include "missions/MissionJudge.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/Slider.h"

namespace content {

using namespace engine;

namespace {

// Builds the diver with the camera, the sounds and the gear hanging under it, so that they move as
// one. The canvas must exist already, since the gear is built with it.
void player(Scene& scene, const Content& content, GameObject& canvas) {
    // The start height comes from the first level, whichever site is dived later; 0.15 stands in
    // when there are no levels. With 0.15 the diver starts at 0.35 and the eye, 0.1 higher, at
    // 0.45, above the water.
    const float surface = content.data.levels.empty() ? 0.15f : content.data.levels.front().waterSurfaceLevel;
    GameObject& diver = scene.createObject("Player");
    diver.setTag("Player");
    diver.transform().setPosition({0.0f, surface + 0.2f, 0.0f});

    GameObject& eye = scene.createObject("Camera");
    eye.transform().setParent(&diver.transform(), false);
    eye.transform().setLocalPosition({0.0f, 0.1f, 0.0f});
    eye.setTag(Camera::kMainCameraTag);
    auto& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 65.0f;
    // Whatever comes nearer to the eye than this is cut from the picture, which limits how close
    // anything this camera draws may sit.
    camera.nearClip = 0.03f;
    camera.farClip = 400.0f;
    camera.backgroundColor = {0.55f, 0.75f, 0.92f, 1.0f};
    eye.addComponent<AudioSource>();  // the camera's own sounds: entering and leaving the water
    underwater::equipCamera(eye);
    // The rain object is made here as a child of the eye, and the effect script is given a pointer
    // to it.
    eye.addComponent<CameraEffectScript>().rainParticle = &effects::rain(eye);
    eye.addComponent<MaskBubbles>();
    eye.addComponent<HelicopterCamera>();  // the diver switches it on when a fish is struck

    GameObject& ambience = scene.createObject("SurfaceAmbiance");
    ambience.transform().setParent(&diver.transform(), false);
    auto& waves = ambience.addComponent<AudioSource>();
    waves.clip = sounds::library().surfaceWaves;
    waves.loop = true;
    waves.volume = 0.6f;
    // A second source on the same object, so a heartbeat or a fin stroke need not interrupt the
    // looping waves. The soundscape is told below which of the two is the waves.
    ambience.addComponent<AudioSource>();  // the heart and the fins
    auto& soundscape = ambience.addComponent<DiveSoundscape>();
    soundscape.heartbeat = sounds::library().heartbeat;
    soundscape.finStroke = sounds::library().finStroke;
    soundscape.waves = &waves;
    soundscape.eye = &eye;

    buildDiverGear(diver, canvas, content.data.equipment, content.spearShaft);
}

// Sets up the objects that run the dive and returns the Game, whose joystick can only be filled in
// once the canvas has been built.
Game& managers(Scene& scene, const Content& content) {
    // Created first: every other component of the scene reads the state it sets up.
    GameObject& gm = scene.createObject("GameManager");
    auto& manager = gm.addComponent<GameManager>();
    manager.androidStoreUrl = content.data.stores.android;
    manager.appleStoreUrl = content.data.stores.apple;
    auto& ads = scene.createObject("AdMobAds").addComponent<AdMobAds>();
    ads.bannerUnitId = content.data.adUnits.banner;
    ads.interstitialUnitId = content.data.adUnits.interstitial;
    ads.rewardedUnitId = content.data.adUnits.rewarded;

    GameObject& game = scene.createObject("Game");
    auto& controller = game.addComponent<Game>();
    // Stores addresses, not copies: the level templates must stay where they are for as long as
    // the game may build from them.
    for (const Prefab& level : content.levelTemplates)
        controller.levels.push_back(&level);
    controller.tips = content.data.tips;

    sounds::soundManager(scene);

    auto& recorder = scene.createObject("DiveRecorder").addComponent<DiveRecorder>();
    // Names go in by the order of the levels in the data, so a site's index there is also its
    // index here.
    for (const LevelEntry& level : content.data.levels)
        recorder.siteNames.push_back(level.name);
    scene.createObject("MissionJudge").addComponent<missions::MissionJudge>().sites = content.data.missions;
    scene.createObject("PhotoCamera").addComponent<PhotoCamera>().shutterSound = sounds::library().shutter;

    auto& particles = scene.createObject("ParticleManager").addComponent<ParticleManager>();
    // These too are addresses of prefabs held by the content, not copies.
    particles.bloodParticle = &content.blood;
    particles.bubbleParticle = &content.bubbles;
    particles.dustparticle = &content.dust;
    return controller;
}

void tutorial(Scene& scene, GameObject& canvas) {
    // The hand pointing at the dive button goes once the player dives on an early level.
    auto& t = scene.createObject("Tutorial").addComponent<Tutorial>();
    t.handTemplates.push_back(engine::ui::child(&canvas, divePaths::kTutorialHand));
}

void bindControls(GameObject& canvas) {
    using namespace divePaths;
    // Binds an action to the button at a path. Where the canvas has no button there, nothing is
    // bound and nothing is reported, so a mistyped path shows up only as a button that does
    // nothing.
    auto on = [&canvas](const char* path, auto action) {
        if (auto* b = engine::ui::component<engine::ui::Button>(&canvas, path))
            b->onClick.addListener(action);
    };
    // The handlers below capture nothing and test ins on each press, so they hold no pointer that
    // could outlive its manager, and a press without one is ignored.
    on(kPauseButton, [] {
        if (GameManager::ins) GameManager::ins->showPauseMenu();
    });
    on(kPauseResumeButton, [] {
        if (GameManager::ins) GameManager::ins->closePauseMenu();
    });
    on(kPauseSettingsButton, [] {
        if (GameManager::ins) GameManager::ins->showSettingsWindow();
    });
    on(kPauseShopButton, [] {
        if (GameManager::ins) GameManager::ins->showShopWindow();
    });
    on(kPauseMainMenuButton, [] {
        if (GameManager::ins) GameManager::ins->loadMainMenu();
    });
    on(kRewardedButton, [] {
        // Plays the rewarded advertisement; watching it to the end triples the dive's coins.
        if (GameManager::ins) GameManager::ins->OnRewardedButtonClicked();
    });
    // The slider's new value is dropped here: OnSensivitySliderChanged takes no argument and has
    // to get it for itself.
    if (auto* slider = engine::ui::component<engine::ui::Slider>(&canvas, kSensitivitySlider))
        slider->onValueChanged.addListener([](float) {
            if (GameManager::ins) GameManager::ins->OnSensivitySliderChanged();
        });
    on(kShopCloseButton, [] {
        if (GameManager::ins) GameManager::ins->closeShopWindow();
    });
    // The dive starts before the tutorial moves on. The two are tested separately, so a scene
    // without a tutorial still dives.
    on(kDiveButton, [] {
        if (Game::ins) Game::ins->OnStartDive();
        if (Tutorial::ins) Tutorial::ins->nextStep();
    });
    on(kUpButton, [] {
        if (Game::ins) Game::ins->OnStartSwimUp();
    });
    on(kFireButton, [] {
        if (Game::ins) Game::ins->fireSpeargun();
    });
    on(kCameraButton, [] {
        if (PhotoCamera::ins) PhotoCamera::ins->takePicture();
    });
}

}  // namespace

// The order matters: managers before the components that read their state, the canvas before the
// gear and the lookups that need it.
void buildGameScene(Scene& scene, const Content& content) {
    Game& game = managers(scene, content);
    GameObject& canvas = buildDiveCanvas(scene);
    player(scene, content, canvas);
    scene.createObject("Fishes");

    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({55.0f, -30.0f, 0.0f});
    auto& light = sun.addComponent<Light>();
    light.color = {1.0f, 0.96f, 0.88f, 1.0f};

    // Filled in late because the Game is made before the canvas; the lookup is by path, so moving
    // the joystick in the canvas means changing the path too.
    game.joystick = engine::ui::component<engine::ui::FloatingJoystick>(&canvas, divePaths::kJoystickArea);
    tutorial(scene, canvas);
    bindControls(canvas);
}

}  // namespace content
