/*
 * Keeps the player's log in memory and as a JSON side file: the recent dives, the bests, and what
 * is known of each species. A dive enters through add(), which weighs it against the bests and
 * then drops the oldest dives past the limit; bests and tallies are stored on their own and
 * outlive the dives they came from. Writing and reading mirror each other, so a field changed on
 * one side needs its match on the other. Reading leaves out a bad entry with a warning, while a
 * file that is no readable log is set aside and an empty log takes its place.
 */
#include "divelog/DiveLog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/JsonKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Format.h"

namespace divelog {
namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "apnea dive log";
// fromText() accepts this number alone, so raising it turns away logs already written. A new field
// can be optional instead, as trophy and photos are.
constexpr int kVersion = 1;
// A profile longer than this is thinned by the recorder: over an hour at four samples a second.
constexpr std::size_t kMaxSamples = 16384;
constexpr float kMaxSeconds = 86400.0f;
constexpr float kMaxMetres = 1000.0f;
constexpr std::size_t kMaxText = 200;  // a date, a result: written by the game itself
constexpr std::size_t kMaxGear = 16;

// Figures are written to the centimetre or the hundredth of a second: enough for a chart, and the
// file stays small and reads back to what was written.
double rounded(float v) {
    // Widened to double before scaling, so that the result prints short: 12.3f holds about
    // 12.3000002 and comes out as 12.3.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// Reads the fields of one JSON object against their bounds; the first problem is kept and every later
// read is a no-op, so a reader checks once at the end.
class Reader {
public:
    // Keeps a reference to the object, not a copy, so the object must outlive the reads made
    // through this Reader.
    Reader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) fail(where_ + " is not an object");
    }

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // A null counts as absent. After a failure this is false, so the optional parts of a record
    // are skipped.
    bool has(const char* key) const { return ok() && object_.contains(key) && !object_[key].is_null(); }
    // Makes no check of its own: ask has() first, as a lookup in a const Json needs the key to be
    // there.
    const Json& at(const char* key) const { return object_[key]; }

    // A failure returns the lower bound, so the caller can carry on with a value in range until it
    // checks ok().
    float number(const char* key, float lo, float hi) {
        if (!ok()) return lo;
        if (!object_.contains(key) || !object_[key].is_number()) {
            fail(where_ + "." + key + " is missing or not a number");
            return lo;
        }
        const double v = object_[key].get<double>();
        // Compared as doubles, before narrowing. 0.01f is a hair under 0.01, so a lower bound of
        // 0.01f still lets 0.01 through.
        if (!(v >= lo && v <= hi)) {
            fail(where_ + "." + key + " is out of bounds");
            return lo;
        }
        return static_cast<float>(v);
    }
    // A number written with a fraction, even 3.0, is refused. The bounds are tested on 64 bits, so
    // a large value cannot wrap into range on its way to int.
    int integer(const char* key, int lo, int hi) {
        if (!ok()) return lo;
        if (!object_.contains(key) || !object_[key].is_number_integer()) {
            fail(where_ + "." + key + " is missing or not a whole number");
            return lo;
        }
        const std::int64_t v = object_[key].get<std::int64_t>();
        if (v < lo || v > hi) {
            fail(where_ + "." + key + " is out of bounds");
            return lo;
        }
        return static_cast<int>(v);
    }
    std::string text(const char* key, std::size_t most = kMaxText) {
        if (!ok()) return {};
        if (!object_.contains(key) || !object_[key].is_string()) {
            fail(where_ + "." + key + " is missing or not a text");
            return {};
        }
        std::string s = object_[key].get<std::string>();
        // Measured in bytes, not characters. A text that is too long is still returned, but the
        // failure makes the caller drop the record.
        if (s.size() > most) fail(where_ + "." + key + " is longer than " + std::to_string(most) + " bytes");
        return s;
    }
    bool flag(const char* key) {
        if (!ok()) return false;
        if (!object_.contains(key) || !object_[key].is_boolean()) {
            fail(where_ + "." + key + " is missing or not true or false");
            return false;
        }
        return object_[key].get<bool>();
    }
    void fail(std::string problem) {
        if (problem_.empty()) problem_ = std::move(problem);
    }

private:
    const Json& object_;
    std::string where_;
    std::string problem_;
};

