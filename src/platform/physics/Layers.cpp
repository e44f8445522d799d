/*
 * Keeps one program-wide table of names for layers 0 to 31 and turns names into numbers and masks.
 * Lookups scan the table in order; setName is its one writer and refuses whatever would make a
 * name ambiguous or change a built-in one.
 */
#include "platform/physics/Layers.h"

#include <array>

#include "platform/core/Log.h"

namespace engine::layers {
namespace {

bool builtIn(int layer) {
    return layer == kDefault || layer == kTransparentFX || layer == kIgnoreRaycast || layer == kWater ||
           layer == kUI;
}

// Layer names are project settings: one table for the whole program, like the tags.
std::array<std::string, kLayerCount>& table() {
    // Filled on the first call, so the built-in names are there before any lookup reads the table.
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n;
        n[kDefault] = "Default";
        n[kTransparentFX] = "TransparentFX";
        n[kIgnoreRaycast] = "Ignore Raycast";
        n[kWater] = "Water";
        n[kUI] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

const std::string& nameOf(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? table()[static_cast<std::size_t>(layer)] : none;
}

int named(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match layer 3, the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (table()[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

LayerMask mask(std::initializer_list<std::string_view> names) {
    LayerMask m = kNone;
    for (std::string_view n : names)
        m |= maskOf(named(n));
    return m;
}

bool setName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        log::error("layer " + std::to_string(layer) + " is outside 0 to 31 and cannot be named");
        return false;
    }
    if (builtIn(layer)) {
        log::error("layer " + std::to_string(layer) + " is built in and keeps its name '" + nameOf(layer) +
                   "'");
        return false;
    }
    // Giving a layer the name it already has passes, and an empty name finds no holder, so it
    // clears the layer.
    int holder = named(name);
    if (holder >= 0 && holder != layer) {
        log::error("layer name '" + name + "' is taken by layer " + std::to_string(holder));
        return false;
    }
    table()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine::layers
