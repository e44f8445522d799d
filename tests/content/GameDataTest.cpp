/*
 * Checks how the game's JSON data files are loaded: the shipped set must load with the values and
 * links the game counts on, and an altered copy must be refused with a message that names the file
 * and the field. The usual path is to make a temporary directory, copy the shipped files into it,
 * change one as JSON or as raw text, call loadGameData on the directory, look at the result and
 * delete the directory. Edits go to the copies, so no test depends on what another changed. One
 * test starts the built game as a child process instead and looks at its exit code and error
 * output. Near the end, the ranges to try are taken from the tables the content code itself gives
 * out.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/data/GameData.h"

namespace fs = std::filesystem;
using content::loadGameData;

namespace {

// The process id keeps two test runs at the same time apart, for example apnea-data-links-4242 and
// apnea-data-links-4243. Within one run the same name gives the same path again, so a test that
// calls this for each row of a table must be done with the previous row's files.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("apnea-data-" + name + "-" + std::to_string(::getpid()));
    // Emptying comes first because create_directories accepts a directory that already exists and
    // would keep its contents. Removing a path that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Fills an existing directory with the complete set, as listed by content::dataFileNames(). A load
// needs the whole set: with one file absent it stops on that file, and a test would not see the
// mistake it planted in another.
void copyShipped(const fs::path& dir) {
    // Without overwrite_existing, copy_file reports an error when the target is already there.
    for (const std::string& f : content::dataFileNames())
        fs::copy_file(fs::path(content::dataDirectory()) / f, dir / f, fs::copy_options::overwrite_existing);
}

// Meant for files known to hold valid JSON, since parse throws on anything else, an unopened
// stream included. Of a key given twice in one object the result holds just one, so a test about
// double keys has to work on the text.
nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

// Replaces the whole file. The stream is a temporary that is flushed and closed at the end of the
// statement, so a load on the next line sees the complete text.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

// Heights are negative below the surface, so "deeper" means a smaller number, and the least spawn
// depth (-2) is numerically greater than the largest (-5). The first site is pinned to exact
// values, the last to a bottom within 1 of -23, and those between only by comparison with their
// neighbours.
TEST(GameData, TheShippedSitesRunFromShallowAndClearToDeepAndMurky) {
    auto loaded = loadGameData(content::dataDirectory());
    ASSERT_FALSE(loaded.error) << loaded.error->message();
    const auto& levels = loaded.data.levels;
    // Must stop the test when it fails, because front() and back() below need a list that is not
    // empty. The count also matters to the tables further down, which edit levels[4] by index.
    ASSERT_GE(levels.size(), 5u);
    EXPECT_FLOAT_EQ(levels.front().waterBottomLevel, -9.0f);
    EXPECT_FLOAT_EQ(levels.front().minFishSpawnDepth, -2.0f);
    EXPECT_FLOAT_EQ(levels.front().maxFishSpawnDepth, -5.0f);
    EXPECT_FLOAT_EQ(levels.front().murkiness, 1.0f);
    EXPECT_NEAR(levels.back().waterBottomLevel, -23.0f, 1.0f);
    EXPECT_GT(levels.back().murkiness, 1.0f);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        // Depth has to grow strictly from site to site, while the fog density two lines on may
        // stay equal and only may not fall.
        EXPECT_LT(levels[i].waterBottomLevel, levels[i - 1].waterBottomLevel)
            << "site " << i + 1 << " is deeper";
        EXPECT_NE(levels[i].fogColor, levels[i - 1].fogColor);
        EXPECT_GE(levels[i].fogDensity, levels[i - 1].fogDensity);
    }
    EXPECT_FALSE(loaded.data.tips.empty());
}

// The files' fish reach the settings they configure: every species of the spawner's order, named, and
// on every site a path of its own to wander.
TEST(GameData, EverySiteHasAPathForEachOfTheFourSpecies) {
    auto loaded = loadGameData(content::dataDirectory());
    ASSERT_FALSE(loaded.error) << loaded.error->message();
    const char* names[] = {"Sea Bass", "Orata", "Barracuda", "Amberjack"};
    // The index is the species' identity here: the readers must deliver them in this fixed order,
    // whatever order the file's keys have.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.data.species[i].fishName, names[i]);
        EXPECT_FALSE(loaded.data.species[i].fishImage.name.empty());
    }
    for (const content::LevelEntry& site : loaded.data.levels) {
        // Only the sum has to be above 0. A single species may have a count of 0 at a site, as
        // long as no mission there asks for it (see
        // BrokenLinksBetweenFilesNameTheCodeOrTheMarker).
        int fish = 0;
        for (const fish::SiteSpecies& species : site.siteFish) {
            fish += species.count;
            EXPECT_GE(species.path.size(), 3u) << site.name;  // a round to wander, not a point
        }
        EXPECT_GT(fish, 0) << site.name;
    }
}

// Each row plants one mistake in a fresh copy of the shipped files, so the rows cannot influence
// each other. A row sets either breakIt, an edit of the parsed JSON, or raw, text that replaces
// the file where the mistake could not be made by editing valid JSON. The indices in the rows
// refer to the shipped lists, so reordering or shortening those lists can require changes here.
TEST(GameData, ABrokenFileIsReportedByFileAndField) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(nlohmann::json&)> breakIt;  // null: the file is replaced by `raw`
        const char* raw;
        const char* expected;  // a part of the message
    };
    const Case cases[] = {
        {"missing field", "levels.json", [](nlohmann::json& j) { j["levels"][1].erase("fogDensity"); },
         nullptr, "field \"levels[1].fogDensity\": is missing"},
        {"wrong type", "levels.json", [](nlohmann::json& j) { j["levels"][0]["murkiness"] = "high"; },
         nullptr, "field \"levels[0].murkiness\": must be a number"},
        {"colour out of range", "levels.json",
         [](nlohmann::json& j) {
             // The list has its four numbers, so the length is right, and only the second channel,
             // 2.0, lies outside 0 to 1.
             j["levels"][2]["fogColor"] = {0.1, 2.0, 0.3, 1.0};
         },
         nullptr, "field \"levels[2].fogColor\": colour channels"},
        {"short colour", "levels.json",
         [](nlohmann::json& j) {
             j["levels"][2]["fogColor"] = {0.1, 0.2};
         },
         nullptr, "field \"levels[2].fogColor\": must be a list of 4 numbers"},
        {"fish band upside down", "levels.json",
         [](nlohmann::json& j) { j["levels"][0]["maxFishSpawnDepth"] = -1; }, nullptr,
         "levels[0].maxFishSpawnDepth"},
        {"no levels", "levels.json", [](nlohmann::json& j) { j["levels"] = nlohmann::json::array(); },
         nullptr, "field \"levels\": must be a non-empty list"},
        {"rain not a flag", "levels.json", [](nlohmann::json& j) { j["levels"][4]["rain"] = "sometimes"; },
         nullptr, "field \"levels[4].rain\": must be true or false"},
        {"geometry field", "levels.json",
         [](nlohmann::json& j) { j["levels"][3]["geometry"]["rocks"] = 1.5; }, nullptr,
         "field \"levels[3].geometry.rocks\": must be a whole number"},
        {"water clearer than the view reaches", "levels.json",
         [](nlohmann::json& j) { j["levels"][2]["visibility"] = 16; }, nullptr,
         "field \"levels[2].visibility\": must lie between 0.1 and 15"},
        {"no visibility at all", "levels.json", [](nlohmann::json& j) { j["levels"][1]["visibility"] = 0; },
         nullptr, "field \"levels[1].visibility\": must lie between 0.1 and 15"},
        {"kelp without a count", "levels.json",
         [](nlohmann::json& j) { j["levels"][3]["geometry"].erase("kelp"); }, nullptr,
         "field \"levels[3].geometry.kelp\": is missing"},
        {"too many corals", "levels.json",
         [](nlohmann::json& j) { j["levels"][0]["geometry"]["corals"] = 2001; }, nullptr,
         "field \"levels[0].geometry.corals\": must lie between 0 and 2000"},
        {"too few fish in a school", "levels.json",
         [](nlohmann::json& j) { j["levels"][0]["schools"][0]["numFish"] = 19; }, nullptr,
         "field \"levels[0].schools[0].numFish\": must lie between 20 and 60"},
        {"too many fish in a school", "levels.json",
         [](nlohmann::json& j) { j["levels"][4]["schools"][1]["numFish"] = 61; }, nullptr,
         "field \"levels[4].schools[1].numFish\": must lie between 20 and 60"},
        {"unknown mover", "levels.json",
         [](nlohmann::json& j) { j["levels"][1]["schools"][0]["mover"]["kind"] = "current"; }, nullptr,
         "field \"levels[1].schools[0].mover.kind\": must be \"random\", \"waypoints\" or \"none\""},
        {"school above the fish band", "levels.json",
         [](nlohmann::json& j) {
             // The first site's fish band runs from -2 down to -5, so a height of -1 is just above
             // it.
             j["levels"][0]["schools"][1]["position"] = {0, -1, 0};
         },
         nullptr, "field \"levels[0].schools[1].position\": must lie inside the site's fish band"},
        {"school over the floor's edge", "levels.json",
         [](nlohmann::json& j) {
             // The height of -3 is inside the first site's band of -2 to -5, which leaves x = 78
             // as the only thing wrong and the floor's edge as the only reason to refuse it.
             j["levels"][0]["schools"][1]["position"] = {78, -3, 0};
         },
         nullptr, "field \"levels[0].schools[1].position\": must lie over the sea floor"},
        {"school in the hills", "levels.json",
         [](nlohmann::json& j) {
             // The last site's bottom is near -23, so this point is well above the flat floor.
             // What refuses it is the height of the hill beneath it together with the school's
             // clearance.
             j["levels"][4]["schools"][1]["position"] = {-36, -19.0, 54};  // on a hill top
         },
         nullptr, "field \"levels[4].schools[1].position\": must lie floorClearance above the hills"},
        {"waypoint out of the band", "levels.json",
         [](nlohmann::json& j) {
             // Only the second waypoint is changed, and the message must carry its index, so that
             // one wrong point in a long list can be found.
             j["levels"][2]["schools"][0]["mover"]["waypoints"][1] = {0, -3, 0};
         },
         nullptr, "field \"levels[2].schools[0].mover.waypoints[1]\": must lie inside the site's fish band"},
        {"waypoint short of a number", "levels.json",
         [](nlohmann::json& j) {
             j["levels"][2]["schools"][0]["mover"]["waypoints"][0] = {0, -8};
         },
         nullptr, "field \"levels[2].schools[0].mover.waypoints[0]\": must be a list of 3 numbers"},
        {"waypoint mover without waypoints", "levels.json",
         [](nlohmann::json& j) {
             j["levels"][2]["schools"][0]["mover"]["waypoints"] = nlohmann::json::array();
         },
         nullptr, "field \"levels[2].schools[0].mover.waypoints\": must be a non-empty list"},
        {"destinations out of order", "levels.json",
         [](nlohmann::json& j) {
             // Both numbers could be valid alone; it is their order, 9 before 4, that breaks the
             // [least, most] pair.
             j["levels"][0]["schools"][1]["mover"]["positionChangeSpeed"] = {9, 4};
         },
         nullptr, "field \"levels[0].schools[1].mover.positionChangeSpeed\": must be [least, most]"},
        {"school fish too big", "levels.json",
         [](nlohmann::json& j) { j["levels"][3]["schools"][0]["look"]["size"] = 1.5; }, nullptr,
         "field \"levels[3].schools[0].look.size\": must lie between 0.05 and 1"},
        {"two schools of one name", "levels.json",
         [](nlohmann::json& j) {
             // The name is copied from the first school, and it is the second holder of the name
             // that gets reported. The expected text also contains the shipped name itself, so
             // renaming that school in levels.json means changing this row.
             j["levels"][1]["schools"][1]["name"] = j["levels"][1]["schools"][0]["name"];
         },
         nullptr,
         "field \"levels[1].schools[1].name\": \"Sand smelt\" is used by another school of this site"},
        {"school's name a path", "levels.json",
         [](nlohmann::json& j) { j["levels"][3]["schools"][1]["name"] = "Kelp/Bogue"; }, nullptr,
         "field \"levels[3].schools[1].name\": must be a name without a '/'"},
        {"schools not a list", "levels.json", [](nlohmann::json& j) { j["levels"][0]["schools"] = 3; },
         nullptr, "field \"levels[0].schools\": must be a list"},
        {"bad syntax", "levels.json", nullptr, "{ \"levels\": [ {,] }", "is not valid JSON"},
        {"not an object", "tips.json", nullptr, "[1, 2]", "must hold a JSON object"},
        {"tip not a text", "tips.json", nullptr, "{\"tips\": [\"a\", 3]}",
         "field \"tips\": must be a list of texts"},
        {"item code twice", "equipment.json",
         [](nlohmann::json& j) { j["fins"][1]["itemCode"] = j["wetsuits"][0]["itemCode"]; }, nullptr,
         "field \"fins[1].itemCode\": \"WS_Shorty3\" is used by another item"},
        {"no default speargun", "equipment.json",
         [](nlohmann::json& j) {
             // Clears the mark on every gun, leaving none as the default. The opposite mistake,
             // all of them marked, has a row of its own further down.
             for (auto& gun : j["spearguns"])
                 gun["defaultItem"] = false;
         },
         nullptr, "field \"spearguns\": needs one speargun marked defaultItem"},
        {"item value missing", "equipment.json", [](nlohmann::json& j) { j["masks"][0].erase("stealth"); },
         nullptr, "field \"masks[0].stealth\": is missing"},
        {
            "number past a double",
            "levels.json",
            nullptr,
            "{\"levels\": [{\"waterSurfaceLevel\": 1e400}]}",
            "cannot be read (",
        },
        {"number past a float", "levels.json", [](nlohmann::json& j) { j["levels"][1]["fogDensity"] = 1e39; },
         nullptr, "field \"levels[1].fogDensity\": must be a finite number"},
        {"whole number past 64 bits", "levels.json",
         [](nlohmann::json& j) {
             // This is 2^64, one more than an unsigned 64-bit integer can hold. No C++ integer
             // literal of a standard type fits it, so it is parsed from text, and the parser keeps
             // it as a floating-point number. That is why it is refused as not whole, while 2^64 -
             // 1 in the next row still fits an integer and gets as far as the range check.
             j["levels"][0]["geometry"]["rocks"] = nlohmann::json::parse("18446744073709551616");
         },
         nullptr, "field \"levels[0].geometry.rocks\": must be a whole number"},
        {"huge unsigned whole number", "levels.json",
         [](nlohmann::json& j) { j["levels"][0]["geometry"]["seed"] = 18446744073709551615ull; }, nullptr,
         "field \"levels[0].geometry.seed\": must lie between 0 and 1000000000"},
        {"rocks the wrong way round", "levels.json",
         [](nlohmann::json& j) {
             j["levels"][0]["geometry"]["rockSize"] = {2.0, 1.0};
         },
         nullptr, "field \"levels[0].geometry.rockSize\": must be [smallest, largest]"},
        {"spookiness past 1", "fish.json",
         [](nlohmann::json& j) { j["species"]["orata"]["spookiness"] = 1.5; }, nullptr,
         "field \"species.orata.spookiness\": must lie between 0 and 1"},
        {"size draw backwards", "fish.json",
         [](nlohmann::json& j) {
             // The pair is in order, 2.0 before 3.0, so a plain comparison of least and most would
             // let it pass. The rule is tighter: 0.6 x 3.0 = 1.8, and 2.0 exceeds that.
             j["species"]["seaBass"]["minScale"] = 2.0;
             j["species"]["seaBass"]["maxScale"] = 3.0;
         },
         nullptr, "field \"species.seaBass.minScale\": must not exceed 0.6 x maxScale"},
        {"species missing", "fish.json", [](nlohmann::json& j) { j["species"].erase("barracuda"); }, nullptr,
         "field \"species.barracuda\": is missing"},
        {"flock size a fraction", "fish.json",
         [](nlohmann::json& j) { j["species"]["amberjack"]["maxFlockSize"] = 4.5; }, nullptr,
         "field \"species.amberjack.maxFlockSize\": must be a whole number"},
        {"marking back to front", "fish.json",
         [](nlohmann::json& j) {
             j["species"]["barracuda"]["model"]["markings"][0]["along"] = {0.8, 0.2};
         },
         nullptr, "field \"species.barracuda.model.markings[0].along\": must be [start, end]"},
        {"model too long", "fish.json",
         [](nlohmann::json& j) { j["species"]["orata"]["model"]["length"] = 9; }, nullptr,
         "field \"species.orata.model.length\": must lie between 0.05 and 5"},
        {"no name", "fish.json", [](nlohmann::json& j) { j["species"]["orata"]["fishName"] = ""; }, nullptr,
         "field \"species.orata.fishName\": must not be empty"},
        {"path node above the fish band", "levels.json",
         [](nlohmann::json& j) {
             // Above the first site's band, whose upper edge is at -2, while x and z stay close to
             // the middle of the site.
             j["levels"][0]["fish"]["orata"]["path"][2] = {1.0, -1.0, 1.0};
         },
         nullptr, "field \"levels[0].fish.orata.path[2]\": must stand in the site's fish band"},
        {"path node off the floor", "levels.json",
         [](nlohmann::json& j) {
             // Only x is far out; the message must speak of the floor and not of the band.
             j["levels"][1]["fish"]["seaBass"]["path"][0] = {200.0, -6.0, 0.0};
         },
         nullptr, "field \"levels[1].fish.seaBass.path[0]\": must stand over the sea floor"},
        {"path node not a point", "levels.json",
         [](nlohmann::json& j) {
             j["levels"][1]["fish"]["seaBass"]["path"][1] = {1.0, -6.0};
         },
         nullptr, "field \"levels[1].fish.seaBass.path[1]\": must be a list of 3 numbers"},
        {"empty path", "levels.json",
         [](nlohmann::json& j) { j["levels"][4]["fish"]["amberjack"]["path"] = nlohmann::json::array(); },
         nullptr, "field \"levels[4].fish.amberjack.path\": must be a non-empty list"},
        {"negative count", "levels.json",
         [](nlohmann::json& j) { j["levels"][3]["fish"]["barracuda"]["count"] = -1; }, nullptr,
         "field \"levels[3].fish.barracuda.count\": must lie between 0 and 200"},
        {"category twice", "shop.json",
         [](nlohmann::json& j) { j["categories"][3]["categoryName"] = "Fins"; }, nullptr,
         "field \"categories[3].categoryName\": \"Fins\" names another category too"},
        {"shop code twice", "shop.json", [](nlohmann::json& j) { j["items"][4]["itemCode"] = "SG_Reef75"; },
         nullptr, "field \"items[4].itemCode\": \"SG_Reef75\" is used by another item"},
        {"misspelt category", "shop.json", [](nlohmann::json& j) { j["items"][8]["categoryName"] = "fins"; },
         nullptr, "field \"items[8].categoryName\": \"fins\" is not one of the shop's categories"},
        {"negative price", "shop.json", [](nlohmann::json& j) { j["items"][1]["itemPrice"] = -5; }, nullptr,
         "field \"items[1].itemPrice\": must lie between 0 and 1000000"},
        {"fractional price", "shop.json", [](nlohmann::json& j) { j["items"][1]["itemPrice"] = 2.5; },
         nullptr, "field \"items[1].itemPrice\": must be a whole number"},
        {"no items", "shop.json", [](nlohmann::json& j) { j["items"] = nlohmann::json::array(); }, nullptr,
         "field \"items\": must be a non-empty list"},
        // Names the dive log keeps, codes the preferences keep, and what start-up builds per site: each
        // held to what the game can keep or afford.
        {"site name longer than the dive log keeps", "levels.json",
         [](nlohmann::json& j) { j["levels"][0]["name"] = std::string(201, 's'); }, nullptr,
         "field \"levels[0].name\": must be at most 200 bytes long"},
        {"item name longer than the dive log keeps", "equipment.json",
         [](nlohmann::json& j) { j["fins"][0]["itemName"] = std::string(201, 'f'); }, nullptr,
         "field \"fins[0].itemName\": must be at most 200 bytes long"},
        {"fish name longer than the dive log keeps", "fish.json",
         [](nlohmann::json& j) { j["species"]["orata"]["fishName"] = std::string(201, 'o'); }, nullptr,
         "field \"species.orata.fishName\": must be at most 200 bytes long"},
        {"item code too long for its saved keys", "shop.json",
         [](nlohmann::json& j) { j["items"][3]["itemCode"] = std::string(600000, 'x'); }, nullptr,
         "field \"items[3].itemCode\": must be at most 64 bytes long"},
        {"model code too long for its saved keys", "equipment.json",
         [](nlohmann::json& j) { j["spearguns"][1]["itemCode"] = std::string(65, 'x'); }, nullptr,
         "field \"spearguns[1].itemCode\": must be at most 64 bytes long"},
        {"category name too long for its saved keys", "shop.json",
         [](nlohmann::json& j) { j["categories"][1]["categoryName"] = std::string(65, 'c'); }, nullptr,
         "field \"categories[1].categoryName\": must be at most 64 bytes long"},
        {"too many shop items", "shop.json",
         [](nlohmann::json& j) {
             // Adding 500 to a list that already has items passes the limit of 500 however many
             // are shipped. The copies also repeat an item code, yet the message expected is the
             // one about the size of the list.
             for (int i = 0; i < 500; ++i)
                 j["items"].push_back(j["items"][0]);
         },
         nullptr, "field \"items\": must hold at most 500 items"},
        {"path of too many nodes", "levels.json",
         [](nlohmann::json& j) {
             nlohmann::json& path = j["levels"][0]["fish"]["orata"]["path"];
             // Stops at 1001 nodes, one more than allowed, whatever the length of the shipped
             // path. The copies are valid nodes, so nothing but their number is wrong.
             while (path.size() <= 1000)
                 path.push_back(path[0]);
         },
         nullptr, "field \"levels[0].fish.orata.path\": must hold at most 1000 items"},
        {"too many schools", "levels.json",
         [](nlohmann::json& j) {
             nlohmann::json& schools = j["levels"][1]["schools"];
             // Ends with 21 schools, one past the limit. The copies share one name, which is a
             // mistake too, but the limit must be what is reported.
             while (schools.size() <= 20)
                 schools.push_back(schools[0]);
         },
         nullptr, "field \"levels[1].schools\": must hold at most 20 items"},
        {"too many school fish on a site", "levels.json",
         [](nlohmann::json& j) {
             nlohmann::json& schools = j["levels"][4]["schools"];
             // A copy and not a reference, because the next line replaces the list that the school
             // is taken from.
             const nlohmann::json school = schools[0];
             schools = nlohmann::json::array();
             // Ten schools of 60 fish make exactly 600, which is allowed; the eleventh takes the
             // sum to 660, so the message points at index 10. Eleven is below the limit of 20
             // schools, and 60 is the most one school may have, so no other limit is passed on the
             // way.
             for (int i = 0; i < 11; ++i) {
                 schools.push_back(school);
                 // Each copy needs a name of its own, or the load could stop at the rule against
                 // two schools of one name before it has added up the fish.
                 schools.back()["name"] = "School " + std::to_string(i);
                 schools.back()["numFish"] = 60;
             }
         },
         nullptr, "field \"levels[4].schools[10].numFish\": takes the site's schools past 600 fish in all"},
        // Mistakes a reader can see only by looking across slots, species or fields.
        {"a speargun in the fins' list", "equipment.json",
         [](nlohmann::json& j) {
             // The gun is moved and not just copied: left in both lists, its item code would
             // appear twice, which is a mistake of another kind. The copy has to be taken before
             // the erase in the next statement.
             j["fins"][1] = j["spearguns"][1];
             j["spearguns"].erase(1);
         },
         nullptr, "field \"fins[1].power\": must be 0: only a speargun fires"},
        {"a gun's bands on a mask", "equipment.json",
         [](nlohmann::json& j) { j["masks"][0]["model"]["rubbers"] = 1; }, nullptr,
         "field \"masks[0].model.rubbers\": belongs to a speargun's model only"},
        {"every speargun the default", "equipment.json",
         [](nlohmann::json& j) {
             // With all of them marked, the first keeps the role and the second is the one
             // reported.
             for (auto& gun : j["spearguns"])
                 gun["defaultItem"] = true;
         },
         nullptr, "field \"spearguns[1].defaultItem\": spearguns[0] is the default already"},
        {"an unknown species at a site", "levels.json",
         [](nlohmann::json& j) { j["levels"][2]["fish"]["shark"] = j["levels"][2]["fish"]["orata"]; }, nullptr,
         "field \"levels[2].fish.shark\": is not one of the species"},
        {"an unknown species in the file", "fish.json",
         [](nlohmann::json& j) { j["species"]["shark"] = j["species"]["orata"]; }, nullptr,
         "field \"species.shark\": is not one of the species"},
        {"flock bounds crossed", "fish.json",
         [](nlohmann::json& j) {
             // Each bound is a whole number above 0; the mistake is that the smallest flock of 10
             // is larger than the largest of 2.
             j["species"]["orata"]["minFlockSize"] = 10;
             j["species"]["orata"]["maxFlockSize"] = 2;
         },
         nullptr, "field \"species.orata.minFlockSize\": must not exceed maxFlockSize"},
        {"a line break in a store page", "stores.json",
         [](nlohmann::json& j) { j["androidStore"] = "https://play.example/app\nmore"; }, nullptr,
         "field \"androidStore\": must be a market://, itms-apps:// or https:// address, without spaces"},
        {"a NUL in a store page", "stores.json",
         [](nlohmann::json& j) { j["appleStore"] = std::string("itms-apps://app\0id", 19); }, nullptr,
         "field \"appleStore\": must be a market://, itms-apps:// or https:// address, without spaces"},
        {"level 0", "map.json", [](nlohmann::json& j) { j["markers"][0]["levelIndex"] = 0; }, nullptr,
         "field \"markers[0].levelIndex\": must lie between 1 and 1000"},
        {"a level's second marker", "map.json", [](nlohmann::json& j) { j["markers"][3]["levelIndex"] = 2; },
         nullptr, "field \"markers[3].levelIndex\": level 2 has another marker"},
        {"experience out of reach", "map.json", [](nlohmann::json& j) { j["markers"][4]["requiredXP"] = 60; },
         nullptr, "field \"markers[4].requiredXP\": must lie between 0 and 50"},
        {"off the map", "map.json", [](nlohmann::json& j) { j["markers"][2]["position"] = {0.5, 1.2}; },
         nullptr, "field \"markers[2].position[1]\": must lie between 0 and 1"},
        {"a trophy no fish reaches", "fish.json",
         [](nlohmann::json& j) { j["species"]["orata"]["trophyWeight"] = 2000; }, nullptr,
         "field \"species.orata.trophyWeight\": must be below 1575"},
        {"an unknown mission kind", "missions.json",
         [](nlohmann::json& j) { j["sites"][0]["missions"][1]["kind"] = "landShark"; }, nullptr,
         "field \"sites[0].missions[1].kind\": must be one of \"landSpecies\", \"landCount\""},
        {"a mission for an unknown species", "missions.json",
         [](nlohmann::json& j) { j["sites"][0]["missions"][0]["species"] = "shark"; }, nullptr,
         "field \"sites[0].missions[0].species\": must be one of the species"},
        {"a photo without its distance", "missions.json",
         [](nlohmann::json& j) {
             // Changing the kind alone makes metres a required field, which the shipped mission
             // does not have. Which fields a mission needs depends on its kind.
             j["sites"][1]["missions"][0]["kind"] = "photo";
         },
         nullptr, "field \"sites[1].missions[0].metres\": is missing"},
        {"a photo from too far", "missions.json",
         [](nlohmann::json& j) {
             // The kind has to change along with the distance, since the range of metres is
             // checked for a photo mission. These two rows stand in for
             // EveryNumberIsHeldToItsRange, which takes its objects from the shipped files and
             // passes over a mission kind that is not used there.
             j["sites"][1]["missions"][0]["kind"] = "photo";
             // Just past the upper end of 30; the row below tries 0.49, just under the lower end
             // of 0.5.
             j["sites"][1]["missions"][0]["metres"] = 30.01;
         },
         nullptr, "field \"sites[1].missions[0].metres\": must lie between 0.5 and 30"},
        {"a photo from too near", "missions.json",
         [](nlohmann::json& j) {
             j["sites"][1]["missions"][0]["kind"] = "photo";
             j["sites"][1]["missions"][0]["metres"] = 0.49;
         },
         nullptr, "field \"sites[1].missions[0].metres\": must lie between 0.5 and 30"},
        {"a count of none", "missions.json", [](nlohmann::json& j) { j["sites"][0]["missions"][1]["count"] = 0; },
         nullptr, "field \"sites[0].missions[1].count\": must lie between 1 and 1000"},
        {"a breath past the whole", "missions.json",
         [](nlohmann::json& j) { j["sites"][0]["missions"][4]["percent"] = 120; }, nullptr,
         "field \"sites[0].missions[4].percent\": must lie between 1 and 100"},
        {"two missions of one id", "missions.json",
         [](nlohmann::json& j) { j["sites"][0]["missions"][3]["id"] = "orata"; }, nullptr,
         "field \"sites[0].missions[3].id\": \"orata\" is the id of another mission of the site"},
        {"an id that is no plain name", "missions.json",
         [](nlohmann::json& j) { j["sites"][0]["missions"][3]["id"] = "bottom 20"; }, nullptr,
         "field \"sites[0].missions[3].id\": must hold only letters, digits"},
        {"too few missions", "missions.json",
         [](nlohmann::json& j) {
             // Trims from the end until two missions are left, one fewer than the least allowed,
             // however many the site has.
             auto& list = j["sites"][1]["missions"];
             while (list.size() > 2) list.erase(list.size() - 1);
         },
         nullptr, "field \"sites[1].missions\": must hold 3 to 6 missions"},
        {"too many missions", "missions.json",
         [](nlohmann::json& j) {
             auto& list = j["sites"][0]["missions"];
             // The rows above edit missions[4] of this site, so it has at least five missions, and
             // two more make at least seven, past the limit of six.
             for (int i = 0; i < 2; ++i) {
                 list.push_back(list[0]);
                 // The copies would otherwise repeat the first mission's id and could be refused
                 // for that instead of for their number.
                 list.back()["id"] = "more" + std::to_string(i);
             }
         },
         nullptr, "field \"sites[0].missions\""},
        {"a site listed twice", "missions.json",
         [](nlohmann::json& j) { j["sites"][2]["site"] = j["sites"][0]["site"]; }, nullptr,
         "field \"sites[2].site\": \"Coral Shallows\" has missions listed twice"},
    };
    // Runs one load per row. The message has to contain the full path of the changed file as well
    // as the expected part, so an error about the right field in the wrong file does not pass.
    for (const Case& c : cases) {
        fs::path dir = freshDir("broken");
        copyShipped(dir);
        // An empty std::function tests as false, which is how a row with raw text is told from one
        // with an edit.
        if (c.breakIt) {
            nlohmann::json j = readJson(dir / c.file);
            c.breakIt(j);
            writeText(dir / c.file, j.dump(2));
        } else {
            writeText(dir / c.file, c.raw);
        }
        auto loaded = loadGameData(dir.string());
        // Has to be an ASSERT, because the error is dereferenced on the next line. It ends the
        // whole test, so the rows after a failing one are not tried.
        ASSERT_TRUE(loaded.error) << c.what;
        const std::string message = loaded.error->message();
        EXPECT_NE(message.find((dir / c.file).string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
        fs::remove_all(dir);
    }
}

// The shipped missions read linked to their sites and species, and a made-up photo mission reads
// with the display name its pictures' fish carry.
TEST(GameData, MissionsAreLinkedToTheirSitesAndSpecies) {
    fs::path dir = freshDir("missions");
    copyShipped(dir);
    nlohmann::json j = readJson(dir / "missions.json");
    // The nested pairs, each starting with a text, build a JSON object. Assigning it replaces the
    // mission whole, so no field of the old one is left over. The load can only succeed if
    // barracuda swim at this site, since a mission for a species with a count of 0 is refused.
    j["sites"][4]["missions"][0] = {
        {"id", "snap"}, {"kind", "photo"}, {"species", "barracuda"}, {"metres", 2.5}, {"reward", 70}};
    writeText(dir / "missions.json", j.dump(2));
    auto loaded = loadGameData(dir.string());
    ASSERT_FALSE(loaded.error) << loaded.error->message();
    const auto& sites = loaded.data.missions;
    // Also guards the loop below, which uses the index of a mission list on the levels as well.
    ASSERT_EQ(sites.size(), loaded.data.levels.size()) << "every shipped site has missions";
    for (std::size_t i = 0; i < sites.size(); ++i) {
        // Level numbers count from 1 while the list counts from 0, so sites[0] belongs to level 1.
        EXPECT_EQ(sites[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(sites[i].site, loaded.data.levels[i].name);
    }
    const missions::Mission& snap = sites[4].missions[0];
    EXPECT_EQ(snap.kind, missions::Kind::Photo);
    // The file says "barracuda", the key of the species in fish.json; what is read back is its
    // display name, "Barracuda".
    EXPECT_EQ(snap.species, "Barracuda");
    EXPECT_FLOAT_EQ(snap.metres, 2.5f);
    EXPECT_EQ(snap.reward, 70);
    EXPECT_EQ(sites[0].missions[0].species, "Orata");
    fs::remove_all(dir);
}

// Every field the shipped files hold is read: leaving any one out stops the load and names it, so no
// value of a site or an item can fall back to a default unnoticed.
TEST(GameData, EveryShippedFieldIsRequired) {
    // Names one object in two notations, for finding it and for recognising it in a message. The
    // two are written by hand and must agree, or the test would look for a field under the wrong
    // path.
    struct Where {
        const char* file;
        nlohmann::json::json_pointer object;  // the object whose keys are each left out in turn
        // Ends in a dot so that a key can be appended directly; for the top object of a file it is
        // empty, and the key stands alone.
        std::string path;                     // its path in the messages
    };
    using ptr = nlohmann::json::json_pointer;
    const Where places[] = {
        {"levels.json", ptr("/levels/2"), "levels[2]."},
        {"levels.json", ptr("/levels/2/geometry"), "levels[2].geometry."},
        {"levels.json", ptr("/levels/2/schools/0"), "levels[2].schools[0]."},
        {"levels.json", ptr("/levels/2/schools/0/mover"), "levels[2].schools[0].mover."},
        {"levels.json", ptr("/levels/2/schools/0/look"), "levels[2].schools[0].look."},
        {"levels.json", ptr("/levels/2/schools/1/mover"), "levels[2].schools[1].mover."},
        {"equipment.json", ptr("/spearguns/1"), "spearguns[1]."},
        {"equipment.json", ptr("/spearguns/1/model"), "spearguns[1].model."},
        {"equipment.json", ptr("/wetsuits/0"), "wetsuits[0]."},
        {"equipment.json", ptr("/fins/2"), "fins[2]."},
        {"equipment.json", ptr("/masks/1"), "masks[1]."},
        {"equipment.json", ptr("/weights/0/model"), "weights[0].model."},
        {"levels.json", ptr("/levels/2/fish/orata"), "levels[2].fish.orata."},
        {"fish.json", ptr("/species/seaBass"), "species.seaBass."},
        {"fish.json", ptr("/species/orata/model"), "species.orata.model."},
        {"fish.json", ptr("/species/barracuda/model/analFin"), "species.barracuda.model.analFin."},
        {"fish.json", ptr("/species/amberjack/model/markings/1"), "species.amberjack.model.markings[1]."},
        {"fish.json", ptr("/species/amberjack/model/dorsalFins/0"), "species.amberjack.model.dorsalFins[0]."},
        {"tips.json", ptr(""), ""},
        {"ads.json", ptr(""), ""},
        {"stores.json", ptr(""), ""},
        {"shop.json", ptr("/categories/2"), "categories[2]."},
        {"shop.json", ptr("/items/5"), "items[5]."},
        {"map.json", ptr("/markers/1"), "markers[1]."},
        {"missions.json", ptr("/sites/1"), "sites[1]."},
        {"missions.json", ptr("/sites/0/missions/0"), "sites[0].missions[0]."},
        {"missions.json", ptr("/sites/0/missions/1"), "sites[0].missions[1]."},
        {"missions.json", ptr("/sites/0/missions/3"), "sites[0].missions[3]."},
        {"missions.json", ptr("/sites/0/missions/4"), "sites[0].missions[4]."},
        {"missions.json", ptr("/sites/1/missions/2"), "sites[1].missions[2]."},
    };
    // One directory serves all rows here, unlike in the tables above, so each row has to put its
    // file back before the next one starts.
    fs::path dir = freshDir("required");
    copyShipped(dir);
    int checked = 0;
    for (const Where& w : places) {
        const nlohmann::json shipped = readJson(fs::path(content::dataDirectory()) / w.file);
        // Walks the untouched object and erases from a copy of it, so the loop does not change
        // what it is iterating over. Each key gets a load of its own with every other key in
        // place.
        for (const auto& [key, value] : shipped.at(w.object).items()) {
            if (value.is_object()) continue;  // its own fields are left out in a row of their own
            nlohmann::json broken = shipped;
            broken.at(w.object).erase(key);
            writeText(dir / w.file, broken.dump());
            auto loaded = loadGameData(dir.string());
            // For the row of levels[2] and the key fogDensity this gives: field
            // "levels[2].fogDensity": is missing.
            const std::string expected = "field \"" + w.path + key + "\": is missing";
            ASSERT_TRUE(loaded.error) << w.file << " without " << w.path << key;
            EXPECT_NE(loaded.error->message().find(expected), std::string::npos)
                << expected << " / " << loaded.error->message();
            ++checked;
        }
        // Restores the file. Without this, the version lacking its last key would still be there
        // for the next row, and a load could stop on it instead of on the file that row breaks.
        writeText(dir / w.file, shipped.dump());
    }
    // Guards against a test that passes because it looked at nothing, for example if the objects
    // held little but nested objects, which the loop skips.
    EXPECT_GT(checked, 40);
    fs::remove_all(dir);
}

// The files must agree with each other: the dive dresses the diver by the codes the shop stores, and the
// map's markers load levels by number.
TEST(GameData, BrokenLinksBetweenFilesNameTheCodeOrTheMarker) {
    // Every file here is well-formed and in range by itself; the mistake shows only when two of
    // them are compared. The file blamed need not be the one that was changed, so the two are
    // given separately: taking an item out of shop.json is reported against equipment.json, whose
    // model is then sold by nobody.
    struct Case {
        const char* what;
        const char* file;  // the one changed
        std::function<void(nlohmann::json&)> breakIt;
        const char* named;     // the file the message names
        const char* expected;  // a part of the message
    };
    const Case cases[] = {
        {"a shop item without a model", "shop.json",
         [](nlohmann::json& j) { j["items"][9]["itemCode"] = "FN_Rubber"; }, "shop.json",
         "field \"items[9].itemCode\": \"FN_Rubber\" has no equipment model in"},
        {"a model on sale nowhere", "shop.json", [](nlohmann::json& j) { j["items"].erase(11); },
         "equipment.json", "field \"masks[1].itemCode\": \"MK_LowVolume\" is sold by no item of"},
        {"a speargun filed under the fins", "shop.json",
         [](nlohmann::json& j) { j["items"][1]["categoryName"] = "Fins"; }, "shop.json",
         "field \"items[1].categoryName\": \"SG_Reef75\" is one of the spearguns of"},
        {"fins filed under the spearguns", "shop.json",
         [](nlohmann::json& j) { j["items"][8]["categoryName"] = "Spearguns"; }, "shop.json",
         "field \"items[8].categoryName\": \"FN_Fibre\" is one of the fins of"},
        {"a marker past the last level", "map.json",
         [](nlohmann::json& j) { j["markers"][4]["levelIndex"] = 6; }, "map.json",
         "field \"markers[4].levelIndex\": the marker opens level 6, but"},
        {"missions of a site that is not", "missions.json",
         [](nlohmann::json& j) { j["sites"][3]["site"] = "Atlantis"; }, "missions.json",
         "field \"sites[3].site\": \"Atlantis\" is the name of no site of"},
        {"a site renamed under its missions", "levels.json",
         [](nlohmann::json& j) { j["levels"][0]["name"] = "Coral Garden"; }, "missions.json",
         "field \"sites[0].site\": \"Coral Shallows\" is the name of no site of"},
        {"a species the site never draws", "levels.json",
         [](nlohmann::json& j) { j["levels"][2]["fish"]["barracuda"]["count"] = 0; }, "missions.json",
         "field \"sites[2].missions[0].species\": no barracuda swims at Rocky Reef (its count is 0)"},
    };
    for (const Case& c : cases) {
        fs::path dir = freshDir("links");
        copyShipped(dir);
        nlohmann::json j = readJson(dir / c.file);
        c.breakIt(j);
        writeText(dir / c.file, j.dump(2));
        auto loaded = loadGameData(dir.string());
        ASSERT_TRUE(loaded.error) << c.what;
        const std::string message = loaded.error->message();
        // Searching backwards from position 0 can match only there, so this checks that the
        // message starts with the path. A plain find would not do, because a message about a link
        // can mention the other file further on.
        EXPECT_EQ(message.rfind((dir / c.named).string(), 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
        fs::remove_all(dir);
    }
}

// A key given twice in one object is refused, named by its path, in every data file: the parser would
// keep the last one silently.
TEST(GameData, AKeyGivenTwiceIsRefusedByItsPath) {
    // Works on the text of the file, since a parsed object cannot hold a key twice. Each
    // replacement ends with the text it replaced, so the shipped value that follows still has its
    // key and the result stays valid JSON: a fogDensity of 1e30 comes first, then the key again
    // with its shipped value.
    struct Case {
        const char* file;
        const char* find;     // the first occurrence of this text ...
        const char* replace;  // ... becomes this
        const char* expected;
    };
    const Case cases[] = {
        {"levels.json", "\"fogDensity\": ", "\"fogDensity\": 1e30, \"fogDensity\": ",
         "field \"levels[0].fogDensity\": is given twice"},
        {"shop.json", "\"itemPrice\": ", "\"itemPrice\": 0, \"itemPrice\": ",
         "field \"items[0].itemPrice\": is given twice"},
        {"stores.json", "\"appleStore\"", "\"androidStore\": \"https://a.example\", \"appleStore\"",
         "field \"androidStore\": is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path dir = freshDir("twice");
        copyShipped(dir);
        std::ifstream in(dir / c.file);
        // Takes in the file byte by byte, spaces and line breaks included. The search texts depend
        // on the file's layout, such as the single space after a colon.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = text.find(c.find);
        // Shows that the text to replace is still there; replace() would throw on npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.find), c.replace);
        writeText(dir / c.file, text);
        auto loaded = loadGameData(dir.string());
        ASSERT_TRUE(loaded.error);
        EXPECT_NE(loaded.error->message().find(c.expected), std::string::npos) << loaded.error->message();
        fs::remove_all(dir);
    }
}

TEST(GameData, TheShippedShopSellsEveryModelAndTheMapOpensEverySite) {
    auto loaded = loadGameData(content::dataDirectory());
    ASSERT_FALSE(loaded.error) << loaded.error->message();
    const content::GameData& d = loaded.data;
    std::size_t models = 0;
    // Each entry of kSlotLists holds a pointer to the member of the equipment that is that slot's
    // list, so the sum covers whatever slots the content code names. Equal totals suffice here:
    // the load itself has already refused codes used twice, items without a model and models not
    // on sale.
    for (const content::SlotList& slot : content::kSlotLists)
        models += (d.equipment.*slot.items).size();
    EXPECT_EQ(d.shop.items.size(), models);
    // One free default per category, so a first dive never lacks gear.
    for (const auto& c : d.shop.categories) {
        int free = 0;
        for (const auto& i : d.shop.items)
            free += i.categoryName == c.categoryName && i.defaultItem && i.itemPrice == 0 ? 1 : 0;
        // Exactly one is required, so a second free default in a category fails as well as none.
        EXPECT_EQ(free, 1) << c.categoryName;
    }
    // Equal numbers mean a marker for every site, because the load refuses a second marker for a
    // level and a marker past the last one.
    ASSERT_EQ(d.markers.size(), d.levels.size());
    EXPECT_EQ(d.markers.front().requiredXP, 0.0f);  // the first site is open from the start
    // Strictly rising, so no two sites open at the same experience.
    for (std::size_t i = 1; i < d.markers.size(); ++i)
        EXPECT_GT(d.markers[i].requiredXP, d.markers[i - 1].requiredXP) << "marker " << i;
}

// A school's numbers reach its settings as the file gives them, the floor's clearance counted from the
// top of the site's hills; a site may have no schools at all.
TEST(GameData, SchoolsAreReadIntoTheirSettings) {
    // Covers three kinds of mover and the empty list in a single load: site 1's second school gets
    // a made-up random mover, site 2 loses its schools, site 3's second school gets the mover
    // "none", and site 3's first school stays as shipped with its waypoints.
    fs::path dir = freshDir("schools");
    copyShipped(dir);
    nlohmann::json j = readJson(dir / "levels.json");
    j["levels"][1]["schools"] = nlohmann::json::array();
    // A reference into j, which is used again after the load to compare the settings with what was
    // written. It stays valid because the later edits replace values elsewhere and do not move
    // this list.
    nlohmann::json& random = j["levels"][0]["schools"][1];
    random["mover"] = {
        {"kind", "random"}, {"moveRange", 2.5}, {"moveSpeed", 0.4}, {"positionChangeSpeed", {3, 7}}};
    nlohmann::json& still = j["levels"][2]["schools"][1];
    // A mover of this kind needs no field besides its kind; range and speed belong to the others.
    still["mover"] = {{"kind", "none"}};
    writeText(dir / "levels.json", j.dump(2));

    auto loaded = loadGameData(dir.string());
    ASSERT_FALSE(loaded.error) << loaded.error->message();
    const auto& levels = loaded.data.levels;
    EXPECT_TRUE(levels[1].schools.empty());

    const schools::SchoolSettings& r = levels[0].schools[1];
    EXPECT_EQ(r.name, random["name"].get<std::string>());
    EXPECT_EQ(r.numFish, random["numFish"].get<int>());
    EXPECT_EQ(r.mover, schools::SchoolMover::Random);
    EXPECT_FLOAT_EQ(r.moveRange, 2.5f);
    EXPECT_FLOAT_EQ(r.moveSpeed, 0.4f);
    EXPECT_EQ(r.positionChangeSpeed, engine::Vec2(3.0f, 7.0f));
    // The file counts the clearance from the hill tops and the setting counts it from the flat
    // floor, so the hills' height is added on reading: 1.5 in the file over hills 3 high would
    // become 4.5. Code that uses the setting must not add the hills again.
    EXPECT_FLOAT_EQ(r.floorClearance, random["floorClearance"].get<float>() + levels[0].geometry.hillHeight);
    EXPECT_FLOAT_EQ(r.surfaceClearance, random["surfaceClearance"].get<float>());
    EXPECT_FLOAT_EQ(r.look.size, random["look"]["size"].get<float>());

    const schools::SchoolSettings& w = levels[2].schools[0];
    const nlohmann::json& shipped = j["levels"][2]["schools"][0];
    EXPECT_EQ(w.mover, schools::SchoolMover::Waypoints);
    ASSERT_EQ(w.waypoints.size(), shipped["mover"]["waypoints"].size());
    // Looks at the third number of the last waypoint, which catches a list read short or out of
    // order as well as axes that were swapped.
    EXPECT_FLOAT_EQ(w.waypoints.back().z, shipped["mover"]["waypoints"].back()[2].get<float>());
    // The key is moveSpeed for both kinds of mover, but it lands in waypointSpeed here and in
    // moveSpeed for the random one above.
    EXPECT_FLOAT_EQ(w.waypointSpeed, shipped["mover"]["moveSpeed"].get<float>());
    EXPECT_FLOAT_EQ(w.turnSpeed, shipped["mover"]["turnSpeed"].get<float>());
    EXPECT_EQ(levels[2].schools[1].mover, schools::SchoolMover::None);
    fs::remove_all(dir);
}

TEST(GameData, AMissingFileIsNamed) {
    fs::path dir = freshDir("missing");
    copyShipped(dir);
    // Taken out of a complete copy, so that it is the one file that cannot be found.
    fs::remove(dir / "tips.json");
    auto loaded = loadGameData(dir.string());
    ASSERT_TRUE(loaded.error);
    EXPECT_NE(loaded.error->message().find("tips.json: cannot be read"), std::string::npos);
    fs::remove_all(dir);
}

// Runs the built program, to show that an error from the load really stops the start and reaches
// the error output. It covers the stages a load can fail at: a wrong type, text the parser cannot
// take, a value that is refused, and a link between two files.
TEST(GameData, TheGameRefusesToStartOnABrokenFileWithExitCodeTwo) {
    struct Case {
        const char* file;
        std::function<void(nlohmann::json&)> breakIt;  // null: the file is replaced by `raw`
        const char* raw;
        const char* expected;  // a part of the message
    };
    // The two large numbers fail at different stages. 1e400 is beyond a double, so the parser
    // gives up and the message names only the file. 3e38 still fits a float, whose largest value
    // is about 3.4e38, so it is read and the message can name the field.
    const Case cases[] = {
        {"levels.json", nullptr, "{\"levels\": [{\"name\": 3}]}", "levels[0].name"},
        {"levels.json", nullptr, "{\"levels\": [{\"waterSurfaceLevel\": 1e400}]}",
         "levels.json: cannot be read ("},
        {"levels.json", nullptr, "{\"levels\": [{\"name\": \"x\", \"waterSurfaceLevel\": 3e38}]}",
         "levels[0].waterSurfaceLevel"},
        {"shop.json", [](nlohmann::json& j) { j["items"][0]["itemCode"] = "SG_Nowhere"; }, nullptr,
         "\"SG_Nowhere\""},
    };
    for (const Case& c : cases) {
        fs::path dir = freshDir("binary");
        copyShipped(dir);
        if (c.breakIt) {
            nlohmann::json j = readJson(dir / c.file);
            c.breakIt(j);
            writeText(dir / c.file, j.dump());
        } else {
            writeText(dir / c.file, c.raw);
        }
        // The data directory is passed through the environment, while the preferences and the
        // error output go into the same temporary directory, so one remove_all clears everything
        // the run leaves behind. The quotes keep a path with spaces in one piece for the shell.
        const std::string cmd = "APNEA_DATA='" + dir.string() + "' '" + APNEA_BINARY +
                                "' --headless --frames 1 --prefs '" + (dir / "p.json").string() + "' 2>" +
                                (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status and not the exit code, so it has to be taken apart:
        // first whether the process ended by itself, then with which code. A shell that cannot
        // find the program ends with 127, which the check for 2 does not accept.
        ASSERT_TRUE(WIFEXITED(status)) << c.file << ": " << c.expected;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.file << ": " << c.expected;
        // system() returns after the child has ended, so the file is complete by now.
        std::ifstream err(dir / "err.txt");
        const std::string text((std::istreambuf_iterator<char>(err)), {});
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(dir / "p.json"));  // nothing was played, nothing written
        fs::remove_all(dir);
    }
}

// A data file is read only when it is a regular file of a sane size: a pipe would hang the start, a
// device read without end.
TEST(GameData, OnlyARegularFileOfASaneSizeIsRead) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> put;  // puts something in place of levels.json
        const char* expected;
    };
    // The device is reached through a symbolic link, and the message must still say device: what
    // counts is what the link points to. An ASSERT inside one of these functions leaves only that
    // function, not the test; the load that follows would then fail on an absent file with another
    // message.
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is a pipe"},
        {"an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a device"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "it is a directory"},
        {"a huge file",
         [](const fs::path& p) {
             std::ofstream out(p);
             // The long text alone is as large as the limit, and the JSON around it adds 16 bytes,
             // which takes the file past it. Apart from its size the file is valid JSON.
             out << "{\"levels\": [\"" << std::string(content::kMaxDataFileBytes, 'x') << "\"]}";
         },
         "it is larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        fs::path dir = freshDir("irregular");
        copyShipped(dir);
        // The name has to be free first: mkfifo, create_symlink and create_directory do not
        // replace an existing file.
        fs::remove(dir / "levels.json");
        c.put(dir / "levels.json");
        auto loaded = loadGameData(dir.string());
        ASSERT_TRUE(loaded.error) << c.what;
        const std::string message = loaded.error->message();
        EXPECT_NE(message.find((dir / "levels.json").string() + ": cannot be read (" + c.expected),
                  std::string::npos)
            << c.what << ": " << message;
        // Removes the symbolic link itself and does not follow it to the device.
        fs::remove_all(dir);
    }
}

// One object of a file that a table speaks of: its JSON pointer and its path in the messages.
struct Instance {
    std::string pointer, path;
};

// "levels[].geometry" -> /levels/1/geometry, levels[1].geometry: the first object at the table's place
// that meets its condition, the second item of each list tried first ("*" tries every member).
std::optional<Instance> firstInstance(const nlohmann::json& file, const content::TableInfo& table) {
    std::vector<std::string> steps;
    // Cuts the place at its dots. With "levels[].geometry", 17 characters long, the first step
    // ends at 8, the next starts at 9, finds no further dot and so ends at 17, and 18 then stops
    // the loop. An empty place gives no steps at all, which stands for the top object of the file.
    for (std::size_t from = 0, dot; !table.where.empty() && from <= table.where.size(); from = dot + 1) {
        dot = std::min(table.where.find('.', from), table.where.size());
        steps.push_back(table.where.substr(from, dot - from));
    }
    // A depth-first search that backs out of dead ends. It is a std::function so that it can call
    // itself, and it takes `at` by value, so each branch extends its own copy and a failed branch
    // leaves nothing in the result of the next.
    std::function<std::optional<Instance>(const nlohmann::json&, std::size_t, Instance)> walk =
        [&](const nlohmann::json& node, std::size_t step, Instance at) -> std::optional<Instance> {
        if (step == steps.size()) {
            // Tables for one kind of object carry a key and the text it must have, such as a
            // mission's kind. An object without that key does not match, and the search goes on
            // with the next one.
            const bool meets = !table.only || (node.contains(table.only->key) &&
                                               node.at(table.only->key) == table.only->text);
            return meets ? std::optional<Instance>(at) : std::nullopt;
        }
        if (steps[step] == "*") {
            if (!node.is_object()) return std::nullopt;
            for (const auto& [key, member] : node.items()) {
                // The dot goes between names only, so a name at the top of the file does not start
                // with one.
                auto found = walk(member, step + 1,
                                  {at.pointer + "/" + key, at.path + (at.path.empty() ? "" : ".") + key});
                if (found) return found;
            }
            return std::nullopt;
        }
        std::string key = steps[step];
        const bool list = key.ends_with("[]");
        // Takes off the two brackets: "schools[]" looks up the key "schools" and then goes through
        // its items.
        if (list) key.resize(key.size() - 2);
        // An absent key is not an error here but the end of this branch, so an item without the
        // object is passed over in favour of one that has it.
        if (!node.is_object() || !node.contains(key)) return std::nullopt;
        at.pointer += "/" + key;
        at.path += (at.path.empty() ? "" : ".") + key;
        const nlohmann::json& next = node.at(key);
        if (!list) return walk(next, step + 1, at);
        if (!next.is_array()) return std::nullopt;
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < next.size(); ++i)
            order.push_back(i);
        // Three items are tried in the order 1, 0, 2, and a single item stays at 0. With index 1,
        // a message that printed 0 for whatever item was wrong would be noticed.
        if (order.size() > 1) std::swap(order[0], order[1]);
        for (std::size_t i : order) {
            const std::string index = std::to_string(i);
            // The same item is written /1 in the pointer and [1] in the path.
            auto found = walk(next[i], step + 1, {at.pointer + "/" + index, at.path + "[" + index + "]"});
            if (found) return found;
        }
        return std::nullopt;
    };
    return walk(file, 0, {});
}

// Every number of every table, in the file where the table's objects sit: a value at each end of its
// range gets past the range check, a value just beyond either end is refused, naming the file and
// the field.
TEST(GameData, EveryNumberIsHeldToItsRange) {
    using ptr = nlohmann::json::json_pointer;
    // Shared by all tables; the loads change one file at a time, and it is put back at the end of
    // its table.
    fs::path dir = freshDir("ranges");
    copyShipped(dir);
    const std::vector<content::TableInfo> tables = content::dataTables();
    // An empty list would let the test pass without trying a number.
    ASSERT_FALSE(tables.empty());
    for (const content::TableInfo& table : tables) {
        const nlohmann::json shipped = readJson(fs::path(content::dataDirectory()) / table.file);
        const std::optional<Instance> found = firstInstance(shipped, table);
        // A mission kind the shipped file does not use yet (a photo) has its range held among the broken
        // files' cases above.
        if (!found && table.file == "missions.json" && table.only) continue;
        ASSERT_TRUE(found) << table.file << " holds no " << table.objects();
        const std::string &pointer = found->pointer, &path = found->path;
        for (const content::FieldInfo& field : table.fields) {
            // The count says how many numbers a field holds: 1 for a single number, more for a
            // list, and 0 for a field with nothing to try here.
            if (field.count == 0) continue;
            SCOPED_TRACE(table.file + ": " + path + "." + field.key);
            // Stops the test when it fails, since the range is dereferenced in the next lines.
            ASSERT_TRUE(field.range) << "every number has a range";
            ASSERT_LE(field.range->min, field.range->max);
            ASSERT_TRUE(shipped.contains(ptr(pointer)));
            const double span = field.range->max - field.range->min;
            // How far outside the range to go. A whole number moves by 1, others by a
            // ten-thousandth of the span: for 0.1 to 15 that is 0.00149, so 0.09851 and 15.00149
            // are tried. The floor of 1e-6 still gives a value outside when the range is very
            // narrow or a single point.
            const double step = field.whole ? 1.0 : std::max(span * 1e-4, 1e-6);
            // Starts from the shipped JSON on each call, so values tried before do not add up. In
            // a list the last element gets one value and all the others another, which lets a test
            // put just one of them out of range.
            auto load = [&](double last, double others) {
                nlohmann::json j = shipped;
                nlohmann::json& value = j.at(ptr(pointer)).at(field.key);
                auto number = [&](double v) {
                    // Whole fields are written as JSON integers, so that their range is what gets
                    // tested and not their type.
                    return field.whole ? nlohmann::json(static_cast<long long>(v)) : nlohmann::json(v);
                };
                if (field.count == 1) {
                    value = number(last);
                } else {
                    for (std::size_t i = 0; i < field.count; ++i)
                        value[i] = number(i + 1 == field.count ? last : others);
                }
                writeText(dir / table.file, j.dump());
                return loadGameData(dir.string());
            };
            const std::string name = path + "." + field.key;
            for (double inside : {field.range->min, field.range->max}) {
                // All elements get the same end of the range, so a [least, most] pair stays in
                // order.
                auto loaded = load(inside, inside);
                // Checks between fields may still refuse it; its own range must not.
                if (loaded.error) {
                    const std::string message = loaded.error->message();
                    // Looks for both wordings of a range error, as colours have one of their own.
                    EXPECT_EQ(message.find("must lie between"), std::string::npos) << message;
                    EXPECT_EQ(message.find("colour channels"), std::string::npos) << message;
                }
            }
            // The middle of the range, for the elements that are to be accepted while the last one
            // is not.
            const double within = field.range->min + span / 2;
            for (double outside : {field.range->min - step, field.range->max + step}) {
                auto loaded = load(outside, within);
                ASSERT_TRUE(loaded.error) << outside;
                const std::string message = loaded.error->message();
                EXPECT_NE(message.find((dir / table.file).string()), std::string::npos) << message;
                // A single number is named by its field, a list by the element at fault: with
                // three numbers the last is name[2].
                const std::string element =
                    field.count == 1 ? name : name + "[" + std::to_string(field.count - 1) + "]";
                // Two forms count. The usual one names the element and prints both ends, formatted
                // with the same numberText the table offers; a colour is named as a whole field
                // with its fixed range of 0 to 1.
                const bool named =
                    message.find("field \"" + element + "\": must lie between " +
                                 content::numberText(field.range->min) + " and " +
                                 content::numberText(field.range->max)) != std::string::npos ||
                    message.find("field \"" + name + "\": colour channels must lie between 0 and 1") !=
                        std::string::npos;
                EXPECT_TRUE(named) << outside << ": " << message;
            }
        }
        // Puts the file back, as the next table may belong to another file, and a value left out
        // of range here would stop its loads first.
        writeText(dir / table.file, shipped.dump());
    }
    fs::remove_all(dir);
}

// The content guide's table of ranges is the one the readers hold.
TEST(GameData, TheContentGuideListsEveryRange) {
    // The guide is looked up beside the data directory, so the two must keep their places relative
    // to each other. If it cannot be opened, the text stays empty and the search below fails.
    std::ifstream in(fs::path(content::dataDirectory()) / ".." / "docs" / "CONTENT.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    // The whole table must occur character for character, so a change in spacing or row order
    // fails just as a changed number does.
    const std::string table = content::rangesTable();
    EXPECT_NE(readme.find(table), std::string::npos)
        << "docs/CONTENT.md's table of data ranges is out of date; run `make data-ranges`, which writes:\n"
        << table;
}

}  // namespace
