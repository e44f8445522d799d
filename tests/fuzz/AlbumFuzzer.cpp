// The album's list on any bytes: the album takes it or says why not; what it takes names only plain
// picture files, each once, within the sizes a picture may have, and saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "divelog/Album.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setStderrEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto album = divelog::Album::fromText(text, problem);
    if (!album) {
        FUZZ_CHECK(!problem.empty());
        return 0;
    }
    std::set<std::string> files;
    for (const divelog::AlbumEntry& e : album->entries()) {
        FUZZ_CHECK(divelog::isPhotoFileName(e.file));
        FUZZ_CHECK(files.insert(e.file).second);
        FUZZ_CHECK(e.bytes <= divelog::Album::kMaxPictureBytes);
        FUZZ_CHECK(e.depth >= 0.0f && e.depth <= 1000.0f);
    }
    // Figures are written to the centimetre: an album is taken as it first round-trips.
    const auto once = divelog::Album::fromText(album->toText(), problem);
    FUZZ_CHECK(once.has_value());
    const auto twice = divelog::Album::fromText(once->toText(), problem);
    FUZZ_CHECK(twice.has_value() && *twice == *once);
    return 0;
}
