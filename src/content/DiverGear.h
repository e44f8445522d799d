#pragma once
// The diver's body in the dive scene: the PlayerController, its line, the camera's shake, and one
// procedural model per equipment item under the five slot roots of "Player".

#include "content/data/Equipment.h"
#include "platform/core/GameObject.h"

namespace content {

// The layer the speargun models sit on: only the speargun camera draws it, over the scene.
inline constexpr int kSpeargunLayer = 8;

// `canvas` holds the crosshair the spearguns show when aimed.
void buildDiverGear(engine::GameObject& player, engine::GameObject& canvas, const EquipmentData& equipment);

}  // namespace content
