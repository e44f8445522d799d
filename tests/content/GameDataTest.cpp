#include <gtest/gtest.h>

#include <sys/stat.h>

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
    struct Case {
        const char* levels;    // the text of levels.json
        const char* expected;  // a part of the message
    };
    const Case cases[] = {
        {"{\"levels\": [{\"name\": 3}]}", "levels[0].name"},
        {"{\"levels\": [{\"waterSurfaceLevel\": 1e400}]}", "levels.json: cannot be read ("},
        {"{\"levels\": [{\"name\": \"x\", \"waterSurfaceLevel\": 3e38}]}", "levels[0].waterSurfaceLevel"},
    };
    for (const Case& c : cases) {
        fs::path dir = freshDir("binary");
        copyShipped(dir);
        writeText(dir / "levels.json", c.levels);
        const std::string cmd = "APNEA_DATA='" + dir.string() + "' '" + APNEA_BINARY +
                                "' --headless --frames 1 --prefs '" + (dir / "p.json").string() + "' 2>" +
                                (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.levels;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.levels;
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
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is a pipe"},
        {"an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a device"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "it is a directory"},
        {"a huge file",
         [](const fs::path& p) {
             std::ofstream out(p);
             out << "{\"levels\": [\"" << std::string(content::kMaxDataFileBytes, 'x') << "\"]}";
         },
         "it is larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        fs::path dir = freshDir("irregular");
        copyShipped(dir);
        fs::remove(dir / "levels.json");
        c.put(dir / "levels.json");
        auto loaded = loadGameData(dir.string());
        ASSERT_TRUE(loaded.error) << c.what;
        const std::string message = loaded.error->message();
        EXPECT_NE(message.find((dir / "levels.json").string() + ": cannot be read (" + c.expected),
                  std::string::npos)
            << c.what << ": " << message;
        fs::remove_all(dir);
    }
}

// Every number of every table, in the file where the table's objects sit: a value at each end of its
// range gets past the range check, a value just beyond either end is refused, naming the file and
// the field.
TEST(GameData, EveryNumberIsHeldToItsRange) {
    using ptr = nlohmann::json::json_pointer;
    fs::path dir = freshDir("ranges");
    copyShipped(dir);
    const std::vector<content::TableInfo> tables = content::dataTables();
    ASSERT_FALSE(tables.empty());
    for (const content::TableInfo& table : tables) {
        // "levels[].geometry" -> /levels/1/geometry, and its message path levels[1].geometry.
        std::string pointer = "/" + table.where, path = table.where;
        for (std::size_t at; (at = pointer.find("[]")) != std::string::npos;)
            pointer.replace(at, 2, "/1");
        for (std::size_t at; (at = pointer.find('.')) != std::string::npos;)
            pointer.replace(at, 1, "/");
        for (std::size_t at; (at = path.find("[]")) != std::string::npos;)
            path.replace(at, 2, "[1]");
        const nlohmann::json shipped = readJson(fs::path(content::dataDirectory()) / table.file);
        for (const content::FieldInfo& field : table.fields) {
            if (field.count == 0) continue;
            SCOPED_TRACE(table.file + ": " + path + "." + field.key);
            ASSERT_TRUE(field.range) << "every number has a range";
            ASSERT_LE(field.range->min, field.range->max);
            ASSERT_TRUE(shipped.contains(ptr(pointer)));
            const double span = field.range->max - field.range->min;
            const double step = field.whole ? 1.0 : std::max(span * 1e-4, 1e-6);
            auto load = [&](double last, double others) {
                nlohmann::json j = shipped;
                nlohmann::json& value = j.at(ptr(pointer)).at(field.key);
                auto number = [&](double v) {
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
                auto loaded = load(inside, inside);
                // Checks between fields may still refuse it; its own range must not.
                if (loaded.error) {
                    const std::string message = loaded.error->message();
                    EXPECT_EQ(message.find("must lie between"), std::string::npos) << message;
                    EXPECT_EQ(message.find("colour channels"), std::string::npos) << message;
                }
            }
            const double within = field.range->min + span / 2;
            for (double outside : {field.range->min - step, field.range->max + step}) {
                auto loaded = load(outside, within);
                ASSERT_TRUE(loaded.error) << outside;
                const std::string message = loaded.error->message();
                EXPECT_NE(message.find((dir / table.file).string()), std::string::npos) << message;
                const std::string element =
                    field.count == 1 ? name : name + "[" + std::to_string(field.count - 1) + "]";
                const bool named =
                    message.find("field \"" + element + "\": must lie between " +
                                 content::numberText(field.range->min) + " and " +
                                 content::numberText(field.range->max)) != std::string::npos ||
                    message.find("field \"" + name + "\": colour channels must lie between 0 and 1") !=
                        std::string::npos;
                EXPECT_TRUE(named) << outside << ": " << message;
            }
        }
        writeText(dir / table.file, shipped.dump());
    }
    fs::remove_all(dir);
}

// The README's table of ranges is the one the readers hold.
TEST(GameData, TheReadmeListsEveryRange) {
    std::ifstream in(fs::path(content::dataDirectory()) / ".." / "README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    const std::string table = content::rangesTable();
    EXPECT_NE(readme.find(table), std::string::npos)
        << "README.md's table of data ranges is out of date; run `make data-ranges`, which writes:\n"
        << table;
}

}  // namespace
