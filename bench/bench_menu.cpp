// What the menu costs: building the "Main" scene from the shipped data (what every return from a dive
// pays, headless as in the window), one frame of it with the item panel open, and drawing the pictures
// of every item from its model, which the window pays once a visit as the shop's panels first show them.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/data/GameData.h"
#include "content/models/DiverGear.h"
#include "content/scenes/Scenes.h"
#include "content/ui/MenuCanvas.h"
#include "platform/app/Systems.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {

const content::Content& shipped() {
    static const content::Content c = [] {
        content::LoadedData loaded = content::loadGameData(content::dataDirectory());
        if (loaded.error) std::abort();
        return content::Content(std::move(loaded.data));
    }();
    return c;
}

struct Menu {
    Engine engine;
    app::HeadlessSystems systems{engine};
    Menu() {
        log::setStderrEnabled(false);
        setPrefs(std::make_unique<MemoryPrefs>());
        content::registerScenes(engine.scenes(), shipped());
    }
    ~Menu() { setPrefs(nullptr); }
};

void MainSceneLoad(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) {
        menu.engine.loadSceneNow("Main");
        menu.engine.frame(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(menu.engine.scene().objectCount());
}
BENCHMARK(MainSceneLoad)->Unit(benchmark::kMillisecond);

// A frame of the menu with the spearguns on show: every tick, the draw list, the headless render.
void MainSceneFrame(benchmark::State& state) {
    Menu menu;
    menu.engine.loadSceneNow("Main");
    menu.engine.frame(1.0f / 60.0f);
    GameObject& canvas = *find(content::menuPaths::kCanvas);
    ui::click(canvas, content::menuPaths::kHomeShopButton);
    menu.engine.frame(1.0f / 60.0f);
    ui::click(canvas, content::menuPaths::categoryPath("Spearguns"));
    for (auto _ : state)
        menu.engine.frame(1.0f / 60.0f);
}
BENCHMARK(MainSceneFrame)->Unit(benchmark::kMicrosecond);

// Every item's picture, from its model to its pixels.
void GearPictures(benchmark::State& state) {
    Menu menu;
    menu.engine.loadSceneNow("Empty");
    const content::GameData& d = shipped().data;
    for (auto _ : state) {
        for (const auto& item : d.shop.items) {
            const content::FoundItem found = content::findItem(d.equipment, item.itemCode);
            TexturePtr picture = content::gearPicture(menu.engine.scene(), found.slot, *found.entry);
            benchmark::DoNotOptimize(picture->pixels().data());
        }
        menu.engine.frame(1.0f / 60.0f);  // the models the pictures were taken from go
    }
    state.counters["pictures"] = static_cast<double>(d.shop.items.size());
}
BENCHMARK(GearPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
