#pragma once
// The diver's part of the heads-up display: the top panel with its oxygen fill, bottom time, depth and
// experience bar, and the dive buttons (Dive, Up, Fire). The parts are found once, when the dive
// starts; every change to what they show goes through here. A part the canvas lacks is left out.

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class DiverHud {
public:
    // Finds the parts under the dive canvas; a null canvas leaves every part out.
    void find(engine::GameObject* canvas);

    void showTopPanel();
    void showBottomTime(bool shown);
    void showXpBar(bool shown);
    void showDiveButton(bool shown);
    void showUpButton(bool shown);
    void showFireButton(bool shown);

    // Metres below the surface as negative heights, written in metres and feet.
    void setDepth(float height);
    // Seconds under water, written as minutes and seconds.
    void setBottomTime(float seconds);
    void setXpAmount(float xp);
    // The oxygen bar filled to the breath's `level` (1 full) in its colour for that level.
    void setOxygen(float level);
    // The water's cyan while there is breath to spare, turning amber below half and red in the last
    // fifth, so the bar tells the breath at a glance.
    static engine::Color oxygenColor(float level);

    // Runs a bar's fill up from empty: half a second after it starts, at `speed` a hundredth of a second
    // (by the game's time, whatever the frame rate) until it reaches `target`; `eachStep` runs with every
    // frame's step. The component that starts it
    // owns it, so it stops with that component.
    static engine::Routine fillBar(engine::Ref<engine::ui::Image> fill, float target, float speed,
                                   std::function<void()> eachStep = {});

    // The bars' fills; null when missing.
    engine::ui::Image* oxygenFill() const { return oxygenBarFill.get(); }
    engine::ui::Image* xpFill() const { return xpBarFill.get(); }

private:
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<engine::GameObject> timeBar;
    engine::Ref<engine::GameObject> xpBar;
    engine::Ref<engine::GameObject> diveButton;
    engine::Ref<engine::GameObject> upButton;
    engine::Ref<engine::GameObject> fireButton;
    engine::Ref<engine::ui::Image> oxygenBarFill;
    engine::Ref<engine::ui::Image> xpBarFill;
    engine::Ref<engine::ui::Text> bottomTimeText;
    engine::Ref<engine::ui::Text> depthText;
    engine::Ref<engine::ui::Text> xpAmountText;
};
