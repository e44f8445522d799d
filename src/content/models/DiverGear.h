#pragma once
// The diver's body in the dive scene: the PlayerController, its line, the camera's shake, and one
// procedural model per equipment item under the five slot roots of "Player". The same models, seen from
// outside, are the shop's pictures of the items.

#include "content/data/Equipment.h"
#include "content/scenes/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/render/Texture.h"

namespace content {

// `canvas` holds the crosshair the spearguns show when aimed; every gun fires `shaft`, which must outlive
// the scene.
void buildDiverGear(engine::GameObject& player, engine::GameObject& canvas, const EquipmentData& equipment,
                    const engine::Prefab& shaft);

// The visible parts of an item's model, as children of `model`, in the model's own space (x right, y up,
// z forward, as the diver wears it).
void buildGearShape(engine::GameObject& model, GearSlot slot, const ItemEntry& item);

inline constexpr int kGearPictureWidth = 256;
inline constexpr int kGearPictureHeight = 144;

// The item's model seen the way its slot is best recognised (a gun from the side, a mask from the front,
// a suit and fins from above), named "gear/" + its code. It is drawn when first shown; the model built
// for it in `scene` is gone by the end of the frame.
engine::TexturePtr gearPicture(engine::Scene& scene, GearSlot slot, const ItemEntry& item);

}  // namespace content
