#pragma once
// The particle effect templates of the dive: a blood cloud, exhaled bubbles and stirred-up dust; and
// the rain the diver's camera carries.

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace content::effects {

engine::Prefab blood();
engine::Prefab bubbles();
engine::Prefab dust();

// Rain falling all around `camera`, as a child "Rain" of it; shown by the camera's CameraEffectScript on
// a site where it rains.
engine::GameObject& rain(engine::GameObject& camera);

}  // namespace content::effects
