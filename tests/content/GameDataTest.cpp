#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/GameData.h"

namespace fs = std::filesystem;
using content::loadGameData;

namespace {

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("apnea-data-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void copyShipped(const fs::path& dir) {
    for (const char* f : {"levels.json", "tips.json", "equipment.json", "ads.json", "stores.json"})
        fs::copy_file(fs::path(content::dataDirectory()) / f, dir / f, fs::copy_options::overwrite_existing);
}

nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

TEST(GameData, TheShippedSitesRunFromShallowAndClearToDeepAndMurky) {
    auto loaded = loadGameData(content::dataDirectory());
    ASSERT_FALSE(loaded.error) << loaded.error->message();
    const auto& levels = loaded.data.levels;
    ASSERT_GE(levels.size(), 5u);
    EXPECT_FLOAT_EQ(levels.front().waterBottomLevel, -9.0f);
    EXPECT_FLOAT_EQ(levels.front().minFishSpawnDepth, -2.0f);
    EXPECT_FLOAT_EQ(levels.front().maxFishSpawnDepth, -5.0f);
    EXPECT_FLOAT_EQ(levels.front().murkiness, 1.0f);
    EXPECT_NEAR(levels.back().waterBottomLevel, -35.0f, 1.0f);
    EXPECT_GT(levels.back().murkiness, 1.0f);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_LT(levels[i].waterBottomLevel, levels[i - 1].waterBottomLevel)
            << "site " << i + 1 << " is deeper";
        EXPECT_NE(levels[i].fogColor, levels[i - 1].fogColor);
        EXPECT_GE(levels[i].fogDensity, levels[i - 1].fogDensity);
    }
    EXPECT_FALSE(loaded.data.tips.empty());
}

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
        {"geometry field", "levels.json",
         [](nlohmann::json& j) { j["levels"][3]["geometry"]["rocks"] = 1.5; }, nullptr,
         "field \"levels[3].geometry.rocks\": must be a whole number"},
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
             j["levels"][0]["schools"][1]["position"] = {0, -1, 0};
         },
         nullptr, "field \"levels[0].schools[1].position\": must lie inside the site's fish band"},
        {"school over the floor's edge", "levels.json",
         [](nlohmann::json& j) {
             j["levels"][0]["schools"][1]["position"] = {78, -3, 0};
         },
         nullptr, "field \"levels[0].schools[1].position\": must lie over the sea floor"},
        {"school in the hills", "levels.json",
         [](nlohmann::json& j) {
             j["levels"][4]["schools"][1]["position"] = {0, -29.5, 0};
         },
         nullptr, "field \"levels[4].schools[1].position\": must lie floorClearance above the hills"},
        {"waypoint out of the band", "levels.json",
         [](nlohmann::json& j) {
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
             j["levels"][0]["schools"][1]["mover"]["positionChangeSpeed"] = {9, 4};
         },
         nullptr, "field \"levels[0].schools[1].mover.positionChangeSpeed\": must be [least, most]"},
        {"school fish too big", "levels.json",
         [](nlohmann::json& j) { j["levels"][3]["schools"][0]["look"]["size"] = 1.5; }, nullptr,
         "field \"levels[3].schools[0].look.size\": must lie between 0.05 and 1"},
        {"two schools of one name", "levels.json",
         [](nlohmann::json& j) {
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
             for (auto& gun : j["spearguns"])
                 gun["defaultItem"] = false;
         },
         nullptr, "field \"spearguns\": needs one speargun marked defaultItem"},
        {"item value missing", "equipment.json", [](nlohmann::json& j) { j["masks"][0].erase("stealth"); },
         nullptr, "field \"masks[0].stealth\": is missing"},
    };
    for (const Case& c : cases) {
        fs::path dir = freshDir("broken");
        copyShipped(dir);
        if (c.breakIt) {
            nlohmann::json j = readJson(dir / c.file);
            c.breakIt(j);
            writeText(dir / c.file, j.dump(2));
        } else {
            writeText(dir / c.file, c.raw);
        }
        auto loaded = loadGameData(dir.string());
        ASSERT_TRUE(loaded.error) << c.what;
        const std::string message = loaded.error->message();
        EXPECT_NE(message.find((dir / c.file).string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
        fs::remove_all(dir);
    }
}

// Every field the shipped files hold is read: leaving any one out stops the load and names it, so no
// value of a site or an item can fall back to a default unnoticed.
TEST(GameData, EveryShippedFieldIsRequired) {
    struct Where {
        const char* file;
        nlohmann::json::json_pointer object;  // the object whose keys are each left out in turn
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
        {"tips.json", ptr(""), ""},
        {"ads.json", ptr(""), ""},
        {"stores.json", ptr(""), ""},
    };
    fs::path dir = freshDir("required");
    copyShipped(dir);
    int checked = 0;
    for (const Where& w : places) {
        const nlohmann::json shipped = readJson(fs::path(content::dataDirectory()) / w.file);
        for (const auto& [key, value] : shipped.at(w.object).items()) {
            if (value.is_object()) continue;  // its own fields are left out in a row of their own
            nlohmann::json broken = shipped;
            broken.at(w.object).erase(key);
            writeText(dir / w.file, broken.dump());
            auto loaded = loadGameData(dir.string());
            const std::string expected = "field \"" + w.path + key + "\": is missing";
            ASSERT_TRUE(loaded.error) << w.file << " without " << w.path << key;
            EXPECT_NE(loaded.error->message().find(expected), std::string::npos)
                << expected << " / " << loaded.error->message();
            ++checked;
        }
        writeText(dir / w.file, shipped.dump());
    }
    EXPECT_GT(checked, 40);
    fs::remove_all(dir);
}

// A school's numbers reach its settings as the file gives them, the floor's clearance counted from the
// top of the site's hills; a site may have no schools at all.
TEST(GameData, SchoolsAreReadIntoTheirSettings) {
    fs::path dir = freshDir("schools");
    copyShipped(dir);
    nlohmann::json j = readJson(dir / "levels.json");
    j["levels"][1]["schools"] = nlohmann::json::array();
    nlohmann::json& random = j["levels"][0]["schools"][1];
    random["mover"] = {
        {"kind", "random"}, {"moveRange", 2.5}, {"moveSpeed", 0.4}, {"positionChangeSpeed", {3, 7}}};
    nlohmann::json& still = j["levels"][2]["schools"][1];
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
    EXPECT_FLOAT_EQ(r.floorClearance, random["floorClearance"].get<float>() + levels[0].geometry.hillHeight);
    EXPECT_FLOAT_EQ(r.surfaceClearance, random["surfaceClearance"].get<float>());
    EXPECT_FLOAT_EQ(r.look.size, random["look"]["size"].get<float>());

    const schools::SchoolSettings& w = levels[2].schools[0];
    const nlohmann::json& shipped = j["levels"][2]["schools"][0];
    EXPECT_EQ(w.mover, schools::SchoolMover::Waypoints);
    ASSERT_EQ(w.waypoints.size(), shipped["mover"]["waypoints"].size());
    EXPECT_FLOAT_EQ(w.waypoints.back().z, shipped["mover"]["waypoints"].back()[2].get<float>());
    EXPECT_FLOAT_EQ(w.waypointSpeed, shipped["mover"]["moveSpeed"].get<float>());
    EXPECT_FLOAT_EQ(w.turnSpeed, shipped["mover"]["turnSpeed"].get<float>());
    EXPECT_EQ(levels[2].schools[1].mover, schools::SchoolMover::None);
    fs::remove_all(dir);
}

TEST(GameData, AMissingFileIsNamed) {
    fs::path dir = freshDir("missing");
    copyShipped(dir);
    fs::remove(dir / "tips.json");
    auto loaded = loadGameData(dir.string());
    ASSERT_TRUE(loaded.error);
    EXPECT_NE(loaded.error->message().find("tips.json: cannot be read"), std::string::npos);
    fs::remove_all(dir);
}

TEST(GameData, TheGameRefusesToStartOnABrokenFileWithExitCodeTwo) {
    fs::path dir = freshDir("binary");
    copyShipped(dir);
    writeText(dir / "levels.json", "{\"levels\": [{\"name\": 3}]}");
    const std::string cmd = "APNEA_DATA='" + dir.string() + "' '" + APNEA_BINARY +
                            "' --headless --frames 1 --prefs '" + (dir / "p.json").string() + "' 2>" +
                            (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir / "err.txt");
    const std::string text((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(text.find("levels[0].name"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir / "p.json"));  // nothing was played, nothing written
    fs::remove_all(dir);
}

}  // namespace
