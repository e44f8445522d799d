/*
 * Captions come in two ways: from a sound passed to heard, and from lateUpdate, which compares the
 * diver's state with flags kept from the frame before. Both end in show, which stores the text
 * with its expiry time, and layout then spreads the stored captions over the plates.
 */
#include "flow/Captions.h"

#include <algorithm>

#include "diver/PlayerController.h"
#include "flow/Saved.h"
#include "flow/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"

using namespace engine;

Captions* Captions::ins = nullptr;

void Captions::onDestroy() {
    if (ins == this) ins = nullptr;
}

void Captions::heard(const AudioClipPtr& clip) {
    if (clip && SoundManager::ins && clip == SoundManager::ins->gulpSound) show(kGulp);
}

void Captions::show(const std::string& caption) {
    // Read at every caption, so switching the setting off stops new ones while those on screen run
    // out.
    if (saved::captions.read() != 1) return;
    shown.push_back({caption, static_cast<float>(time()) + lifetime});
    if (shown.size() > lines.size())
        shown.erase(shown.begin(), shown.end() - static_cast<long>(lines.size()));
    layout();
}

void Captions::lateUpdate() {
    // The cues without a sound call of their own are the diver's moments, noted as they change.
    if (const PlayerController* diver = PlayerController::ins) {
        if (diver->isUnderWater() != wasUnderWater) show(kSplash);
        wasUnderWater = diver->isUnderWater();
        if (diver->isFired() && !wasFired) show(kShot);
        wasFired = diver->isFired();
        if (diver->getHuntedFish() && !hadFish) show(kHit);
        hadFish = diver->getHuntedFish() != nullptr;
        // Surfacing or regaining breath resets this, so the warning comes once per spell of low
        // oxygen.
        const bool low = diver->isUnderWater() && diver->getOxygenLevel() < lowOxygen;
        if (low && !wasLow) show(kLowOxygen);
        wasLow = low;
    }
    const auto now = static_cast<float>(time());
    const auto before = shown.size();
    std::erase_if(shown, [now](const Shown& s) { return s.until <= now; });
    // The size check gives one more layout when the last caption expires, which hides its plate.
    if (shown.size() != before || !shown.empty()) layout();
}

void Captions::layout() {
    const auto now = static_cast<float>(time());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        GameObject* line = lines[i].get();
        // The newest at the bottom: line 0 holds the last caption.
        const bool used = i < shown.size();
        ui::show(line, used);
        if (!used) continue;
        const Shown& s = shown[shown.size() - 1 - i];
        ui::setText(line, "Text", s.text);
        // Fades over its last half second.
        const float alpha = std::clamp((s.until - now) / 0.5f, 0.0f, 1.0f);
        if (auto* plate = line->getComponent<ui::Image>()) plate->color.a = 0.6f * alpha;
        if (auto* text = ui::component<ui::Text>(line, "Text")) text->color.a = alpha;
    }
}
