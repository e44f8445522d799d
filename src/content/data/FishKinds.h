#pragma once
// The reader of data/fish.json: the four species of the hunt, each with every value its fish are
// configured with and the shape and colours of its procedural model.

#include <array>
#include <string>
#include <vector>

#include "content/data/DataFile.h"
#include "fish/FishSettings.h"
#include "platform/core/Math.h"

namespace content {

// A patch of colour on the skin, in the skin's own coordinates: `along` the body from the snout (0) to
// the tip of the tail (1), `rise` around it from the belly's midline (0) to the back's (1), the same on
// both flanks. With `bars` above 0 the patch is cut into that many upright bars across `along`, each
// leaning `slant` (along per unit of rise): the barracuda's bars.
struct FishMarking {
    engine::Color color;
    engine::Vec2 along{0.0f};
    engine::Vec2 rise{0.0f};
    int bars = 0;
    float slant = 0.0f;
};

// A fin standing on the back or hanging under the belly: where it starts and ends along the body and
// how tall it stands, as shares of the body's length.
struct FishFin {
    float from = 0.0f;
    float to = 0.0f;
    float height = 0.0f;
};

// How content builds a species' model. Lengths are metres at scale factor 1; shares are of the length.
struct FishShape {
    float length = 0.5f;      // snout to the tip of the tail
    float height = 0.25f;     // the deepest the body gets, as a share of the length
    float width = 0.1f;       // the thickest it gets, likewise
    float deepest = 0.4f;     // where along the body it is deepest
    float snout = 1.0f;       // how the head tapers: below 1 blunt and steep, above 1 long and pointed
    float mouthDrop = 0.1f;   // how far below the midline the snout's tip sits, as a share of the half height
    float arch = 0.0f;        // how much higher the back curves than the belly, 0 to 0.5
    float tailHeight = 0.3f;  // the tail fin's span tip to tip
    float tailFork = 0.4f;    // how deep its fork cuts in, 0 (straight) to 1
    float eyeSize = 0.025f;   // the eye's radius
    float eyeAlong = 0.1f;    // where along the body the eyes sit
    std::vector<FishFin> dorsalFins;
    FishFin analFin;
    engine::Color backColor, flankColor, bellyColor, finColor, eyeColor;
    std::vector<FishMarking> markings;
    float tailBeat = 0.08f;       // the tail's sideways reach, as a share of the length
    float beatsPerSecond = 1.5f;  // at animation speed 1
};

// One species of the file: its fish's settings (the name and the picture's name included) and its model.
struct SpeciesEntry : fish::SpeciesSettings {
    FishShape model;
    std::string about;  // the fish guide's line about it
};

// The four species in the spawner's order, under the keys the file uses for them.
inline constexpr std::array<const char*, 4> kSpeciesKeys{"seaBass", "orata", "barracuda", "amberjack"};
using SpeciesData = std::array<SpeciesEntry, 4>;

SpeciesData readSpecies(const DataNode& root);
// A member of `species` (fish.json's species, a site's fish) that is none of the four: the game would
// pass over it without a word, so it is refused, named.
void refuseUnknownSpecies(const DataNode& species);
// Its field tables, for the content guide's table and the tests.
std::vector<TableInfo> speciesTables();

}  // namespace content
