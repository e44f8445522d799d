// The other half of the readers' fuzzers: those check that bad files are refused; this plays what the
// readers accept. It changes the shipped data files (numbers anywhere within their ranges, and mistakes
// across files: an item moved to another slot or category, a marker sent to another level, a site
// copied), keeps each set of files the readers and their links accept, and plays it headless: one
// seeded dive by the bot, which plays through touches as a player does, saving into real preferences
// and dive log files. It checks that the diver stays between the floor and the surface, that the dive
// ends, that the preferences and the log read back whole, and that no case takes longer than a bound.
// `make fuzz-play`; the first fault stops it with exit code 1, its files kept for a rerun.
//
//   apnea_fuzz_play [--plays N] [--seed S] [--bound SECONDS] [--keep DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "bot/BotRun.h"
#include "content/data/Equipment.h"
#include "content/data/GameData.h"
#include "content/data/Links.h"
#include "content/scenes/Scenes.h"
#include "divelog/DiveLog.h"
#include "diver/PlayerController.h"
#include "platform/app/Run.h"
#include "platform/app/Session.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Game time moves on by this fixed step however long a frame takes to compute. The limit on a
// dive's length counts game seconds, and the bound on a case counts real ones.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLongestDive = 600.0;  // game seconds: a dive still going is stuck

// The two lists run in parallel: `docs[i]` is the parsed content of the file `names[i]`. The
// lookup returns a reference, so a change made through it edits the set in place, and an unknown
// name throws instead of adding an entry.
struct Files {
    std::vector<std::string> names;
    std::vector<json> docs;
    json& operator[](const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return docs[i];
        throw std::runtime_error("no data file " + name);
    }
};

Files shipped() {
    Files f;
    for (const std::string& name : content::dataFileNames()) {
        std::ifstream in(fs::path(content::dataDirectory()) / name);
        f.names.push_back(name);
        // A file that cannot be opened reads as empty text, which json::parse rejects with an
        // exception just as it does broken JSON, so a run cannot start from a partial set.
        f.docs.push_back(json::parse(in));
    }
    return f;
}

// One generator serves the choice of changes and, through `pick`, main's choice of site and gear.
// A seed therefore repeats a run as long as the draws keep their order: one draw added or removed
// anywhere shifts the cases after it.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed), tables_(content::dataTables()) {
        // `numbers_` keeps pointers into `tables_`, so `tables_` must not grow or be reassigned
        // after this loop, and a copied Mutator would still point into the first one's tables.
        // Fields without a range or with a count of zero are left out.
        for (const content::TableInfo& t : tables_)
            for (const content::FieldInfo& f : t.fields)
                if (f.count > 0 && f.range) numbers_.push_back({&t, &f});
    }

    // One change, said in a line; false when it found nothing to change.
    bool mutate(Files& files, std::string& said) {
        // Values 0 to 3 each give one kind of change across files, one chance in ten apiece. The
        // other six values change a number within its range.
        switch (pick(0, 9)) {
            case 0:
                return moveAcrossSlots(files["equipment.json"], said);
            case 1:
                return recategorise(files["shop.json"], said);
            case 2:
                return remark(files["map.json"], files["levels.json"], said);
            case 3:
                return copySite(files["levels.json"], said);
            default:
                return number(files, said);
        }
    }

    // Both ends are included and `lo` must not exceed `hi`. That is why callers that pick an index
    // up to size - 1 first turn away an empty list.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    double between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

