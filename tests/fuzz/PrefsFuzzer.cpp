// The preferences file on any bytes: the store takes it or says why not; what it takes saves and reads
// back to the same values, and every key of the game reads into its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "flow/Saved.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {

// The store as a loaded file would hold it, without the file.
class LoadedPrefs : public engine::ValuePrefs {
public:
    explicit LoadedPrefs(Values v) { values_ = std::move(v); }
    void save() override {}
};

bool same(const engine::ValuePrefs::Values& a, const engine::ValuePrefs::Values& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.index() != j->second.index()) return false;
        if (const int* n = std::get_if<int>(&i->second)) {
            if (*n != std::get<int>(j->second)) return false;
        } else {
            const float x = std::get<float>(i->second), y = std::get<float>(j->second);
            if (std::isnan(x) ? !std::isnan(y) : std::memcmp(&x, &y, sizeof x) != 0) return false;
        }
    }
    return true;
}

template <class Key>
void checkRead(const Key& key) {
    const auto v = key.read();
    FUZZ_CHECK(std::isfinite(static_cast<double>(v)));
    FUZZ_CHECK(v >= key.min && v <= key.max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setStderrEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ValuePrefs::Values values;
    std::string problem;
    if (!engine::parsePrefsText(text, values, problem)) {
        FUZZ_CHECK(!problem.empty());
        return 0;
    }
    // What is saved reads back the same, bit for bit (keys with bad UTF-8 are written replaced, so
    // those inputs are taken as they first round-trip).
    engine::ValuePrefs::Values again;
    FUZZ_CHECK(engine::parsePrefsText(engine::prefsText(values), again, problem));
    engine::ValuePrefs::Values third;
    FUZZ_CHECK(engine::parsePrefsText(engine::prefsText(again), third, problem));
    FUZZ_CHECK(same(again, third));

    engine::setPrefs(std::make_unique<LoadedPrefs>(values));
    for (const saved::IntKey* key :
         {&saved::coins, &saved::currentLevel, &saved::levelsPlayed, &saved::userRatedGame, &saved::vibration,
          &saved::sounds, &saved::adsCounter, &saved::stayStillMessage, &saved::swimUpMessage})
        checkRead(*key);
    for (const saved::FloatKey* key : {&saved::xp, &saved::controlSensitivity})
        checkRead(*key);
    for (const auto& [name, value] : values)
        for (const saved::PrefixedIntKey* key :
             {&saved::levelUnlocked, &saved::categoryUnlocked, &saved::itemOwned, &saved::itemEquipped,
              &saved::defaultItemChanged})
            if (name.rfind(key->prefix, 0) == 0) {
                const int v = key->read(std::string_view(name).substr(std::strlen(key->prefix)));
                FUZZ_CHECK(v >= key->min && v <= key->max);
            }
    engine::setPrefs(nullptr);
    return 0;
}
