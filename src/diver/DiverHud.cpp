/*
 * Holds references to the display's parts and writes the diver's values into them. find() has to
 * run before the other calls have anything to act on; the setters for text and oxygen return early
 * when their part is empty. fillBar() keeps no state in the class: it animates whichever fill it
 * is given, and the component that starts it must keep it running.
 */
#include "diver/DiverHud.h"

#include <algorithm>
#include <cmath>

#include "content/ui/DiveCanvas.h"
#include "platform/core/Engine.h"
#include "platform/ui/Format.h"
#include "platform/ui/Lookup.h"

using namespace engine;
namespace paths = content::divePaths;

void DiverHud::find(GameObject* canvas) {
    topPanel = ui::child(canvas, paths::kTopPanel);
    timeBar = ui::child(canvas, paths::kTimeBar);
    xpBar = ui::child(canvas, paths::kXpBar);
    diveButton = ui::child(canvas, paths::kDiveButton);
    upButton = ui::child(canvas, paths::kUpButton);
    fireButton = ui::child(canvas, paths::kFireButton);
    oxygenBarFill = ui::component<ui::Image>(canvas, paths::kOxygenFill);
    xpBarFill = ui::component<ui::Image>(canvas, paths::kXpFill);
    bottomTimeText = ui::component<ui::Text>(canvas, paths::kBottomTimeText);
    depthText = ui::component<ui::Text>(canvas, paths::kDepthText);
    xpAmountText = ui::component<ui::Text>(canvas, paths::kXpAmountText);
}

void DiverHud::showTopPanel() {
    ui::show(topPanel, true);
}

void DiverHud::showBottomTime(bool shown) {
    ui::show(timeBar, shown);
}

void DiverHud::showXpBar(bool shown) {
    ui::show(xpBar, shown);
}

void DiverHud::showDiveButton(bool shown) {
    ui::show(diveButton, shown);
}

void DiverHud::showUpButton(bool shown) {
    ui::show(upButton, shown);
}

void DiverHud::showFireButton(bool shown) {
    ui::show(fireButton, shown);
}

// The sign is kept in the text: a height of -10 reads as -10.0 m / -32.8 ft.
void DiverHud::setDepth(float height) {
    if (!depthText) return;
    // Above the surface, or barely under it, the diver is at no depth.
    const float d = height > -0.05f ? 0.0f : height;
    depthText->text = ui::format(d, "N1") + " m / " + ui::format(d / 0.3048f, "N1") + " ft";
}

void DiverHud::setBottomTime(float seconds) {
    if (!bottomTimeText) return;
    // Both parts round down, so a second counts once it is complete: 125.7 gives 2 minutes and 5
    // seconds.
    const int m = static_cast<int>(std::floor(seconds / 60.0f));
    const int s = static_cast<int>(std::floor(seconds - 60.0f * static_cast<float>(m)));
    bottomTimeText->text = ui::minutesSeconds(m, s);
}

// The bar may be destroyed while the routine waits, so the reference is tested again after each
// wait before it is used.
Routine DiverHud::fillBar(Ref<ui::Image> fill, float target, float speed, std::function<void()> eachStep) {
    if (!fill) co_return;
    fill->fillAmount = 0.0f;
    co_await waitSeconds(0.5f);
    // By the time gone, not by the frames: a slow phone's bar fills in the same time as a fast one's.
    const float perSecond = speed / 0.01f;
    const float from = engine::time();
    while (fill && fill->fillAmount < target && perSecond > 0.0f) {
        // The added speed makes the first frame show one step already. At speed 0.01 the bar gains
        // 1 per second, so a target of 0.8 is reached after about 0.79 s.
        fill->fillAmount = std::min(target, (engine::time() - from) * perSecond + speed);
        if (eachStep) eachStep();
        if (fill->fillAmount >= target) break;
        co_await nextFrame();
    }
    // Also sets the bar when the loop never ran, as with a speed of zero or less: it then jumps to
    // the target after the half second.
    if (fill) fill->fillAmount = target;
    co_await nextFrame();
}

void DiverHud::setOxygen(float level) {
    if (!oxygenBarFill) return;
    oxygenBarFill->fillAmount = level;
    oxygenBarFill->color = oxygenColor(level);
}

namespace {

Color mix(Color a, Color b, float t) {
    // Clamping holds the end colours outside the range; oxygenColor() relies on it for levels
    // under 0.05, where t is negative.
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Color DiverHud::oxygenColor(float level) {
    static constexpr Color plenty{0.3f, 0.85f, 1.0f, 1.0f}, half{1.0f, 0.75f, 0.15f, 1.0f},
        last{1.0f, 0.22f, 0.15f, 1.0f};
    // The bands meet without a jump: at 0.5 the amber blend has reached cyan, and at 0.2 both
    // blends give amber. A level of 0.35 lies halfway between amber and cyan.
    if (level >= 0.5f) return plenty;
    if (level >= 0.2f) return mix(half, plenty, (level - 0.2f) / 0.3f);
    return mix(last, half, (level - 0.05f) / 0.15f);
}

void DiverHud::setXpAmount(float xp) {
    if (xpAmountText) xpAmountText->text = ui::format(xp, "f0");
}
