/*
 * Reads the four species of the fish file, each with its behaviour settings, its texts and the
 * shape of its model. readSpecies goes through kSpeciesKeys and hands each node to readOne, which
 * fills the settings and calls readShape for the body, fins and markings. The field tables hold
 * the bounds of single values; the checks written out in the functions compare values with each
 * other, so they come after the fields they use have been read. The same tables feed
 * speciesTables, which keeps the described ranges equal to the enforced ones. refuseUnknownSpecies
 * also serves the fish of a dive site.
 */
#include "content/data/FishKinds.h"

#include <algorithm>
#include <string>

#include "divelog/DiveRecord.h"

namespace content {
namespace {

using fish::SpeciesSettings;

// The designer's bounds of each value: past them a fish cannot look or behave like one.
constexpr Field<SpeciesSettings> kSpeciesFields[] = {
    {"fishName",
     &SpeciesSettings::fishName,
     {1, divelog::kMaxSpeciesName},
     "shown when the fish is landed, and kept in the dive log"},
    {"minScale",
     &SpeciesSettings::minScale,
     {0.1, 5},
     "the smallest size drawn at spawn; at most 0.6 x maxScale"},
    {"maxScale", &SpeciesSettings::maxScale, {0.1, 5}, "sizes are drawn up to 0.6 x maxScale"},
    {"defaultWeight", &SpeciesSettings::defaultWeight, {10, 100000}, "grams, for a fish of scale 1"},
    {"trophyWeight",
     &SpeciesSettings::trophyWeight,
     {10, 1000000},
     "grams: a fish landed heavier is a trophy; no more than the heaviest the species draws"},
    {"slowSwimSpeed", &SpeciesSettings::slowSwimSpeed, {0, 30}, "metres a second: calm"},
    {"normalSwimSpeed", &SpeciesSettings::normalSwimSpeed, {0, 30}, "metres a second: alert, and at spawn"},
    {"panicSwimSpeed",
     &SpeciesSettings::panicSwimSpeed,
     {0, 30},
     "metres a second a panicked fish speeds to"},
    {"hitSwimSpeed", &SpeciesSettings::hitSwimSpeed, {0, 30}, "metres a second the moment the spear strikes"},
    {"slowAnimSpeed", &SpeciesSettings::slowAnimSpeed, {0, 20}, "times the model's own beat: calm"},
    {"normalAnimSpeed", &SpeciesSettings::normalAnimSpeed, {0, 20}, "times the model's own beat: alert"},
    {"panicAnimSpeed", &SpeciesSettings::panicAnimSpeed, {0, 20}, "times the model's own beat: panicked"},
    {"hitAnimSpeed", &SpeciesSettings::hitAnimSpeed, {0, 20}, "times the model's own beat: struck"},
    {"minFishSpawnDepth",
     &SpeciesSettings::minFishSpawnDepth,
     {-1000, 0},
     "metres; kept with the species, read by nothing (fish keep to the site's band)"},
    {"maxFishSpawnDepth",
     &SpeciesSettings::maxFishSpawnDepth,
     {-1000, 0},
     "metres; kept with the species, read by nothing (fish keep to the site's band)"},
    {"spookiness", &SpeciesSettings::spookiness, {0, 1}, "how easily the fish panics, scaled by the level"},
    {"spookDistance",
     &SpeciesSettings::spookDistance,
     {0, 100},
     "metres within which the diver unsettles it, before stealth"},
    {"minFlockSize", &SpeciesSettings::minFlockSize, {0, 50}, "the fewest fish of a flock"},
    {"maxFlockSize", &SpeciesSettings::maxFlockSize, {0, 50}, "the most fish of a flock"},
};

// Lengths are metres at scale 1; shares are of the body's length.
constexpr Field<FishShape> kShapeFields[] = {
    {"length", &FishShape::length, {0.05, 5}, "metres from the snout to the tip of the tail"},
    {"height", &FishShape::height, {0.05, 1}, "the deepest the body gets, a share of the length"},
    {"width", &FishShape::width, {0.02, 0.5}, "the thickest the body gets, a share of the length"},
    {"deepest", &FishShape::deepest, {0.1, 0.7}, "where along the body it is deepest"},
    {"snout",
     &FishShape::snout,
     {0.2, 3},
     "the head's taper: below 1 blunt and steep, above 1 long and pointed"},
    {"mouthDrop",
     &FishShape::mouthDrop,
     {-1, 1},
     "how far below the midline the snout's tip sits, a share of the half height"},
    {"arch", &FishShape::arch, {0, 0.5}, "how much higher the back curves than the belly"},
    {"tailHeight", &FishShape::tailHeight, {0.05, 1}, "the tail fin's span tip to tip"},
    {"tailFork", &FishShape::tailFork, {0, 1}, "how deep the tail's fork cuts in: 0 straight"},
    {"eyeSize", &FishShape::eyeSize, {0.005, 0.1}, "the eye's radius"},
    {"eyeAlong", &FishShape::eyeAlong, {0.02, 0.4}, "where along the body the eyes sit"},
    {"backColor", &FishShape::backColor, "the back's colour"},
    {"flankColor", &FishShape::flankColor, "the flanks' colour"},
    {"bellyColor", &FishShape::bellyColor, "the belly's colour"},
    {"finColor", &FishShape::finColor, "the fins' colour"},
    {"eyeColor", &FishShape::eyeColor, "the eyes' colour"},
    {"tailBeat", &FishShape::tailBeat, {0, 0.3}, "the tail's sideways reach, a share of the length"},
    {"beatsPerSecond", &FishShape::beatsPerSecond, {0, 10}, "tail beats a second at animation speed 1"},
};

// Both ends of along and rise share the one range given here, which says nothing about their
// order; readShape checks that with span once the patch is read.
constexpr Field<FishMarking> kMarkingFields[] = {
    {"color", &FishMarking::color, "the patch's colour"},
    {"along",
     &FishMarking::along,
     {0, 1},
     "[start, end] along the body, from the snout (0) to the tail's tip (1)"},
    {"rise",
     &FishMarking::rise,
     {0, 1},
     "[start, end] around the body, from the belly's midline (0) to the back's (1)"},
    {"bars", &FishMarking::bars, {0, 100}, "upright bars the patch is cut into; 0 for one patch"},
    {"slant", &FishMarking::slant, {-1, 1}, "how far each bar leans, along per unit of rise"},
};

// Serves the dorsal fins and the anal fin alike, so a changed bound applies to both. That from
// comes before to is checked in readFin.
constexpr Field<FishFin> kFinFields[] = {
    {"from", &FishFin::from, {0, 1}, "where along the body the fin starts"},
    {"to", &FishFin::to, {0, 1}, "where it ends, after from"},
    {"height", &FishFin::height, {0, 0.5}, "how tall it stands, a share of the length"},
};

// A span of the skin or the body: each end lies in 0..1 by its range, and the start comes first.
void span(const DataNode& n, const char* key, engine::Vec2 v) {
    // Written as a negated "less than" so that equal ends fail too: [0.2, 0.6] passes, [0.3, 0.3]
    // and [0.6, 0.2] do not. A NaN end would also be refused, as it compares false.
    if (!(v.x < v.y)) n.field(key).fail("must be [start, end] with 0 <= start < end <= 1");
}

FishFin readFin(const DataNode& n) {
    FishFin f;
    readFields(n, f, kFinFields);
    // The two numbers are packed as a pair to reuse the span check, and a problem is pinned on
    // "to": from 0.4 with to 0.2 is reported there.
    span(n, "to", {f.from, f.to});
    return f;
}

FishShape readShape(const DataNode& n) {
    FishShape m;
    readFields(n, m, kShapeFields);
    // The back takes a list of fins, kept in file order, while the belly has exactly one.
    for (const DataNode& fin : n.items("dorsalFins"))
        m.dorsalFins.push_back(readFin(fin));
    // Goes through the same check as a dorsal fin, so even an anal fin of height 0, which is in
    // range, needs a from below its to.
    m.analFin = readFin(n.field("analFin"));
    for (const DataNode& patch : n.items("markings")) {
        // The patch is filled in place through this reference, which stays good because nothing is
        // added to markings until the next round.
        FishMarking& k = m.markings.emplace_back();
        readFields(patch, k, kMarkingFields);
        span(patch, "along", k.along);
        span(patch, "rise", k.rise);
    }
    return m;
}

SpeciesEntry readOne(const DataNode& n) {
    SpeciesEntry s;
    // Only the SpeciesSettings part is filled by the table; the picture, the about line and the
    // model have no row in it and are read by hand below.
    readFields(n, static_cast<fish::SpeciesSettings&>(s), kSpeciesFields);
    s.fishImage.name = n.text("picture");
    s.about = n.text("about");
    // Asking has first limits this message to a picture that is given but empty; an absent one
    // does not get it.
    if (s.fishImage.name.empty() && n.has("picture")) n.field("picture").fail("must not be empty");
    // Sizes are drawn between minScale and 0.6 × maxScale; the other way round the draw runs backwards.
    if (s.minScale > 0.6f * s.maxScale) n.field("minScale").fail("must not exceed 0.6 x maxScale");
    // Equal sizes are allowed and give a flock of fixed size: 6 and 6 passes, 7 and 6 is refused.
    if (s.minFlockSize > s.maxFlockSize) n.field("minFlockSize").fail("must not exceed maxFlockSize");
    // A weight no fish of the species reaches would make a trophy that never comes.
    const float heaviest = fish::weightAt(s.defaultWeight, 0.6f * s.maxScale);
    // A trophy has to be heavier than trophyWeight, not equal to it, hence >=. With maxScale 2 the
    // largest fish drawn has scale 1.2; if that weighs 3000 grams, 2999 is accepted and 3000
    // refused.
    if (s.trophyWeight >= heaviest)
        n.field("trophyWeight")
            .fail("must be below " + numberText(heaviest) +
                  ", the heaviest the species draws (0.6 x maxScale)");
    // The shape is checked apart from the settings: nothing in readShape looks at the scales or
    // weights above, so the two can change independently.
    s.model = readShape(n.field("model"));
    return s;
}

}  // namespace

// The paths use * for the species' key, so one set of five tables stands for all four species. The
// fin table is described twice, under dorsalFins[] and analFin, because both places in the file
// follow it.
std::vector<TableInfo> speciesTables() {
    const std::string where = "species.*", model = where + ".model";
    return {describe("fish.json", where, kSpeciesFields), describe("fish.json", model, kShapeFields),
            describe("fish.json", model + ".dorsalFins[]", kFinFields),
            describe("fish.json", model + ".analFin", kFinFields),
            describe("fish.json", model + ".markings[]", kMarkingFields)};
}

SpeciesData readSpecies(const DataNode& root) {
    SpeciesData species;
    DataNode all = root.field("species");
    // Looks species up by key, so their order in the file does not matter: seaBass lands at index
    // 0 and amberjack at 3. Other code may rely on that index, as a site's fish use the same one.
    for (std::size_t i = 0; i < kSpeciesKeys.size(); ++i)
        species[i] = readOne(all.field(kSpeciesKeys[i]));
    // The loop above asks only for the keys it knows and would never notice a fifth, so extra
    // members need this separate pass.
    refuseUnknownSpecies(all);
    return species;
}

// Looks only for members too many; a species left out is not noticed here. Keys are compared by
// their text and exactly, so "seabass" is refused. The names in the message are written out by
// hand and have to follow any change to kSpeciesKeys.
void refuseUnknownSpecies(const DataNode& species) {
    for (const std::string& key : species.keys())
        if (std::find(kSpeciesKeys.begin(), kSpeciesKeys.end(), key) == kSpeciesKeys.end())
            species.field(key).fail("is not one of the species: seaBass, orata, barracuda or amberjack");
}

}  // namespace content
