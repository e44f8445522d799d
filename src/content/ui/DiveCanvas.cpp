#include "content/ui/DiveCanvas.h"

#include <string_view>

#include "content/assets/Textures.h"
#include "content/ui/DiveChartLayout.h"
#include "content/ui/UiKit.h"
#include "flow/Captions.h"
#include "flow/GraphicsSetting.h"
#include "flow/HandMove.h"
#include "flow/Saved.h"
#include "flow/TextAnimation.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"

namespace content {

using namespace engine;
using namespace engine::ui;
using namespace content::ui;
using namespace content::divePaths;

namespace {

constexpr Vec2 kTopLeft{0.0f, 1.0f}, kTop{0.5f, 1.0f}, kTopRight{1.0f, 1.0f};
constexpr Vec2 kCenter{0.5f, 0.5f}, kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f};
constexpr Color kCameraColour{0.78f, 0.74f, 0.95f, 1.0f};

// A bar of the heads-up display: a dark rounded track and a rounded "Fill" that fills from the left.
static_assert(std::string_view(leaf(kOxygenFill)) == "Fill" && std::string_view(leaf(kXpFill)) == "Fill");
Image& bar(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Color fillColor) {
    Image& track = image(parent, name, kTopLeft, pos, size, {0, 0, 0, 0.45f}, size.y * 0.5f);
    track.getComponent<RectTransform>()->pivot = {0.0f, 1.0f};
    track.raycastTarget = false;
    Image& fill = image(track.gameObject(), "Fill", kCenter, {0, 0}, size, fillColor, size.y * 0.5f);
    fill.getComponent<RectTransform>()->stretch(4, 4, 4, 4);
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    return track;
}

// The gold coin beside a count of coins, at the left middle of its row.
void coinIcon(GameObject& row, Vec2 pos, float size) {
    Image& icon = image(row, "Icon", {0.0f, 0.5f}, pos, {size, size}, palette::accent, size * 0.5f);
    icon.sprite = textures::sprite(textures::library().coin);
    icon.raycastTarget = false;
}

// The mask's rim round the edge of the view, under everything else on the canvas: four bands of its
// picture round the clear middle, which is left undrawn.
void maskRim(GameObject& canvas) {
    GameObject& rim = stretched(canvas, leaf(kMaskRim));
    rim.getComponent<RectTransform>()->bleed = true;
    const Vec4 clear = textures::kMaskRimClear;
    struct Band {
        const char* name;
        Vec4 uv;
    };
    const Band bands[] = {{"Bottom", {0.0f, 0.0f, 1.0f, clear.y}},
                          {"Top", {0.0f, clear.w, 1.0f, 1.0f}},
                          {"Left", {0.0f, clear.y, clear.x, clear.w}},
                          {"Right", {clear.z, clear.y, 1.0f, clear.w}}};
    for (const Band& band : bands) {
        GameObject& part = stretched(rim, band.name);
        auto* rect = part.getComponent<RectTransform>();
        rect->anchorMin = {band.uv.x, band.uv.y};
        rect->anchorMax = {band.uv.z, band.uv.w};
        rect->bleed = true;
        auto& frame = part.addComponent<Image>();
        frame.sprite = textures::sprite(textures::library().maskRim);
        frame.sprite.uv = band.uv;
        frame.raycastTarget = false;
    }
}

void topPanel(GameObject& canvas) {
    GameObject& top = element(canvas, leaf(kTopPanel), kTop, {0, 0}, {0, 130});
    auto* rect = top.getComponent<RectTransform>();
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, 130.0f};
    rect->bleed = true;
    auto& shade = top.addComponent<Image>();
    // Dark enough under the white labels to read them over the brightest sky in sunlight.
    shade.color = kTopPanelShade;
    shade.raycastTarget = false;