Json bestJson(const Best& b) {
    Json j = {{"value", rounded(b.value)}, {"date", b.date}, {"site", b.site}};
    if (b.trophy) j["trophy"] = true;
    return j;
}

// `hi` is in the unit of the best being read: metres, seconds or grams. `problem` is written only
// on failure.
std::optional<Best> readBest(const Json& j, const std::string& where, float hi, std::string& problem) {
    Reader r(j, where);
    Best b;
    b.value = r.number("value", 0.0f, hi);
    b.date = r.text("date");
    b.site = r.text("site", kMaxSiteName);
    // Older logs weighed no trophies.
    if (r.has("trophy")) b.trophy = r.flag("trophy");
    if (!r.ok()) {
        problem = r.problem();
        return std::nullopt;
    }
    return b;
}

// Samples go out as whole numbers in two parallel lists: 12.34 m becomes 1234 and a breath of
// 0.756 becomes 756. readDive() divides by the same 100 and 1000.
Json diveJson(const DiveRecord& d) {
    Json depth = Json::array(), breath = Json::array();
    for (const Sample& s : d.profile) {
        depth.push_back(std::lround(static_cast<double>(s.depth) * 100.0));
        breath.push_back(std::lround(static_cast<double>(s.breath) * 1000.0));
    }
    Json j = {
        {"site", d.site},
        {"level", d.level},
        {"date", d.date},
        {"gear", d.gear},
        {"floorDepth", rounded(d.floorDepth)},
        {"maxDepth", rounded(d.maxDepth)},
        {"diveTime", rounded(d.diveTime)},
        {"bottomTime", rounded(d.bottomTime)},
        {"lowestBreath", std::round(static_cast<double>(d.lowestBreath) * 1000.0) / 1000.0},
        {"sampleInterval", rounded(d.sampleInterval)},
        {"profile", {{"depthCm", depth}, {"breathPerMille", breath}}},
        {"coins", d.coins},
        {"xp", rounded(d.xp)},
        {"result", d.result == Result::Completed ? "completed" : "blackout"},
    };
    // What the dive did not have is left out rather than written as null or zero, and readDive()
    // then leaves the field unset.
    if (d.shot) {
        Json shot = {{"time", rounded(d.shot->time)}};
        if (d.shot->distance) shot["distance"] = rounded(*d.shot->distance);
        j["shot"] = shot;
    }
    if (d.blackoutTime) j["blackoutTime"] = rounded(*d.blackoutTime);
    if (d.fish) {
        j["fish"] = {{"species", d.fish->species},
                     {"weight", rounded(d.fish->weight)},
                     {"zone", zoneName(d.fish->zone)},
                     {"landed", d.fish->landed}};
        if (d.fish->trophy) j["fish"]["trophy"] = true;
    }
    if (!d.photos.empty()) {
        Json photos = Json::array();
        for (const Photo& p : d.photos) {
            Json fish = Json::array();
            for (const InFrame& f : p.fish)
                fish.push_back({{"species", f.species}, {"distance", rounded(f.distance)}});
            photos.push_back({{"file", p.file},
                              {"time", rounded(p.time)},
                              {"depth", rounded(p.depth)},
                              {"fish", fish},
                              {"ofCatch", p.ofCatch}});
        }
        j["photos"] = photos;
    }
    return j;
}

// Compares against zoneName(), which also writes the name, so the two spellings cannot drift
// apart. A new zone has to join this list, or dives that hold it would be left out on reading.
std::optional<HitZone> zoneNamed(const std::string& name) {
    for (HitZone z : {HitZone::Body, HitZone::Head, HitZone::Spine})
        if (name == zoneName(z)) return z;
    return std::nullopt;
}

