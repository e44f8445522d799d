/*
 * Reads each species with its behaviour, texts and body shape, in the order of kSpeciesKeys. The
 * field tables here carry neither ranges nor descriptions: readFields fills the members, and the
 * limits are then applied by within and span. A new numeric field therefore needs both a table row
 * and a check of its own. readOne handles the species and hands its model to readShape, which uses
 * readFin for the fins.
 */
#include "content/data/Species.h"

#include <sstream>

namespace content {
namespace {

constexpr Field<fish::SpeciesSettings> kSpeciesFields[] = {
    {"fishName", &fish::SpeciesSettings::fishName},
    {"minScale", &fish::SpeciesSettings::minScale},
    {"maxScale", &fish::SpeciesSettings::maxScale},
    {"defaultWeight", &fish::SpeciesSettings::defaultWeight},
    {"slowSwimSpeed", &fish::SpeciesSettings::slowSwimSpeed},
    {"normalSwimSpeed", &fish::SpeciesSettings::normalSwimSpeed},
    {"panicSwimSpeed", &fish::SpeciesSettings::panicSwimSpeed},
    {"hitSwimSpeed", &fish::SpeciesSettings::hitSwimSpeed},
    {"slowAnimSpeed", &fish::SpeciesSettings::slowAnimSpeed},
    {"normalAnimSpeed", &fish::SpeciesSettings::normalAnimSpeed},
    {"panicAnimSpeed", &fish::SpeciesSettings::panicAnimSpeed},
    {"hitAnimSpeed", &fish::SpeciesSettings::hitAnimSpeed},
    {"minFishSpawnDepth", &fish::SpeciesSettings::minFishSpawnDepth},
    {"maxFishSpawnDepth", &fish::SpeciesSettings::maxFishSpawnDepth},
    {"spookiness", &fish::SpeciesSettings::spookiness},
    {"spookDistance", &fish::SpeciesSettings::spookDistance},
    {"minFlockSize", &fish::SpeciesSettings::minFlockSize},
    {"maxFlockSize", &fish::SpeciesSettings::maxFlockSize},
};

constexpr Field<FishShape> kShapeFields[] = {
    {"length", &FishShape::length},
    {"height", &FishShape::height},
    {"width", &FishShape::width},
    {"deepest", &FishShape::deepest},
    {"snout", &FishShape::snout},
    {"mouthDrop", &FishShape::mouthDrop},
    {"arch", &FishShape::arch},
    {"tailHeight", &FishShape::tailHeight},
    {"tailFork", &FishShape::tailFork},
    {"eyeSize", &FishShape::eyeSize},
    {"eyeAlong", &FishShape::eyeAlong},
    {"backColor", &FishShape::backColor},
    {"flankColor", &FishShape::flankColor},
    {"bellyColor", &FishShape::bellyColor},
    {"finColor", &FishShape::finColor},
    {"eyeColor", &FishShape::eyeColor},
    {"tailBeat", &FishShape::tailBeat},
    {"beatsPerSecond", &FishShape::beatsPerSecond},
};

constexpr Field<FishMarking> kMarkingFields[] = {
    {"color", &FishMarking::color}, {"along", &FishMarking::along}, {"rise", &FishMarking::rise},
    {"bars", &FishMarking::bars},   {"slant", &FishMarking::slant},
};

constexpr Field<FishFin> kFinFields[] = {
    {"from", &FishFin::from},
    {"to", &FishFin::to},
    {"height", &FishFin::height},
};

// Stream output drops trailing zeros and keeps six significant digits, so messages show 0.05 and
// 100000, where std::to_string would give 0.050000.
std::string text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The designer's bounds of one value: past them a fish cannot look or behave like one.
void within(const DataNode& n, const char* key, float value, float lo, float hi) {
    // Both bounds are allowed values: for 0.05 to 5, a length of exactly 5 passes.
    if (value < lo || value > hi) n.field(key).fail("must lie between " + text(lo) + " and " + text(hi));
}

// A span of the skin or the body, [start, end] inside 0..1 with start before end.
void span(const DataNode& n, const char* key, engine::Vec2 v) {
    // The valid case is spelt out and negated, so a value that is not a number fails as well. [0,
    // 1] passes, while [0.4, 0.4] fails because it covers nothing.
    if (!(v.x >= 0.0f && v.x < v.y && v.y <= 1.0f))
        n.field(key).fail("must be [start, end] with 0 <= start < end <= 1");
}

FishFin readFin(const DataNode& n) {
    FishFin f;
    readFields(n, f, kFinFields);
    // The two ends are separate keys but are checked as one span, so a failure is shown at "to"
    // even when "from" is the wrong one.
    span(n, "to", {f.from, f.to});
    within(n, "height", f.height, 0.0f, 0.5f);
    return f;
}

FishShape readShape(const DataNode& n) {
    FishShape m;
    readFields(n, m, kShapeFields);
    within(n, "length", m.length, 0.05f, 5.0f);
    within(n, "height", m.height, 0.05f, 1.0f);
    within(n, "width", m.width, 0.02f, 0.5f);
    within(n, "deepest", m.deepest, 0.1f, 0.7f);
    within(n, "snout", m.snout, 0.2f, 3.0f);
    within(n, "mouthDrop", m.mouthDrop, -1.0f, 1.0f);
    within(n, "arch", m.arch, 0.0f, 0.5f);
    within(n, "tailHeight", m.tailHeight, 0.05f, 1.0f);
    within(n, "tailFork", m.tailFork, 0.0f, 1.0f);
    within(n, "eyeSize", m.eyeSize, 0.005f, 0.1f);
    within(n, "eyeAlong", m.eyeAlong, 0.02f, 0.4f);
    within(n, "tailBeat", m.tailBeat, 0.0f, 0.3f);
    within(n, "beatsPerSecond", m.beatsPerSecond, 0.0f, 10.0f);
    // There may be several dorsal fins, kept in the order of the file, but the anal fin is a
    // single object.
    for (const DataNode& fin : n.items("dorsalFins"))
        m.dorsalFins.push_back(readFin(fin));
    m.analFin = readFin(n.field("analFin"));
    for (const DataNode& patch : n.items("markings")) {
        // The reference is into m.markings, so the next marking may be added only after this one
        // has been filled and checked.
        FishMarking& k = m.markings.emplace_back();
        readFields(patch, k, kMarkingFields);
        span(patch, "along", k.along);
        span(patch, "rise", k.rise);
        // within compares floats, hence the cast; whole numbers as small as these limits convert
        // exactly.
        within(patch, "bars", static_cast<float>(k.bars), 0.0f, 100.0f);
        within(patch, "slant", k.slant, -1.0f, 1.0f);
    }
    return m;
}

SpeciesEntry readOne(const DataNode& n) {
    SpeciesEntry s;
    readFields(n, static_cast<fish::SpeciesSettings&>(s), kSpeciesFields);
    // The picture's name sits inside the member fishImage, where a plain pointer to a member of
    // the settings cannot reach, so it is read by hand rather than through the table.
    s.fishImage.name = n.text("picture");
    s.about = n.text("about");
    // The has test keeps this to a name that is present but empty; the picture below is treated
    // the same way.
    if (s.fishName.empty() && n.has("fishName")) n.field("fishName").fail("must not be empty");
    if (s.fishImage.name.empty() && n.has("picture")) n.field("picture").fail("must not be empty");
    // Each scale has its own range, and then the two are compared: with maxScale 2 the limit for
    // minScale is 1.2, so 1 passes, while with maxScale 1.5 the limit is 0.9 and 1 fails.
    within(n, "minScale", s.minScale, 0.1f, 5.0f);
    within(n, "maxScale", s.maxScale, 0.1f, 5.0f);
    // Sizes are drawn between minScale and 0.6 × maxScale; the other way round the draw runs backwards.
    if (s.minScale > 0.6f * s.maxScale) n.field("minScale").fail("must not exceed 0.6 x maxScale");
    within(n, "defaultWeight", s.defaultWeight, 10.0f, 100000.0f);
    within(n, "slowSwimSpeed", s.slowSwimSpeed, 0.0f, 30.0f);  // metres a second
    within(n, "normalSwimSpeed", s.normalSwimSpeed, 0.0f, 30.0f);
    within(n, "panicSwimSpeed", s.panicSwimSpeed, 0.0f, 30.0f);
    within(n, "hitSwimSpeed", s.hitSwimSpeed, 0.0f, 30.0f);
    within(n, "slowAnimSpeed", s.slowAnimSpeed, 0.0f, 20.0f);  // times the model's own beat
    within(n, "normalAnimSpeed", s.normalAnimSpeed, 0.0f, 20.0f);
    within(n, "panicAnimSpeed", s.panicAnimSpeed, 0.0f, 20.0f);
    within(n, "hitAnimSpeed", s.hitAnimSpeed, 0.0f, 20.0f);
    // These are heights and not positive depths: -12 is accepted and 12 is refused.
    within(n, "minFishSpawnDepth", s.minFishSpawnDepth, -1000.0f, 0.0f);
    within(n, "maxFishSpawnDepth", s.maxFishSpawnDepth, -1000.0f, 0.0f);
    within(n, "spookiness", s.spookiness, 0.0f, 1.0f);
    within(n, "spookDistance", s.spookDistance, 0.0f, 100.0f);
    within(n, "minFlockSize", static_cast<float>(s.minFlockSize), 0.0f, 50.0f);
    within(n, "maxFlockSize", static_cast<float>(s.maxFlockSize), 0.0f, 50.0f);
    s.model = readShape(n.field("model"));
    return s;
}

}  // namespace

SpeciesData readSpecies(const DataNode& root) {
    SpeciesData species;
    DataNode all = root.field("species");
    // The index ties a species to its key, so the order of kSpeciesKeys decides where each one
    // lands, whatever the order in the file.
    for (std::size_t i = 0; i < kSpeciesKeys.size(); ++i)
        species[i] = readOne(all.field(kSpeciesKeys[i]));
    return species;
}

}  // namespace content