    GameObject& coins = element(top, leaf(kCoins), kTopLeft, {40, -25}, {330, 80});
    coins.getComponent<RectTransform>()->pivot = {0.0f, 1.0f};
    coinIcon(coins, {40, 0}, 64);
    label(coins, leaf(kCoinsText), "0", {0.0f, 0.5f}, {185, 0}, {230, 80}, 48, TextAnchor::MiddleLeft).bold =
        true;

    // Each bar's label stands to its left, clear of the track.
    Image& oxygen = bar(top, leaf(kOxygenBar), {520, -40}, {420, 50}, palette::oxygen);
    Text& o2 = label(oxygen.gameObject(), "Label", "O2", {0.0f, 0.5f}, {-16, 0}, {70, 50}, 40,
                     TextAnchor::MiddleRight);
    o2.bold = true;
    o2.getComponent<RectTransform>()->pivot = {1.0f, 0.5f};

    GameObject& time = element(top, leaf(kTimeBar), kTopLeft, {1010, -30}, {200, 70});
    time.getComponent<RectTransform>()->pivot = {0.0f, 1.0f};
    richLabel(time, leaf(kBottomTimeText), "0:00", kCenter, {0, 0}, {200, 70}, 48).bold = true;
    time.setActive(false);

    GameObject& depth = element(top, leaf(kDepthBar), kTopRight, {-40, -30}, {660, 90});
    depth.getComponent<RectTransform>()->pivot = {1.0f, 1.0f};
    // The depth in large bold type: the number a diver looks for first.
    richLabel(depth, leaf(kDepthText), "0.0 m / 0.0 ft", kCenter, {0, 0}, {660, 90}, 58,
              TextAnchor::MiddleRight)
        .bold = true;

    Image& xp = bar(top, leaf(kXpBar), {520, -100}, {300, 18}, palette::xp);
    label(xp.gameObject(), leaf(kXpAmountText), "", {1.0f, 0.5f}, {16, 0}, {220, 48}, 36,
          TextAnchor::MiddleLeft)
        .getComponent<RectTransform>()
        ->pivot = {0.0f, 0.5f};
    xp.gameObject().setActive(false);
}