private:
    struct Number {
        const content::TableInfo* table;
        const content::FieldInfo* field;
    };

    // Every object at a table's place ("levels[].schools[].mover", "species.*"), with its path.
    void objectsAt(json& node, const std::vector<std::string>& steps, std::size_t step, std::string path,
                   const content::TableInfo& table, std::vector<std::pair<json*, std::string>>& out) {
        // All steps are used up, so `node` is a candidate. With no steps at all it is the whole
        // document and its path is empty. A table with an `only` condition takes just the objects
        // whose key holds that text, which lets several tables share one place.
        if (step == steps.size()) {
            if (!table.only || (node.is_object() && node.contains(table.only->key) &&
                                node[table.only->key] == table.only->text))
                out.push_back({&node, path});
            return;
        }
        const std::string& s = steps[step];
        if (s == "*") {
            if (!node.is_object()) return;
            for (auto& [key, member] : node.items())
                objectsAt(member, steps, step + 1, path + (path.empty() ? "" : ".") + key, table, out);
            return;
        }
        // A step ending in "[]" goes through a list, and the index is added to the path. The steps
        // "levels[]", "schools[]", "mover" can thus arrive at "levels[0].schools[2].mover".
        const bool list = s.ends_with("[]");
        const std::string key = list ? s.substr(0, s.size() - 2) : s;
        // The key is tested before the lookup below, because operator[] on a json object that can
        // be changed would add a missing key as null and so alter the file during a mere search.
        if (!node.is_object() || !node.contains(key)) return;
        json& next = node[key];
        const std::string at = path + (path.empty() ? "" : ".") + key;
        if (!list) return objectsAt(next, steps, step + 1, at, table, out);
        if (!next.is_array()) return;
        for (std::size_t i = 0; i < next.size(); ++i)
            objectsAt(next[i], steps, step + 1, at + "[" + std::to_string(i) + "]", table, out);
    }

    // A number of a field's range: often one of its ends, where the faults live.
    double within(const content::FieldInfo& f) {
        // Values 0 to 2 take the minimum, 3 to 5 the maximum and 6 to 9 something between, so six
        // draws in ten land on an end of the range.
        const int end = pick(0, 9);
        double v = end < 3 ? f.range->min : end < 6 ? f.range->max : between(f.range->min, f.range->max);
        return f.whole ? std::round(v) : v;
    }

    bool number(Files& files, std::string& said) {
        // The field is drawn first and the object holding it afterwards, so a field found in one
        // object comes up as often as one repeated across a long list.
        const Number n = numbers_[static_cast<std::size_t>(pick(0, static_cast<int>(numbers_.size()) - 1))];
        std::vector<std::string> steps;
        const std::string& where = n.table->where;
        // Splits the table's place at its dots: "species.*" becomes "species" and "*". Without a
        // further dot, `find` gives npos, which min turns into the text's length; `from` then
        // passes the end and the loop stops. An empty place gives no steps, meaning the document
        // itself.
        for (std::size_t from = 0, dot; !where.empty() && from <= where.size(); from = dot + 1) {
            dot = std::min(where.find('.', from), where.size());
            steps.push_back(where.substr(from, dot - from));
        }
        std::vector<std::pair<json*, std::string>> objects;
        objectsAt(files[n.table->file], steps, 0, "", *n.table, objects);
        if (objects.empty()) return false;
        auto& [object, path] =
            objects[static_cast<std::size_t>(pick(0, static_cast<int>(objects.size()) - 1))];
        // operator[] adds the key when the object lacks it, so fields the shipped files leave out
        // are tried as well.
        json& value = (*object)[n.field->key];
        auto put = [&](json& slot) {
            const double v = within(*n.field);
            // A whole number is stored as an integer so that it is written as 3; stored as a
            // double it would be written as 3.0.
            slot = n.field->whole ? json(static_cast<long long>(v)) : json(v);
        };
        if (n.field->count == 1) {
            put(value);
        } else {
            // A field of several numbers is first brought up to its count with zeros. Each element
            // then has an even chance of a new value, so an added zero can remain, and it is left
            // to the readers to accept or refuse it.
            if (!value.is_array()) value = json::array();
            while (value.size() < n.field->count)
                value.push_back(0);
            for (std::size_t i = 0; i < n.field->count; ++i)
                if (pick(0, 1) == 0) put(value[i]);
        }
        said = n.table->file + ": " + path + (path.empty() ? "" : ".") + n.field->key + " = " + value.dump();
        return true;
    }

    bool moveAcrossSlots(json& equipment, std::string& said) {
        constexpr int last = static_cast<int>(std::size(content::kSlotLists)) - 1;
        const std::string from = content::kSlotLists[pick(0, last)].key,
                          to = content::kSlotLists[pick(0, last)].key;
        // The source list must hold at least two items, so the move never empties it. Different
        // lists also mean that the push onto `to` leaves index `i` in `from` valid for the erase.
        if (from == to || !equipment[from].is_array() || equipment[from].size() < 2) return false;
        const auto i = static_cast<std::size_t>(pick(0, static_cast<int>(equipment[from].size()) - 1));
        equipment[to].push_back(equipment[from][i]);
        equipment[from].erase(i);
        said = "equipment.json: " + from + "[" + std::to_string(i) + "] moved to " + to;
        return true;
    }

    bool recategorise(json& shop, std::string& said) {
        json& items = shop["items"];
        json& categories = shop["categories"];
        if (!items.is_array() || !categories.is_array() || items.empty() || categories.empty()) return false;
        const auto i = static_cast<std::size_t>(pick(0, static_cast<int>(items.size()) - 1));
        const auto c = static_cast<std::size_t>(pick(0, static_cast<int>(categories.size()) - 1));
        // The new name is copied from a category in the same file, so the item still refers to one
        // that is there. One time in three the default flag is flipped too, a missing flag
        // counting as false.
        items[i]["categoryName"] = categories[c]["categoryName"];
        if (pick(0, 2) == 0) items[i]["defaultItem"] = !items[i].value("defaultItem", false);
        said =
            "shop.json: items[" + std::to_string(i) + "] filed under " + categories[c]["categoryName"].dump();
        return true;
    }

    bool remark(json& map, const json& levels, std::string& said) {
        json& markers = map["markers"];
        if (!markers.is_array() || markers.empty() || !levels.contains("levels")) return false;
        const auto i = static_cast<std::size_t>(pick(0, static_cast<int>(markers.size()) - 1));
        // Level indices count from 1, and the range runs one past the end: with 5 levels it draws
        // 1 to 6, and 6 matches no level in the file.
        markers[i]["levelIndex"] = pick(1, static_cast<int>(levels["levels"].size()) + 1);
        said = "map.json: markers[" + std::to_string(i) + "].levelIndex = " + markers[i]["levelIndex"].dump();
        return true;
    }

    bool copySite(json& levels, std::string& said) {
        json& list = levels["levels"];
        // A list of more than 12 levels is left alone, so copying cannot take it beyond 13.
        if (!list.is_array() || list.empty() || list.size() > 12) return false;
        const auto i = static_cast<std::size_t>(pick(0, static_cast<int>(list.size()) - 1));
        list.push_back(list[i]);
        said = "levels.json: levels[" + std::to_string(i) + "] copied to the end";
        return true;
    }

    std::mt19937 random_;
    std::vector<content::TableInfo> tables_;
    std::vector<Number> numbers_;
};

