#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "bot/BotRun.h"
#include "bot/Soak.h"
#include "content/data/GameData.h"
#include "content/scenes/Scenes.h"
#include "content/ui/DebugInfo.h"
#include "platform/app/Flags.h"
#include "platform/app/Run.h"
#include "platform/audio/openal/OpenALAudio.h"
#include "platform/gl/UiRenderer.h"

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
    // The authored content comes first: a broken data file stops here, before anything is played.
    content::LoadedData loaded = content::loadGameData(content::dataDirectory());
    if (loaded.error) {
        std::fprintf(stderr, "apnea: %s\n", loaded.error->message().c_str());
        return 2;
    }
    // Held by the scene setup, which the run keeps as long as its engine.
    auto content = std::make_shared<const content::Content>(std::move(loaded.data));
    if (parsed.options.bot) return bot::runBot(parsed.options, *content);
    if (parsed.options.soak) return bot::runSoak(parsed.options, *content);
    engine::app::WindowHooks window;
    window.debugLines = content::debugLines;
    window.dataDirectory = content::dataDirectory();
    window.makeUiPainter = [] { return std::make_unique<engine::gl::UiRenderer>(); };
    // In the window the sources sound through OpenAL; headless (or without a device) they are recorded.
    window.startAudio = [] { return std::unique_ptr<engine::AudioBackend>(engine::installOpenALAudio()); };
    return engine::app::run(
        parsed.options,
        [content](engine::SceneRegistry& registry) { content::registerScenes(registry, *content); }, window);
}