void diveControls(GameObject& canvas) {
    // The joystick's area is the left two thirds of the screen below the top panel; it comes first so
    // that every control drawn after it takes its touches instead.
    GameObject& area = element(canvas, leaf(kJoystickArea), kBottomLeft, {0, 0}, {1280, 950});
    area.getComponent<RectTransform>()->pivot = {0.0f, 0.0f};
    area.addComponent<Image>().color = Color::clear();
    auto& stick = area.addComponent<FloatingJoystick>();
    Image& base = image(area, "Background", kCenter, {0, 0}, {260, 260}, {1, 1, 1, 0.18f}, 130);
    base.raycastTarget = false;
    base.sprite = textures::sprite(textures::library().joystickBase);
    Image& knob = image(base.gameObject(), "Handle", kCenter, {0, 0}, {120, 120}, {1, 1, 1, 0.55f}, 60);
    knob.raycastTarget = false;
    knob.sprite = textures::sprite(textures::library().joystickKnob);
    stick.background = base.getComponent<RectTransform>();
    stick.handle = knob.getComponent<RectTransform>();
    stick.radius = 130.0f;

    Image& cross = image(canvas, leaf(kCrosshair), kCenter, {0, 0}, {56, 56}, {1, 1, 1, 0.8f}, 28);
    cross.raycastTarget = false;
    cross.sprite = textures::sprite(textures::library().crosshair);
    image(cross.gameObject(), "Dot", kCenter, {0, 0}, {10, 10}, palette::danger, 5).raycastTarget = false;
    cross.gameObject().setActive(false);

    label(canvas, leaf(kLevelText), "L: 1", kTopLeft, {60, -160}, {240, 60}, 36, TextAnchor::MiddleLeft)
        .getComponent<RectTransform>()
        ->pivot = {0.0f, 1.0f};
    label(canvas, leaf(kStartText), "Drag on the left to look around", kCenter, {0, -160}, {1200, 80}, 44);
    auto& feedback = richLabel(canvas, leaf(kFeedbackText), "", kCenter, {0, 200}, {1000, 200}, 54);
    feedback.bold = true;
    feedback.gameObject().addComponent<TextAnimation>().length = 5.0f;
    feedback.gameObject().setActive(false);

    button(canvas, leaf(kDiveButton), "DIVE", kBottomRight, {-190, 190}, {280, 280}, palette::button, 64);
    button(canvas, leaf(kUpButton), "UP", kBottomRight, {-190, 190}, {260, 260}, palette::xp, 64)
        .gameObject()
        .setActive(false);
    button(canvas, leaf(kFireButton), "FIRE", kBottomRight, {-190, 480}, {240, 240}, palette::danger, 56)
        .gameObject()
        .setActive(false);
    // Left of FIRE and above UP, right of the joystick's area and under the messages: a thumb's size.
    // Pale lilac with dark words: a colour of its own, nothing of the sea's, so it reads apart from FIRE.
    Button& camera = button(canvas, leaf(kCameraButton), "PHOTO", kBottomRight, {-458, 480}, {176, 144},
                            kCameraColour, 36);
    if (Transform* caption = camera.transform().find("Label"))
        caption->gameObject().getComponent<Text>()->color = {0.06f, 0.05f, 0.16f, 1.0f};
    camera.gameObject().setActive(false);
    // Under the top panel at the right, a thumb's size each and a finger's breadth apart.
    button(canvas, leaf(kPauseButton), "II", kTopRight, {-40, -160}, {150, 150}, palette::panel, 56);
    button(canvas, leaf(kRestartButton), "RESTART", kTopRight, {-230, -160}, {300, 150}, palette::panel, 44);

    // The sound cues' captions, on plates at the left edge under the top panel, the newest lowest.
    GameObject& captions = element(canvas, leaf(kCaptions), {0.0f, 0.5f}, {40, 100}, {560, 4 * 66});
    captions.getComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    auto& cues = captions.addComponent<Captions>();
    for (int i = 0; i < kCaptionLines; ++i) {
        Image& plate = image(captions, "Line" + std::to_string(i), {0.0f, 0.0f},
                             {0, 66.0f * static_cast<float>(i)}, {560, 60}, {0, 0, 0, 0.6f}, 14);
        plate.raycastTarget = false;
        label(plate.gameObject(), "Text", "", {0.0f, 0.5f}, {20, 0}, {520, 60}, 36, TextAnchor::MiddleLeft)
            .bold = true;
        plate.gameObject().setActive(false);
        cues.lines.emplace_back(&plate.gameObject());
    }

    // The camera's flash, over the view and the controls; it takes no touch.
    GameObject& flash = stretched(canvas, leaf(kCameraFlash));
    flash.getComponent<RectTransform>()->bleed = true;
    auto& white = flash.addComponent<Image>();
    white.color = {1.0f, 1.0f, 1.0f, 0.0f};
    white.raycastTarget = false;
    flash.setActive(false);

    // The tutorial's hand beside the dive button, beneath every window, sliding some 40 px and back.
    Image& hand = image(canvas, leaf(kTutorialHand), kBottomRight, {-400, 190}, {100, 100}, {1, 1, 1, 0.9f});
    hand.raycastTarget = false;
    hand.sprite = textures::sprite(textures::library().pointer);
    auto& slide = hand.gameObject().addComponent<HandMove>();
    slide.speed = 20.0f;
    slide.distance = 40.0f;
}

void pauseMenu(GameObject& canvas) {
    GameObject& menu = window(canvas, leaf(kPauseMenu), {800, 960});
    label(menu, "TitleText", "PAUSED", kCenter, {0, 385}, {700, 100}, 72).bold = true;
    button(menu, leaf(kPauseResumeButton), "RESUME", kCenter, {0, 230}, {560, 150}, palette::button, 48);
    button(menu, leaf(kPauseSettingsButton), "SETTINGS", kCenter, {0, 60}, {560, 150}, palette::button, 48);
    button(menu, leaf(kPauseShopButton), "SHOP", kCenter, {0, -110}, {560, 150}, palette::button, 48);
    button(menu, leaf(kPauseMainMenuButton), "MAIN MENU", kCenter, {0, -280}, {560, 150}, palette::panel, 48);
}

