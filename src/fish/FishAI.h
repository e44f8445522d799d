#pragma once
// A fish of the dive. What the rest of the game reads of it: its name, picture and weight, and the
// blood cloud it carries once struck. Its mind and motion come with the fish themselves.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/ui/Sprite.h"

class FishAI : public engine::Behaviour {
public:
    std::string fishName;
    engine::ui::Sprite fishImage;
    float weight = 1000.0f;         // grams
    float defaultWeight = 1000.0f;  // grams: the species' usual weight
    engine::Ref<engine::Transform> bloodEffect;
};
