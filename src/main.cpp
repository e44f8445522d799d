#include <cstdio>
#include <string_view>
#include <vector>

#include "content/Scenes.h"
#include "platform/app/Flags.h"
#include "platform/app/Run.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    engine::app::ParseResult parsed = engine::app::parseFlags(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "apnea: %s\n%s", parsed.error.c_str(), engine::app::usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::app::usage().c_str(), stdout);
        return 0;
    }
    return engine::app::run(parsed.options, content::registerScenes);
}
