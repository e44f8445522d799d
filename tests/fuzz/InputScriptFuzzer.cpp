// Scripted input on any bytes: a script is taken whole or refused naming a line, and what is taken is
// in time order with every finger and point inside what the input layer accepts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::app::InputScript;
    const auto parsed = InputScript::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) {
        FUZZ_CHECK(parsed.error.rfind("line ", 0) == 0);
        FUZZ_CHECK(parsed.script.events.empty());
        return 0;
    }
    double last = 0.0;
    for (const engine::app::InputEvent& e : parsed.script.events) {
        FUZZ_CHECK(std::isfinite(e.time) && e.time >= last);
        last = e.time;
        FUZZ_CHECK(e.finger >= 0 && e.finger <= InputScript::kMaxFinger);
        FUZZ_CHECK(std::fabs(e.point.x) <= InputScript::kMaxCoordinate &&
                   std::fabs(e.point.y) <= InputScript::kMaxCoordinate);
    }
    return 0;
}
