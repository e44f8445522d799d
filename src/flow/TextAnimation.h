#pragma once
// Keeps a label on screen for a set time, then fades or hides it; or, looping, pulses it until then.

#include "platform/core/Component.h"
#include "platform/ui/RichText.h"

class TextAnimation : public engine::Behaviour {
public:
    bool loop = false;
    bool animationEnabled = true;  // fade after the end time; false hides at once
    float length = 1.0f;           // seconds

    void setDuration(float dur, bool _animation);
    float getEndTime() const { return endTime; }

protected:
    void awake() override;
    void update() override;

private:
    float endTime = 0.0f;
    engine::Ref<engine::ui::RichText> text;
};
