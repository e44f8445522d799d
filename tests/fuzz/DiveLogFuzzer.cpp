// The dive log's file on any bytes: the log takes it or says why not; what it takes keeps its bounds
// (at most 200 dives, every figure in range) and saves and reads back to the same log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "divelog/DiveLog.h"
#include "platform/core/Log.h"

namespace {

void checkBounds(const divelog::DiveLog& log) {
    FUZZ_CHECK(log.dives().size() <= divelog::DiveLog::kKept);
    for (const divelog::DiveRecord& d : log.dives()) {
        FUZZ_CHECK(d.maxDepth >= 0.0f && d.maxDepth <= 1000.0f);
        FUZZ_CHECK(d.lowestBreath >= 0.0f && d.lowestBreath <= 1.0f);
        FUZZ_CHECK(d.sampleInterval > 0.0f);
        for (const divelog::Sample& s : d.profile)
            FUZZ_CHECK(s.depth >= 0.0f && s.breath >= 0.0f && s.breath <= 1.0f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setStderrEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto log = divelog::DiveLog::fromText(text, problem);
    if (!log) {
        FUZZ_CHECK(!problem.empty());
        return 0;
    }
    checkBounds(*log);
    // Figures are written to the centimetre, so a log is taken as it first round-trips; from there it
    // reads back the same.
    const auto once = divelog::DiveLog::fromText(log->toText(), problem);
    FUZZ_CHECK(once.has_value());
    const auto twice = divelog::DiveLog::fromText(once->toText(), problem);
    FUZZ_CHECK(twice.has_value() && *twice == *once);
    return 0;
}
