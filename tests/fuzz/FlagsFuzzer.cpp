// The command line on any words (the input split at NUL bytes): it is taken or refused with a message,
// and what is taken lies within what the runner can do.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "platform/app/Flags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t end = std::min(all.find('\0', start), all.size());
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    const auto parsed = engine::app::parseFlags(args);
    if (!parsed.ok()) return 0;
    const engine::app::Options& o = parsed.options;
    FUZZ_CHECK(std::isfinite(o.dt) && o.dt > 0.0f && o.dt <= 1.0f);
    FUZZ_CHECK(!o.frames || (*o.frames >= 0 && *o.frames <= 2147483647));
    FUZZ_CHECK(!o.size || (o.size->width >= 1 && o.size->height >= 1 && o.size->width <= 16384 &&
                           o.size->height <= 16384));
    FUZZ_CHECK(!(o.headless && !o.screenshotPath.empty()));
    FUZZ_CHECK(!o.renderScale || (*o.renderScale >= 0.25f && *o.renderScale <= 1.0f));
    if (o.safeArea)
        for (const float inset : *o.safeArea)
            FUZZ_CHECK(std::isfinite(inset) && inset >= 0.0f && inset <= 16384.0f);
    return 0;
}
