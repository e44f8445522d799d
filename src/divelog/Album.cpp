/*
 * Keeps the list of pictures in step with their files in the preferences store. Adding or removing
 * a picture changes its PNG first and then writes the whole list again, and loading parses that
 * list back. Parsing refuses a document of the wrong shape as a whole, but a single bad entry is
 * only logged and left out. The order of the entries carries meaning: the oldest is at the front,
 * which is where the caps drop from, and the search for the newest catch starts at the back.
 */
#include "divelog/Album.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Format.h"

namespace divelog {
namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "apnea album";
constexpr int kVersion = 1;
constexpr std::size_t kMaxText = 200;
constexpr float kMaxMetres = 1000.0f;

// Works in double so that the JSON shows a short number: 2.3f is about 2.29999995, becomes 230
// after scaling and rounding, and is written as 2.3. Anything past two decimals is lost in the
// saved list.
double rounded(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// The length is counted in bytes, so a name with accented letters reaches the limit sooner.
// contains() must come first, because indexing a const object by a key it lacks is undefined.
bool isText(const Json& j, const char* key, std::size_t most) {
    return j.contains(key) && j[key].is_string() && j[key].get_ref<const std::string&>().size() <= most;
}

// Both bounds are included. The type is tested before get(), which throws on a value that is not a
// number.
bool isNumber(const Json& j, const char* key, double lo, double hi) {
    if (!j.contains(key) || !j[key].is_number()) return false;
    const double v = j[key].get<double>();
    return v >= lo && v <= hi;
}

// One picture of the list, or the reason it is left out.
std::optional<AlbumEntry> readEntry(const Json& j, std::string& why) {
    if (!j.is_object()) {
        why = "is not an object";
        return std::nullopt;
    }
    AlbumEntry e;
    // The name is later handed to the store to read and delete files, so it has to pass
    // isPhotoFileName before it enters the list.
    if (!isText(j, "file", kMaxPhotoFile) || !isPhotoFileName(j["file"].get<std::string>())) {
        why = "has no picture's file name";
        return std::nullopt;
    }
    e.file = j["file"].get<std::string>();
    if (!isText(j, "site", kMaxSiteName) || !isText(j, "date", kMaxText)) {
        why = "has no site or date";
        return std::nullopt;
    }
    e.site = j["site"].get<std::string>();
    e.date = j["date"].get<std::string>();
    // The lower bound keeps a negative size from turning into a huge unsigned one, which would
    // swell totalBytes() and make add() drop pictures.
    if (!isNumber(j, "depth", 0.0, kMaxMetres) || !isNumber(j, "bytes", 0.0, Album::kMaxPictureBytes)) {
        why = "has a depth or size out of bounds";
        return std::nullopt;
    }
    e.depth = j["depth"].get<float>();
    e.bytes = j["bytes"].get<std::size_t>();
    // A missing or non-boolean flag counts as false and does not cost the picture its place.
    e.ofCatch = j.contains("ofCatch") && j["ofCatch"].is_boolean() && j["ofCatch"].get<bool>();
    // The species and the fish may be absent, which leaves the defaults, but a malformed value
    // rejects the whole entry.
    if (j.contains("catchSpecies")) {
        if (!isText(j, "catchSpecies", kMaxSpeciesName)) {
            why = "has a catch's species that is not a short text";
            return std::nullopt;
        }
        e.catchSpecies = j["catchSpecies"].get<std::string>();
    }
    if (j.contains("fish")) {
        const Json& fish = j["fish"];
        if (!fish.is_array() || fish.size() > kMaxPhotos) {
            why = "has a list of fish that is not a short list";
            return std::nullopt;
        }
        for (const Json& f : fish) {
            if (!f.is_object() || !isText(f, "species", kMaxSpeciesName) ||
                !isNumber(f, "distance", 0.0, kMaxMetres)) {
                why = "has a fish without a species or a distance";
                return std::nullopt;
            }
            e.fish.push_back({f["species"].get<std::string>(), f["distance"].get<float>()});
        }
    }
    return e;
}

}  // namespace

// The pointer leads into entries_, so it holds only until the list next changes.
const AlbumEntry* Album::find(std::string_view file) const {
    for (const AlbumEntry& e : entries_)
        if (e.file == file) return &e;
    return nullptr;
}

const AlbumEntry* Album::newestCatch(std::string_view species) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->ofCatch && it->catchSpecies == species) return &*it;
    return nullptr;
}

std::size_t Album::totalBytes() const {
    std::size_t total = 0;
    for (const AlbumEntry& e : entries_)
        total += e.bytes;
    return total;
}

std::string Album::add(AlbumEntry entry, const std::string& png) {
    if (png.empty() || png.size() > kMaxPictureBytes) return {};
    std::string name;
    // Number 7 gives "photo-000007.png" and leaves 8 for the next picture. After 999999 the count
    // starts again at 1, so a name may still be in use and has to be stepped over.
    do {
        char text[32];
        std::snprintf(text, sizeof text, "photo-%06d.png", next_);
        next_ = next_ >= 999999 ? 1 : next_ + 1;
        name = text;
    } while (find(name));
    entry.file = name;
    entry.bytes = png.size();
    engine::PrefsStore& store = engine::prefs();
    // The PNG is written before the list names it. If the program stops in between, the saved list
    // has no entry without a picture, and the saved counter still offers the same number.
    store.writeSideFile(name, png);
    entries_.push_back(std::move(entry));
    // The oldest go first, never the picture just taken.
    while (entries_.size() > 1 && (entries_.size() > kMaxPictures || totalBytes() > kMaxBytes)) {
        store.removeSideFile(entries_.front().file);
        entries_.erase(entries_.begin());
    }
    save();
    return name;
}

