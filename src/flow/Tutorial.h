#pragma once
// The tutorial's hand pointers: the first one goes once the player takes the first step on the
// early levels. A hand points at the dive's controls, so while a window is open the hands are hidden.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Tutorial : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> handTemplates;  // first entry: the first hand

    static Tutorial* ins;

    void nextStep();
    int getStep() const { return step; }

protected:
    void awake() override {
        ins = this;
        step = 0;
    }
    void onDestroy() override {
        if (ins == this) ins = nullptr;
    }
    void lateUpdate() override;

private:
    int step = 0;
    std::vector<engine::Ref<engine::GameObject>> hiddenForWindows;  // shown again when the windows close
};
