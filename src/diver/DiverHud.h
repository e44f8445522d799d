#pragma once
// The diver's part of the heads-up display: the top panel with its oxygen fill, bottom time, depth and
// experience bar, and the dive buttons (Dive, Up, Fire). The parts are found once, when the dive
// starts; every change to what they show goes through here. A part the canvas lacks is left out.

#include "platform/core/GameObject.h"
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

    // The bars' fills, for the routines that run them up; null when missing.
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