// All or nothing: one bad field drops the whole dive. Reads through a Reader may run on after a
// failure, but direct use of j has to wait for ok(), which is what vouches for its shape.
std::optional<DiveRecord> readDive(const Json& j, const std::string& where, std::string& problem) {
    Reader r(j, where);
    DiveRecord d;
    d.site = r.text("site", kMaxSiteName);
    d.level = r.integer("level", 1, 1000);
    d.date = r.text("date");
    if (r.ok() && (!j.contains("gear") || !j["gear"].is_array() || j["gear"].size() > kMaxGear))
        r.fail(where + ".gear is missing or not a short list");
    if (r.ok())
        for (const Json& g : j["gear"]) {
            if (!g.is_string() || g.get<std::string>().size() > kMaxGearName) {
                r.fail(where + ".gear holds something other than a name");
                break;
            }
            d.gear.push_back(g.get<std::string>());
        }
    d.floorDepth = r.number("floorDepth", 0.0f, kMaxMetres);
    d.maxDepth = r.number("maxDepth", 0.0f, kMaxMetres);
    d.diveTime = r.number("diveTime", 0.0f, kMaxSeconds);
    d.bottomTime = r.number("bottomTime", 0.0f, kMaxSeconds);
    d.lowestBreath = r.number("lowestBreath", 0.0f, 1.0f);
    d.sampleInterval = r.number("sampleInterval", 0.01f, 60.0f);
    d.coins = r.integer("coins", 0, 1000000000);
    d.xp = r.number("xp", 0.0f, 100.0f);
    const std::string result = r.text("result");
    if (r.ok() && result != "completed" && result != "blackout") r.fail(where + ".result is unknown");
    d.result = result == "blackout" ? Result::Blackout : Result::Completed;

    if (r.ok()) {
        // Asks only whether the profile is an object. The Json passed here lives just for this
        // statement, so the lists are fetched through j and not through p.
        Reader p(j.contains("profile") ? j["profile"] : Json(), where + ".profile");
        const bool shaped =
            p.ok() && j["profile"].contains("depthCm") && j["profile"].contains("breathPerMille");
        const Json* depth = shaped ? &j["profile"]["depthCm"] : nullptr;
        const Json* breath = shaped ? &j["profile"]["breathPerMille"] : nullptr;
        // The order matters: the pointers are null unless `shaped`, and the sizes are compared
        // only once both are arrays. Two empty lists pass.
        if (!shaped || !depth->is_array() || !breath->is_array() || depth->size() != breath->size() ||
            depth->size() > kMaxSamples) {
            r.fail(where + ".profile is not two lists of samples of one length");
        } else {
            d.profile.reserve(depth->size());
            for (std::size_t i = 0; i < depth->size(); ++i) {
                const Json& dv = (*depth)[i];
                const Json& bv = (*breath)[i];
                // The type is tested before the value is taken. 100000 cm is the 1000 m of
                // kMaxMetres, and 1000 per mille is a full breath.
                if (!dv.is_number_integer() || !bv.is_number_integer() || dv.get<std::int64_t>() < 0 ||
                    dv.get<std::int64_t>() > 100000 || bv.get<std::int64_t>() < 0 ||
                    bv.get<std::int64_t>() > 1000) {
                    r.fail(where + ".profile has a sample out of bounds");
                    break;
                }
                d.profile.push_back({static_cast<float>(dv.get<std::int64_t>()) / 100.0f,
                                     static_cast<float>(bv.get<std::int64_t>()) / 1000.0f});
            }
        }
    }
    if (r.has("shot")) {
        Reader s(r.at("shot"), where + ".shot");
        Shot shot;
        shot.time = s.number("time", 0.0f, kMaxSeconds);
        if (s.has("distance")) shot.distance = s.number("distance", 0.0f, kMaxMetres);
        // A nested problem is passed up with its own path, such as dives[3].shot.time, and fails
        // the whole dive.
        if (!s.ok()) r.fail(s.problem());
        d.shot = shot;
    }
    if (r.has("blackoutTime")) d.blackoutTime = r.number("blackoutTime", 0.0f, kMaxSeconds);
    if (r.has("fish")) {
        Reader f(r.at("fish"), where + ".fish");
        Catch c;
        c.species = f.text("species", kMaxSpeciesName);
        c.weight = f.number("weight", 0.0f, 10000000.0f);
        const std::optional<HitZone> zone = zoneNamed(f.text("zone"));
        if (f.ok() && !zone) f.fail(where + ".fish.zone is unknown");
        c.zone = zone.value_or(HitZone::Body);
        c.landed = f.flag("landed");
        if (f.has("trophy")) c.trophy = f.flag("trophy");
        if (!f.ok()) r.fail(f.problem());
        d.fish = c;
    }
    // Older logs have no pictures.
    if (r.has("photos")) {
        const Json& photos = r.at("photos");
        if (!photos.is_array() || photos.size() > kMaxPhotos) r.fail(where + ".photos is not a short list");
        // ok() in the condition ends the loop after the first bad picture, and keeps it from
        // starting when photos is not a list.
        for (std::size_t i = 0; r.ok() && i < photos.size(); ++i) {
            const std::string at = where + ".photos[" + std::to_string(i) + "]";
            Reader p(photos[i], at);
            Photo photo;
            photo.file = p.text("file", kMaxPhotoFile);
            // The album opens the picture by this name: a plain file name beside the log, never a path.
            if (p.ok() && !isPhotoFileName(photo.file)) p.fail(at + ".file is not a picture's file name");
            photo.time = p.number("time", 0.0f, kMaxSeconds);
            photo.depth = p.number("depth", 0.0f, kMaxMetres);
            photo.ofCatch = p.flag("ofCatch");
            const bool listed =
                p.ok() && p.has("fish") && p.at("fish").is_array() && p.at("fish").size() <= kMaxPhotos;
            if (p.ok() && !listed) p.fail(at + ".fish is not a short list");
            for (std::size_t k = 0; p.ok() && k < p.at("fish").size(); ++k) {
                Reader f(p.at("fish")[k], at + ".fish[" + std::to_string(k) + "]");
                InFrame seen;
                seen.species = f.text("species", kMaxSpeciesName);
                seen.distance = f.number("distance", 0.0f, kMaxMetres);
                if (!f.ok()) p.fail(f.problem());
                photo.fish.push_back(std::move(seen));
            }
            if (!p.ok()) r.fail(p.problem());
            d.photos.push_back(std::move(photo));
        }
    }
    if (!r.ok()) {
        problem = r.problem();
        return std::nullopt;
    }
    return d;
}