void settingsWindow(GameObject& canvas) {
    // Two columns of rows a thumb's height each: the sensitivity on the left (with the room below it for
    // one more row), the switches on the right, the way out along the bottom.
    GameObject& settings = window(canvas, leaf(kSettingsWindow), {1680, 960});
    label(settings, "TitleText", "SETTINGS", kCenter, {0, 385}, {900, 100}, 64).bold = true;
    Slider& sensitivity = slider(settings, leaf(kSensitivitySlider), kCenter, {-400, 150}, {700, 150},
                                 saved::controlSensitivity.min, saved::controlSensitivity.max);
    sensitivity.setValueWithoutNotify(1.0f);
    richLabel(sensitivity.gameObject(), leaf(kSensitivityText), "Control sensitivity: 1.0", {0.5f, 1.0f},
              {0, 100}, {700, 60}, 40);
    toggle(settings, leaf(kVibrationToggle), "Vibration", kCenter, {400, 240});
    toggle(settings, leaf(kSoundsToggle), "Sounds", kCenter, {400, 80});
    toggle(settings, leaf(kCaptionsToggle), "Captions", kCenter, {400, -80}).setIsOnWithoutNotify(false);
    button(settings, leaf(kGraphicsButton), graphicsSetting::caption(graphicsSetting::kAuto), kCenter,
           {-400, -40}, {700, 150}, palette::panel, 48);
    button(settings, leaf(kSettingsSaveButton), "SAVE", kCenter, {-220, -290}, {400, 150}, palette::button,
           48);
    button(settings, leaf(kSettingsCancelButton), "CANCEL", kCenter, {220, -290}, {400, 150}, palette::panel,
           48);
}

void shopWindow(GameObject& canvas) {
    GameObject& shop = window(canvas, leaf(kShopWindow), {1500, 900});
    label(shop, "TitleText", "SHOP", kCenter, {0, 360}, {1000, 100}, 64).bold = true;
    GameObject& coins = element(shop, leaf(kShopCoins), kCenter, {560, 360}, {300, 80});
    coinIcon(coins, {30, 0}, 56);
    label(coins, leaf(kShopCoinsText), "0", {0.0f, 0.5f}, {170, 0}, {200, 80}, 44, TextAnchor::MiddleLeft);
    label(shop, "Message", "Gear is bought between dives, from the main menu.", kCenter, {0, 0}, {1300, 200},
          40);
    button(shop, leaf(kShopCloseButton), "CLOSE", kCenter, {0, -290}, {400, 150}, palette::panel, 48);
}

void dialogs(GameObject& canvas) {
    GameObject& confirm = window(canvas, leaf(kConfirmationDialog), {1100, 600}, leaf(kConfirmationPanel));
    GameObject& confirmPanel = confirm.transform().find(leaf(kConfirmationPanel))->gameObject();
    label(confirmPanel, leaf(kConfirmationText), "", kCenter, {0, 100}, {1000, 280}, 44);
    button(confirmPanel, leaf(kConfirmationYesButton), "YES", kCenter, {-220, -180}, {360, 150},
           palette::button, 48);
    button(confirmPanel, leaf(kConfirmationNoButton), "NO", kCenter, {220, -180}, {360, 150}, palette::panel,
           48);

    GameObject& message = window(canvas, leaf(kMessageDialog), {1100, 600}, leaf(kMessagePanel));
    GameObject& messagePanel = message.transform().find(leaf(kMessagePanel))->gameObject();
    label(messagePanel, leaf(kMessageText), "", kCenter, {0, 100}, {1000, 280}, 44);
    button(messagePanel, leaf(kMessageCloseButton), "OK", kCenter, {0, -180}, {360, 150}, palette::button,
           48);
}

