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