bool beats(const std::optional<Best>& best, float value) {
    // Strictly greater: a dive that only equals the best leaves the older one in place, with its
    // date and site.
    return !best || value > best->value;
}

}  // namespace

SpeciesState DiveLog::species(std::string_view name) const {
    auto it = species_.find(name);
    return it == species_.end() ? SpeciesState{} : it->second;
}

// Adds the species at first sight and leaves the landed count of a known one alone. An empty name
// is ignored.
void DiveLog::markSeen(std::string_view species) {
    if (species.empty()) return;
    auto it = species_.find(species);
    if (it == species_.end()) it = species_.emplace(std::string(species), SpeciesState{}).first;
    it->second.seen = true;
}

// Tells which bests the dive beat, for bestsNote(). The weighing has to come before the dive is
// moved into the list, since best() reads its date and site by reference.
NewBests DiveLog::add(DiveRecord dive) {
    NewBests beaten;
    auto best = [&](float value) { return Best{value, dive.date, dive.site}; };
    // A blackout sets no depth or bottom best, yet a fish from such a dive still counts below.
    if (dive.result == Result::Completed) {
        if (dive.maxDepth > 0.0f && beats(bests_.deepest, dive.maxDepth)) {
            bests_.deepest = best(dive.maxDepth);
            beaten.deepest = true;
        }
        if (dive.bottomTime > 0.0f && beats(bests_.longestBottom, dive.bottomTime)) {
            bests_.longestBottom = best(dive.bottomTime);
            beaten.longestBottom = true;
        }
    }
    if (dive.fish) {
        markSeen(dive.fish->species);
        if (dive.fish->landed) {
            species_[dive.fish->species].landed += 1;
            auto it = bests_.heaviest.find(dive.fish->species);
            if (it == bests_.heaviest.end() || dive.fish->weight > it->second.value) {
                Best heaviest = best(dive.fish->weight);
                heaviest.trophy = dive.fish->trophy;
                bests_.heaviest.insert_or_assign(dive.fish->species, heaviest);
                beaten.heaviest = true;
            } else if (dive.fish->trophy) {
                // A trophy that is not heavier leaves the best's weight, date and site as they are
                // and only sets its mark; no new best is reported.
                it->second.trophy = true;
            }
        }
    }
    dives_.push_back(std::move(dive));
    // The oldest leave from the front. Bests and species are not worked out again, so a record set
    // by a dropped dive stays.
    while (dives_.size() > kKept)
        dives_.pop_front();
    return beaten;
}