// The files as the readers take them, their links checked; the first refusal's message otherwise.
std::optional<content::GameData> accept(const Files& files, std::string& refusal) {
    // Each document is turned back into text and goes through the readers as a file would. The
    // links come after the loop because they compare lists from different files, such as the
    // markers with the number of levels.
    content::GameData data;
    for (std::size_t i = 0; i < files.names.size(); ++i)
        if (auto error = content::readDataText(files.names[i], files.docs[i].dump(), data)) {
            refusal = error->message();
            return std::nullopt;
        }
    if (auto error = content::checkLinks(data.shop, data.equipment, data.markers, data.levels.size(),
                                         {"shop.json", "equipment.json", "map.json", "levels.json"})) {
        refusal = error->message();
        return std::nullopt;
    }
    if (auto error = content::linkMissions(data.missions, data.levels, data.species, "missions.json")) {
        refusal = error->message();
        return std::nullopt;
    }
    return data;
}

struct Played {
    std::string fault;  // empty when every check held
    double seconds = 0.0;
    bool completed = false;    // back at the surface, not blacked out
    double gameSeconds = 0.0;  // from DIVE to the level-end window
};

// One dive of a site with the gear worn, into real files under `dir`.
Played play(const content::GameData& data, int site, const std::vector<std::string>& gear, std::uint32_t seed,
            const fs::path& dir, double bound) {
    Played out;
    const auto start = std::chrono::steady_clock::now();
    // Declared outside the block below because the session's scene registration holds it by
    // reference, so it has to outlive the session. The log capture is outside too, as it covers
    // both the dive and the reading back.
    const content::Content content(data);
    const content::LevelEntry& level = data.levels[static_cast<std::size_t>(site - 1)];
    const fs::path prefsPath = dir / "prefs.json";
    engine::log::Capture log;
    {
        auto session = std::make_unique<engine::app::Session>(
            [&content](engine::SceneRegistry& registry) { content::registerScenes(registry, content); });
        session->installedGlobals();
        engine::setPrefs(std::make_unique<engine::FilePrefs>(prefsPath));
        bot::Profile profile;
        profile.site = site;
        profile.gear = gear;
        bot::fillProfile(data, profile, nullptr);
        engine::prefs().save();
        engine::app::seedRun(seed);

        bot::Bot bot(seed);
        bot.setSite(site);
        bot.stopAfter(1);
        engine::Engine& engine = session->engine();
        engine.addSystem(bot);
        engine.loadSceneNow("Game");
        // The floor's hills rise and fall around its level; the diver starts on the boat, above the sea.
        const float floor = level.waterBottomLevel - level.geometry.hillHeight - 1.0f;
        float ceiling = level.waterSurfaceLevel + 1.0f;
        bool started = false;
        while (!bot.done() && engine.time() < kLongestDive && !engine.quitRequested()) {
            engine.frame(kFrame);
            if (!PlayerController::ins) continue;
            const float y = PlayerController::ins->transform().position().y;
            if (!started) {
                // The diver's first height can raise the ceiling. With the surface at 0 the
                // ceiling begins at 1; a diver first seen at 2 lifts it to 2.5, and it stays there
                // for the rest of the dive.
                ceiling = std::max(ceiling, y + 0.5f);
                started = true;
            }
            if (y < floor || y > ceiling) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "the diver at %.2f m at %.1f s, outside the floor %.2f and %.2f", y,
                              engine.time(), floor, ceiling);
                out.fault = line;
                break;
            }
            // Real time is counted from the start of `play`, so building the session and loading
            // the scene are part of it. A steady clock is used because changes to the system time
            // do not affect it.
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > bound) {
                out.fault = "the dive took longer than " + std::to_string(bound) + " s to play";
                break;
            }
        }
        if (out.fault.empty() && !bot.done())
            out.fault = "the dive had not ended after " + std::to_string(kLongestDive) + " s of game time";
        // The report is read once the bot is done, since `back` needs an entry to return. A dive
        // cut short keeps the defaults: not completed, zero seconds.
        if (bot.done()) {
            out.completed = bot.reports().back().completed;
            out.gameSeconds = bot.reports().back().seconds;
        }
        // The bot was declared after the session and is destroyed before it, so it is taken out of
        // the engine while both still exist.
        engine.removeSystem(bot);
        engine::setPrefs(nullptr);
    }
    if (out.fault.empty()) {
        // During play an error counts as a fault here if its text mentions "prefs"; others are
        // passed over. The reading back below is stricter and takes any error or warning.
        for (const std::string& error : log.texts(engine::log::Level::Error))
            if (error.find("prefs") != std::string::npos) out.fault = "while playing: " + error;
    }
    if (out.fault.empty()) {
        // Clearing the log leaves just the messages of the reading back. A new store is opened on
        // the same path, so the check sees what reached the file and not values still in memory.
        log.clear();
        auto store = std::make_unique<engine::FilePrefs>(prefsPath);
        engine::setPrefs(std::move(store));
        const divelog::DiveLog diveLog = divelog::DiveLog::load();
        engine::setPrefs(nullptr);
        if (!log.texts(engine::log::Level::Error).empty()) {
            out.fault = "reading back: " + log.texts(engine::log::Level::Error)[0];
        } else if (!log.texts(engine::log::Level::Warning).empty()) {
            out.fault = "reading back: " + log.texts(engine::log::Level::Warning)[0];
        } else if (diveLog.dives().size() != 1) {
            // The folder was emptied before the dive and the bot was told to stop after one, so
            // exactly one entry is expected.
            out.fault =
                "the dive log holds " + std::to_string(diveLog.dives().size()) + " dives, not the one played";
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

// The files keep their own names, so the folder can stand in for the data directory in a rerun.
void keep(const Files& files, const fs::path& dir) {
    fs::create_directories(dir);
    for (std::size_t i = 0; i < files.names.size(); ++i)
        std::ofstream(dir / files.names[i]) << files.docs[i].dump(2) << "\n";
}

constexpr const char* kUsage =
    "usage: apnea_fuzz_play [--plays N] [--seed S] [--bound SECONDS] [--keep DIR]\n";

}  // namespace

int main(int argc, char** argv) {
    int plays = 50;
    std::uint32_t seed = 1;
    double bound = 60.0;
    fs::path keepDir = "fuzz-play-findings";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--plays")
            plays = std::atoi(argv[i + 1]);
        else if (flag == "--seed")
            seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (flag == "--bound")
            bound = std::atof(argv[i + 1]);
        else if (flag == "--keep")
            keepDir = argv[i + 1];
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // The program's name plus whole pairs makes `argc` odd, so an even count means a flag without
    // its value, which the loop above leaves unread. `atoi` gives 0 for text that is no number,
    // and the second test catches that.
    if (argc % 2 == 0 || plays < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    engine::log::setStderrEnabled(false);
    const Files original = shipped();
    Mutator mutator(seed);
    // The process id keeps two runs at the same time from deleting each other's files.
    const fs::path scratch = fs::temp_directory_path() / ("apnea-fuzz-play-" + std::to_string(::getpid()));
    int generated = 0, played = 0, completed = 0;
    double gameSeconds = 0.0;
    double slowest = 0.0;
    int slowestCase = 0;
    std::vector<std::string> refusals;
    // The second limit ends a run whose changes are nearly all refused: 50 plays allow at most
    // 2000 sets.
    while (played < plays && generated < plays * 40) {
        ++generated;
        // Each case starts again from the shipped files, so changes add up within a case, at most
        // four, but not from one case to the next. A change that finds nothing to do is not
        // retried.
        Files files = original;
        std::vector<std::string> changes;
        for (int k = mutator.pick(1, 4); k > 0; --k) {
            std::string said;
            if (mutator.mutate(files, said)) changes.push_back(said);
        }
        std::string refusal;
        std::optional<content::GameData> data = accept(files, refusal);
        if (!data) continue;
        ++played;
        const int site = mutator.pick(1, static_cast<int>(data->levels.size()));
        std::vector<std::string> gear;
        for (const content::SlotList& slot : content::kSlotLists) {
            const auto& items = data->equipment.*slot.items;
            // Each slot with items has an even chance of one piece of gear. The test for an empty
            // list comes first, so such a slot uses up no draw.
            if (!items.empty() && mutator.pick(0, 1) == 0)
                gear.push_back(
                    items[static_cast<std::size_t>(mutator.pick(0, static_cast<int>(items.size()) - 1))]
                        .itemCode);
        }
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        // The case number is added to the seed, so dives in one run differ: with seed 1, case 7
        // plays with 8.
        const Played result =
            play(*data, site, gear, seed + static_cast<std::uint32_t>(generated), scratch, bound);
        completed += result.completed ? 1 : 0;
        gameSeconds += result.gameSeconds;
        if (result.seconds > slowest) {
            slowest = result.seconds;
            slowestCase = generated;
        }
        if (!result.fault.empty()) {
            const fs::path dir = keepDir / ("case-" + std::to_string(generated));
            keep(files, dir);
            std::printf("fuzz-play: case %d (seed %u), site %d: %s\n", generated, seed, site,
                        result.fault.c_str());
            for (const std::string& c : changes)
                std::printf("  %s\n", c.c_str());
            std::printf("  its data files are in %s (APNEA_DATA=%s apnea --bot --site %d)\n", dir.c_str(),
                        dir.c_str(), site);
            fs::remove_all(scratch);
            return 1;
        }
    }
    fs::remove_all(scratch);
    std::printf(
        "fuzz-play: %d sets of files made, %d refused by the readers, %d played (seed %u): %d dives "
        "completed, the rest blacked out, %.0f s of dives in all; slowest case %.2f s (case %d); no fault\n",
        generated, generated - played, played, seed, completed, gameSeconds, slowest, slowestCase);
    // Too few accepted sets also count as failure, so a run that hardly played anything does not
    // pass for want of faults.
    return played < plays ? 1 : 0;
}