bool Album::remove(std::string_view file) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const AlbumEntry& e) { return e.file == file; });
    if (it == entries_.end()) return false;
    // Must precede the erase, which destroys the name that `it` leads to; `file` may be a view of
    // that same string.
    engine::prefs().removeSideFile(it->file);
    entries_.erase(it);
    save();
    return true;
}

std::string Album::toText() const {
    Json pictures = Json::array();
    for (const AlbumEntry& e : entries_) {
        Json fish = Json::array();
        for (const InFrame& f : e.fish)
            fish.push_back({{"species", f.species}, {"distance", rounded(f.distance)}});
        pictures.push_back({{"file", e.file},
                            {"site", e.site},
                            {"date", e.date},
                            {"depth", rounded(e.depth)},
                            {"fish", fish},
                            {"ofCatch", e.ofCatch},
                            {"catchSpecies", e.catchSpecies},
                            {"bytes", e.bytes}});
    }
    // The counter is saved too, so the number of a picture just deleted is not handed out again at
    // once.
    return Json{{"format", kFormat}, {"version", kVersion}, {"next", next_}, {"pictures", pictures}}.dump(1) +
           "\n";
}

std::optional<Album> Album::fromText(std::string_view text, std::string& problem) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = "is not JSON";
        return std::nullopt;
    }
    if (!isText(doc, "format", kMaxText) || doc["format"].get<std::string>() != kFormat) {
        problem = "is not an album (its \"format\" is not \"" + std::string(kFormat) + "\")";
        return std::nullopt;
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<int>() != kVersion) {
        problem = "is an album of another version than " + std::to_string(kVersion);
        return std::nullopt;
    }
    if (!doc.contains("pictures") || !doc["pictures"].is_array()) {
        problem = "has no list of \"pictures\"";
        return std::nullopt;
    }
    Album album;
    // Without a usable counter it stays at 1, and add() steps past the names already taken.
    if (isNumber(doc, "next", 1, 999999)) album.next_ = doc["next"].get<int>();
    const Json& pictures = doc["pictures"];
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::string why;
        std::optional<AlbumEntry> e = readEntry(pictures[i], why);
        // The first entry of a name wins. Two entries sharing one file would both lose their
        // picture when either was removed.
        if (e && album.find(e->file)) {
            e.reset();
            why = "names a file listed before it";
        }
        if (e)
            album.entries_.push_back(std::move(*e));
        else
            engine::log::warning("album: leaving out pictures[" + std::to_string(i) + "]: it " + why);
    }
    return album;
}

Album Album::load() {
    engine::PrefsStore& store = engine::prefs();
    const std::optional<std::string> text = store.readSideFile(kFileName, kMaxListBytes);
    if (!text) return {};
    std::string problem;
    if (std::optional<Album> album = fromText(*text, problem)) return std::move(*album);
    // The unreadable list is moved away before an empty album is returned, so that the next save
    // does not write over it.
    store.setSideFileAside(kFileName, problem);
    return {};
}

void Album::save() const {
    engine::prefs().writeSideFile(kFileName, toText());
}

// Either the picture or the problem is filled in. The player gets a plain sentence, while the
// decoder's own reason goes to the log.
Album::Loaded Album::readPicture(std::string_view file) {
    Loaded loaded;
    const std::string name(file);
    if (!isPhotoFileName(name)) {
        loaded.problem = "This picture has no file.";
        return loaded;
    }
    const std::optional<std::string> bytes = engine::prefs().readSideFile(name, kMaxPictureBytes);
    if (!bytes) {
        loaded.problem = "The picture's file " + name + " is missing.";
        engine::log::error("album: the picture's file " + name + " is missing or cannot be read");
        return loaded;
    }
    std::string why;
    loaded.picture = engine::decodePng(*bytes, why);
    if (!loaded.picture) {
        loaded.problem = "The picture's file " + name + " is damaged.";
        engine::log::error("album: the picture's file " + name + " " + why);
    }
    return loaded;
}

// Takes the fish in the order stored, without sorting. With five in frame, three are named and "
// and 2 more" follows.
std::string speciesLine(const AlbumEntry& entry) {
    if (entry.fish.empty()) return "No fish in frame";
    // The nearest few: a caption is two lines under the picture.
    constexpr std::size_t kNamed = 3;
    std::string line;
    for (std::size_t i = 0; i < std::min(kNamed, entry.fish.size()); ++i)
        line += (line.empty() ? "" : ", ") + entry.fish[i].species + " " +
                engine::ui::format(entry.fish[i].distance, "F1") + " m";
    if (entry.fish.size() > kNamed) line += " and " + std::to_string(entry.fish.size() - kNamed) + " more";
    return line;
}

// The line break after the depth makes two lines: site, date and depth above, the species below.
std::string captionOf(const AlbumEntry& entry) {
    return (entry.site.empty() ? std::string("At sea") : entry.site) + "   " + entry.date + "   " +
           engine::ui::format(entry.depth, "F1") + " m\n" + (entry.ofCatch ? "The catch: " : "") +
           speciesLine(entry);
}

}  // namespace divelog