// The outer frame is put together by hand so that each dive gets its own line; the pieces inside
// it are dumped by the library, which sees to quotes and escapes.
std::string DiveLog::toText() const {
    // Names come from the data files; bad UTF-8 becomes U+FFFD rather than losing the log.
    auto text = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    Json bests = Json::object();
    if (bests_.deepest) bests["deepest"] = bestJson(*bests_.deepest);
    if (bests_.longestBottom) bests["longestBottom"] = bestJson(*bests_.longestBottom);
    Json heaviest = Json::object();
    for (const auto& [name, b] : bests_.heaviest)
        heaviest[name] = bestJson(b);
    bests["heaviest"] = heaviest;
    Json species = Json::object();
    for (const auto& [name, s] : species_)
        species[name] = {{"seen", s.seen}, {"landed", s.landed}};
    // A line a dive: compact, and still a file one can read and compare dive by dive.
    std::string out = "{\"format\": " + text(kFormat) + ", \"version\": " + std::to_string(kVersion) +
                      ",\n\"bests\": " + text(bests) + ",\n\"species\": " + text(species) + ",\n\"dives\": [";
    // The comma goes before each dive but the first, so none trails, and a log without dives still
    // gives a valid list.
    for (std::size_t i = 0; i < dives_.size(); ++i)
        out += (i == 0 ? "\n" : ",\n") + text(diveJson(dives_[i]));
    out += "\n]}\n";
    return out;
}

// Fails on two levels. A wrong frame returns nothing and fills `problem`; past the frame, a bad
// entry is skipped with a warning and the rest is kept. The dives do not go through add(), so
// bests and tallies are taken from the file as written.
std::optional<DiveLog> DiveLog::fromText(std::string_view text, std::string& problem) {
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        problem = std::string("is not JSON (") + e.what() + ")";
        return std::nullopt;
    }
    // Read as the parser leaves it (the last one counts), but said.
    if (auto doubled = engine::firstDoubledKey(text))
        engine::log::warning("dive log: \"" + *doubled + "\" is given twice; reading the last one");
    // contains() goes before doc[key], as a lookup of a missing key in this non-const document
    // would insert a null.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat) {
        problem = "is not a dive log";
        return std::nullopt;
    }
    // The whole number test is needed because 1.0 would compare equal to 1.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != kVersion) {
        problem = "is a dive log of a version this game cannot read";
        return std::nullopt;
    }
    for (const char* key : {"dives", "bests", "species"}) {
        const bool list = std::string_view(key) == "dives";
        if (!doc.contains(key) || (list ? !doc[key].is_array() : !doc[key].is_object())) {
            problem = std::string("has no ") + key + " of the right kind";
            return std::nullopt;
        }
    }

    DiveLog log;
    const Json& dives = doc["dives"];
    // Only the newest are kept, so a longer list (a hand-made one) loses its oldest.
    const std::size_t first = dives.size() > kKept ? dives.size() - kKept : 0;
    for (std::size_t i = first; i < dives.size(); ++i) {
        std::string why;
        if (auto d = readDive(dives[i], "dives[" + std::to_string(i) + "]", why))
            log.dives_.push_back(std::move(*d));
        else
            engine::log::warning(std::string("dive log: leaving out a dive: ") + why);
    }

    const Json& bests = doc["bests"];
    // A best that is absent stays unset without a warning; one that fails its checks stays unset
    // with one.
    auto bestAt = [&](const char* key, float hi, std::optional<Best>& into) {
        if (!bests.contains(key)) return;
        std::string why;
        into = readBest(bests[key], std::string("bests.") + key, hi, why);
        if (!into) engine::log::warning("dive log: leaving out a best: " + why);
    };
    bestAt("deepest", kMaxMetres, log.bests_.deepest);
    bestAt("longestBottom", kMaxSeconds, log.bests_.longestBottom);
    if (bests.contains("heaviest") && bests["heaviest"].is_object())
        for (const auto& [name, value] : bests["heaviest"].items()) {
            std::string why =
                "bests.heaviest has a species name longer than " + std::to_string(kMaxSpeciesName) + " bytes";
            std::optional<Best> b;
            // The weight's bound is in grams: 10000000 is 10000 kg. With a name too long,
            // readBest() is passed over and `why` keeps the text set above.
            if (name.size() <= kMaxSpeciesName)
                b = readBest(value, "bests.heaviest." + name, 10000000.0f, why);
            if (b)
                log.bests_.heaviest.insert_or_assign(name, *b);
            else
                engine::log::warning("dive log: leaving out a best: " + why);
        }

    for (const auto& [name, value] : doc["species"].items()) {
        Reader r(value, "species." + name);
        // After this failure the two reads below do nothing, so the warning gives the length as
        // the reason, unless the value was no object to begin with.
        if (name.size() > kMaxSpeciesName)
            r.fail("species has a name longer than " + std::to_string(kMaxSpeciesName) + " bytes");
        SpeciesState s;
        s.seen = r.flag("seen");
        s.landed = r.integer("landed", 0, 1000000000);
        if (r.ok())
            log.species_.insert_or_assign(name, s);
        else
            engine::log::warning("dive log: leaving out a species: " + r.problem());
    }
    return log;
}

