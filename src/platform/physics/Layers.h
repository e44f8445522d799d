#pragma once
// Layers 0 to 31 by name, and masks of them for casts and contact filtering. The layer itself is a field
// of GameObject; which layer pairs ignore each other is the physics world's (see Physics.h).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace engine {

using LayerMask = std::uint32_t;

namespace layers {

inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;

inline constexpr LayerMask kNone = 0u;
inline constexpr LayerMask kAll = 0xFFFFFFFFu;
// What a cast sees when it is given no mask.
inline constexpr LayerMask kDefaultRaycast = kAll & ~(1u << kIgnoreRaycast);

// The mask of one layer; nothing for a number outside 0 to 31.
constexpr LayerMask maskOf(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}
constexpr bool contains(LayerMask mask, int layer) {
    return (mask & maskOf(layer)) != 0u;
}

// The layer's name; empty for a layer nobody named (and for a number outside 0 to 31).
const std::string& nameOf(int layer);
// The layer with this name, or -1.
int named(std::string_view name);
// The mask of the named layers; unknown names add nothing.
LayerMask mask(std::initializer_list<std::string_view> names);
// Names a layer for the game's content. The built-in layers (0, 1, 2, 4, 5) keep their names; refused
// with an error line, as are numbers outside 0 to 31 and a name another layer already has.
bool setName(int layer, std::string name);

}  // namespace layers
}  // namespace engine