void levelEndWindow(GameObject& canvas) {
    // Nearly the whole screen: the dive's profile and the way on at the left, the catch and the pay at
    // the right. The bottom right stays clear of controls, for the banner that comes after a dive (320×50
    // CSS px: up to half the width of the smallest phone, 150 units high there).
    GameObject& end = window(canvas, leaf(kLevelEndWindow), {1840, 1040});
    label(end, leaf(kLevelEndTitleText), "DIVE COMPLETED", kCenter, {0, 455}, {1300, 90}, 68).bold = true;
    label(end, leaf(kLevelEndSubText), "", kCenter, {0, 382}, {1500, 52}, 36);

    buildDiveChart(end, leaf(kProfileChart), kCenter, {-450, 150}, {860, 410});
    // Two lines where the figures need them.
    label(end, leaf(kDiveFiguresText), "", kCenter, {-450, -104}, {860, 96}, 36).color = {0.8f, 0.9f, 0.97f,
                                                                                          1};

    GameObject& coins = element(end, leaf(kLevelEndCoins), kCenter, {460, 310}, {840, 56});
    label(coins, leaf(kLevelEndCoinsText), "", kCenter, {0, 0}, {840, 56}, 40);
    GameObject& fish = element(end, leaf(kFishInfo), kCenter, {460, 150}, {840, 250});
    image(fish, leaf(kFishImage), kCenter, {0, 45}, {300, 150}, {1, 1, 1, 1}, 20).raycastTarget = false;
    richLabel(fish, leaf(kFishNameText), "", kCenter, {0, -58}, {840, 50}, 40);
    richLabel(fish, leaf(kFishWeightText), "", kCenter, {0, -104}, {840, 44}, 36);

    GameObject& earned = element(end, leaf(kEarnedCoins), kCenter, {460, -20}, {840, 64});
    coinIcon(earned, {180, 0}, 52);
    label(earned, leaf(kEarnedCoinsText), "0", {0.0f, 0.5f}, {260, 0}, {560, 64}, 44, TextAnchor::MiddleLeft);
    GameObject& xp = element(end, leaf(kLevelEndXp), kCenter, {460, -92}, {840, 64});
    label(xp, "Label", "XP", {0.0f, 0.5f}, {166, 0}, {80, 60}, 40).color = palette::xp;
    label(xp, leaf(kLevelEndXpText), "", {0.0f, 0.5f}, {260, 0}, {560, 64}, 44, TextAnchor::MiddleLeft);
    // Down to just above the banner's strip.
    label(end, leaf(kBestsText), "", kCenter, {460, -258}, {840, 260}, 36, TextAnchor::UpperCenter).color =
        palette::accent;

    button(end, leaf(kLevelEndRestartButton), "DIVE AGAIN", kCenter, {-670, -262}, {420, 150},
           palette::button, 48);
    button(end, leaf(kNextLevelButton), "NEXT DIVE", kCenter, {-230, -262}, {420, 150}, palette::button, 48);
    button(end, leaf(kRateButton), "RATE", kCenter, {-670, -425}, {420, 150}, palette::accent, 44);
    button(end, leaf(kRewardedButton), "TRIPLE COINS", kCenter, {-230, -425}, {420, 150}, palette::accent,
           44);
}

}  // namespace

GameObject& buildDiveCanvas(Scene& scene) {
    GameObject& canvas = scene.createObject(kCanvas);
    canvas.setLayer(5);
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    maskRim(canvas);
    topPanel(canvas);
    diveControls(canvas);
    // Windows in the order they stack: the pause menu opens over the level-end window, the settings and
    // the shop over the pause menu, the dialogs over everything.
    levelEndWindow(canvas);
    pauseMenu(canvas);
    settingsWindow(canvas);
    shopWindow(canvas);
    dialogs(canvas);
    return canvas;
}

}  // namespace content
