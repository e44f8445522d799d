#pragma once

#include "platform/core/Engine.h"

namespace content {

// Every authored scene, by name and build index ("Boot" 0, "Main" 1, "Game" 2).
void registerScenes(engine::SceneRegistry& registry);

}  // namespace content
