// One data file's reader on any bytes: it reads them or names the file in its message, and whatever it
// reads keeps the promises the game builds on. Built once per file, with APNEA_FUZZ_FILE its name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "content/data/GameData.h"

namespace {

// No range is set for colours here, so all four channels are only asked to be finite; one NaN or
// infinity in a single channel is enough to fail.
bool finite(engine::Color c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Heights grow upwards, so the deeper of two depths is the smaller number. A bottom at -20, fish
// between -18 and -3 and a surface at 0 pass. A NaN in one of these fails too, since a comparison
// with NaN is false.
void checkLevels(const std::vector<content::LevelEntry>& levels) {
    for (const content::LevelEntry& l : levels) {
        FUZZ_CHECK(l.waterBottomLevel < l.waterSurfaceLevel);
        FUZZ_CHECK(l.maxFishSpawnDepth < l.minFishSpawnDepth);
        FUZZ_CHECK(l.maxFishSpawnDepth > l.waterBottomLevel);
        FUZZ_CHECK(l.fogDensity >= 0.0f && l.murkiness > 0.0f);
        FUZZ_CHECK(finite(l.fogColor) && finite(l.waterSurfaceColor) && finite(l.geometry.sandColor));
        FUZZ_CHECK(l.geometry.terrainSize >= 20.0f && l.geometry.terrainSize <= 2000.0f);
        FUZZ_CHECK(l.geometry.terrainResolution >= 2 && l.geometry.terrainResolution <= 512);
        FUZZ_CHECK(l.geometry.rockSize.x > 0.0f && l.geometry.rockSize.x <= l.geometry.rockSize.y);
        FUZZ_CHECK(l.geometry.rocks >= 0 && l.geometry.plants >= 0);
        // Made anew for each level: two levels may share a school name, but one level may not use
        // it twice.
        std::set<std::string> names;
        for (const schools::SchoolSettings& s : l.schools) {
            // insert() gives false in `second` for a name already in the set. The macro evaluates
            // its condition once, so the insertion can sit inside the check.
            FUZZ_CHECK(names.insert(s.name).second && !s.name.empty());
            FUZZ_CHECK(s.numFish >= 20 && s.numFish <= 60 && s.performance >= 0);
            FUZZ_CHECK(s.position.y >= l.maxFishSpawnDepth && s.position.y <= l.minFishSpawnDepth);
            FUZZ_CHECK(s.wanderSize > 0.0f && s.averageSpeed > 0.0f && s.look.size > 0.0f);
            FUZZ_CHECK(s.positionChangeSpeed.x <= s.positionChangeSpeed.y && s.waypoints.size() <= 64);
            for (const engine::Vec3& p : s.waypoints)
                FUZZ_CHECK(p.y >= l.maxFishSpawnDepth && p.y <= l.minFishSpawnDepth);
        }
    }
}

void checkSpecies(const content::SpeciesData& species) {
    for (const content::SpeciesEntry& s : species) {
        // With maxScale 1.0, a minScale of 0.5 passes and 0.7 fails. As minScale must be above
        // zero, maxScale has to be as well.
        FUZZ_CHECK(s.minScale > 0.0f && s.minScale <= 0.6f * s.maxScale);
        FUZZ_CHECK(s.minFlockSize >= 0 && s.maxFlockSize >= 0 && s.spookiness >= 0.0f &&
                   s.spookiness <= 1.0f);
        FUZZ_CHECK(s.model.length > 0.0f && s.model.height > 0.0f && s.model.width > 0.0f);
        for (const content::FishFin& f : s.model.dorsalFins)
            FUZZ_CHECK(f.from >= 0.0f && f.from < f.to && f.to <= 1.0f);
        for (const content::FishMarking& m : s.model.markings)
            FUZZ_CHECK(m.along.x < m.along.y && m.rise.x < m.rise.y && m.bars >= 0);
    }
}

// The categories are gathered before the items are walked, because each item's category is looked
// up in that set.
void checkShop(const content::ShopData& shop) {
    std::set<std::string> categories, codes;
    for (const menu::CategorySettings& c : shop.categories)
        FUZZ_CHECK(categories.insert(c.categoryName).second && !c.categoryName.empty());
    for (const menu::ItemSettings& i : shop.items) {
        FUZZ_CHECK(codes.insert(i.itemCode).second && !i.itemCode.empty());
        FUZZ_CHECK(categories.count(i.categoryName) == 1);
        FUZZ_CHECK(i.itemPrice >= 0);
    }
}

void checkMap(const std::vector<content::MarkerEntry>& markers) {
    std::set<int> levels;
    for (const content::MarkerEntry& m : markers) {
        // Levels are numbered from 1 and have at most one marker each; the order of the markers
        // and gaps between their numbers are not checked.
        FUZZ_CHECK(levels.insert(m.levelIndex).second && m.levelIndex >= 1);
        FUZZ_CHECK(m.requiredXP >= 0.0f && m.requiredXP <= 50.0f);
        FUZZ_CHECK(m.position.x >= 0.0f && m.position.x <= 1.0f && m.position.y >= 0.0f &&
                   m.position.y <= 1.0f);
    }
}

void checkMissions(const std::vector<missions::SiteMissions>& sites) {
    std::set<std::string> names;
    for (const missions::SiteMissions& s : sites) {
        FUZZ_CHECK(names.insert(s.site).second && !s.site.empty());
        FUZZ_CHECK(s.missions.size() >= missions::kFewestMissions &&
                   s.missions.size() <= missions::kMostMissions);
        // Mission ids need to differ only within one site, while the site names above must differ
        // across the whole list.
        std::set<std::string> ids;
        for (const missions::Mission& m : s.missions) {
            FUZZ_CHECK(ids.insert(m.id).second && !m.id.empty() && m.id.size() <= missions::kMaxId);
            FUZZ_CHECK(m.reward >= 0 && m.count >= 1);
            FUZZ_CHECK(std::isfinite(m.kilograms) && std::isfinite(m.seconds) && std::isfinite(m.percent) &&
                       std::isfinite(m.metres));
            // Only these two kinds are required to name a species; for the others an empty key
            // passes.
            if (m.kind == missions::Kind::LandSpecies || m.kind == missions::Kind::Photo)
                FUZZ_CHECK(!m.speciesKey.empty());
        }
    }
}

void checkEquipment(const content::EquipmentData& e) {
    // One set serves all five lists, so a wetsuit may not reuse the code of a speargun.
    std::set<std::string> codes;
    for (const auto* list : {&e.spearguns, &e.wetsuits, &e.fins, &e.masks, &e.weights})
        for (const content::ItemEntry& item : *list) {
            FUZZ_CHECK(codes.insert(item.itemCode).second);
            for (float v : {item.diveSpeed, item.upSpeed, item.buoyancy, item.power, item.stealth,
                            item.oxygenConsumptionSpeed})
                FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= 100.0f);
        }
    // This narrows the general bound above for spearguns: their power ends up above 0 and at most
    // 100.
    for (const content::ItemEntry& gun : e.spearguns)
        FUZZ_CHECK(gun.power > 0.0f && gun.model.rubbers >= 1 && gun.model.rubbers <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = APNEA_FUZZ_FILE;
    content::GameData read;
    const auto error =
        content::readDataText(name, std::string_view(reinterpret_cast<const char*>(data), size), read);
    // A refusal ends the run here, so the checks below see only data from a read that succeeded.
    if (error) {
        FUZZ_CHECK(error->file == name);
        // rfind() with position 0 can match only at the start, which makes this a test that the
        // message begins with the file's name.
        FUZZ_CHECK(error->message().rfind(name + ": ", 0) == 0);
        FUZZ_CHECK(!error->problem.empty());
        return 0;
    }
    // These run whatever the file's name is; a list that is empty passes its check with nothing to
    // test.
    checkLevels(read.levels);
    checkEquipment(read.equipment);
    checkSpecies(read.species);
    checkShop(read.shop);
    checkMap(read.markers);
    checkMissions(read.missions);
    // The trophy weight must stay strictly below the weight at 0.6 of the largest scale, the same
    // fraction that caps minScale in checkSpecies(). With maxScale 1.0 that is the weight at scale
    // 0.6.
    if (name == "fish.json")
        for (const content::SpeciesEntry& s : read.species)
            FUZZ_CHECK(s.trophyWeight < fish::weightAt(s.defaultWeight, 0.6f * s.maxScale));
    return 0;
}