// Gives an empty log both when there is no text and when the text cannot be read. In the second
// case the file is first set aside with the reason, since a later save() writes under the same
// name.
DiveLog DiveLog::load() {
    engine::PrefsStore& store = engine::prefs();
    const std::optional<std::string> text = store.readSideFile(kFileName, kMaxBytes);
    if (!text) return {};
    std::string problem;
    if (std::optional<DiveLog> log = fromText(*text, problem)) return std::move(*log);
    store.setSideFileAside(kFileName, problem);
    return {};
}

void DiveLog::save() const {
    engine::prefs().writeSideFile(kFileName, toText());
}

// Takes its figures from the dive, so it must be the same dive that add() was given. Empty when
// nothing was beaten.
std::string bestsNote(const DiveRecord& dive, const NewBests& beaten) {
    std::string note;
    auto line = [&note](const std::string& text) { note += (note.empty() ? "" : "\n") + text; };
    if (beaten.deepest) line("New best: deepest, " + engine::ui::format(dive.maxDepth, "F1") + " m");
    if (beaten.longestBottom) line("New best: longest bottom, " + clockText(dive.bottomTime));
    // The fish is tested as well, since the line reads it. Weights are held in grams: 3450 reads
    // as 3.45 kg.
    if (beaten.heaviest && dive.fish)
        line("New best: heaviest " + dive.fish->species + ", " +
             engine::ui::format(dive.fish->weight / 1000.0f, "F2") + " kg");
    return note;
}

// Cuts the ticks to whole minutes, splits off the time of day, then finds the date in years that
// start on 1 March, so that a leap day comes last in its year. Negative ticks count as zero, which
// gives 0001-01-01 00:00.
std::string dateText(std::int64_t localTicks) {
    // Ticks are 100 ns since 0001-01-01; days from there to the civil date, after H. Hinnant's
    // days-from-civil inverse.
    constexpr std::int64_t kTicksPerMinute = 600000000LL;
    const std::int64_t minutes = std::max<std::int64_t>(0, localTicks) / kTicksPerMinute;
    const std::int64_t days = minutes / 1440;
    const int hour = static_cast<int>(minutes % 1440 / 60), minute = static_cast<int>(minutes % 60);
    const std::int64_t z = days - 719162 + 719468;  // to 1970-01-01, then to 0000-03-01
    // The calendar repeats every 146097 days, which is 400 years; doe is the day within that
    // cycle. z is never negative here, so plain division rounds down as needed.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, and (153 * mp + 2) / 5 is the number of days before that
    // month. Day 365 gives mp 11 with 337 days before it, so day 29 of month 11 - 9 = 2: 29
    // February.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char out[40];
    std::snprintf(out, sizeof out, "%04lld-%02d-%02d %02d:%02d", static_cast<long long>(year), month, day,
                  hour, minute);
    return out;
}

}  // namespace divelog
