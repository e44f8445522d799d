#pragma once
// The particle effect templates of the dive: a blood cloud, exhaled bubbles and stirred-up dust.

#include "platform/core/Prefab.h"

namespace content::effects {

engine::Prefab blood();
engine::Prefab bubbles();
engine::Prefab dust();

}  // namespace content::effects
