#pragma once
// What a species is configured with: its name and picture, speeds, animation speeds, shyness, size range,
// weight and flock sizes. Plain data, so a data reader fills it straight from a file; every `FishAI` is
// made of one (the defaults are those of a fish nobody configured).

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace fish {

struct SpeciesSettings {
    std::string fishName;          // shown when the fish is landed
    engine::ui::Sprite fishImage;  // likewise
    float minScale = 0.5f;         // bounds of the size draw at spawn
    float maxScale = 2.5f;
    float defaultWeight = 1000.0f;  // grams, for a fish of scale factor 1
    float trophyWeight = 1.0e6f;    // grams: a landed fish heavier than this is a trophy
    float slowSwimSpeed = 1.0f;     // metres per second: calm
    float normalSwimSpeed = 2.0f;   // alert, and at spawn
    float panicSwimSpeed = 5.0f;    // what a panicked fish accelerates towards
    float hitSwimSpeed = 8.0f;      // the moment the spear strikes
    float slowAnimSpeed = 1.0f;     // swimming animation playback speeds
    float normalAnimSpeed = 1.5f;
    float panicAnimSpeed = 3.0f;
    float hitAnimSpeed = 5.0f;
    // Kept with the species but read by nothing: fish spawn and swim in the level's own band.
    float minFishSpawnDepth = -5.0f;
    float maxFishSpawnDepth = -8.9f;
    float spookiness = 0.5f;      // 0 to 1, how easily the fish panics; scaled by the level at spawn
    float spookDistance = 10.0f;  // metres within which the diver unsettles it, before stealth
    int minFlockSize = 2;
    int maxFlockSize = 10;
};

// The weight of a fish of the species drawn at that scale, in grams: larger fish are heavier, and the
// smallest keep a tenth of the species' weight.
inline float weightAt(float defaultWeight, float scaleFactor) {
    return defaultWeight * std::max(0.1f, 1.0f + 1.5f * (scaleFactor - 1.0f));
}

// What a dive site holds of one species: at most how many are drawn for a dive, and where the nodes of
// the path they wander stand.
struct SiteSpecies {
    int count = 0;
    std::vector<engine::Vec3> path;
};

}  // namespace fish
