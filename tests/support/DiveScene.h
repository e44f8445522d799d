#pragma once
// The real dive scene in a headless engine, over an in-memory preferences store that records every
// write. Tests fill the store, load the scene and step frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/data/GameData.h"
#include "content/scenes/Scenes.h"
#include "content/ui/DiveCanvas.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/Text.h"
#include "support/GameGlobals.h"

namespace testing_support {

// The shipped content, read once for the whole test run.
inline const content::Content& shippedContent() {
    static const content::Content c = [] {
        content::LoadedData loaded = content::loadGameData(content::dataDirectory());
        EXPECT_FALSE(loaded.error) << loaded.error->message();
        return content::Content(std::move(loaded.data));
    }();
    return c;
}

struct DiveScene : ::testing::Test {
    GameGlobals globals;  // first, so that it puts things back after the engine has gone
    engine::log::Capture log;
    engine::MemoryPrefs* store = nullptr;
    engine::Engine engine;
    engine::app::HeadlessSystems systems{engine};

    // The scenes built from `content` (the shipped content unless a fixture brings its own).
    explicit DiveScene(const content::Content& content = shippedContent()) {
        // The dive seeds its generator from the clock as it is created: a clock of the test's own makes
        // what it draws then (its schools, its fish) the same on every run.
        engine::application::setClock([] { return std::int64_t{1}; });
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        store = prefs.get();
        engine::setPrefs(std::move(prefs));
        content::registerScenes(engine.scenes(), content);
    }
    ~DiveScene() override {
        engine::setPrefs(nullptr);
        engine::application::setClock(nullptr);
    }

    // Builds the dive scene and runs its first frame, so that every start has run.
    void load(float firstFrame = 1.0f / 60.0f) {
        ASSERT_TRUE(engine.loadSceneNow("Game"));
        engine.frame(firstFrame);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
    // Equips every shipped item marked as the default of its slot, as the shop does on a first visit.
    void equipDefaultGear() {
        const content::EquipmentData& e = shippedContent().data.equipment;
        for (const auto* list : {&e.spearguns, &e.wetsuits, &e.fins, &e.masks, &e.weights})
            for (const content::ItemEntry& item : *list)
                if (item.defaultItem) store->setInt("ItemEquipped_" + item.itemCode, 1);
    }
    // Runs frames until `seconds` of game time have passed.
    void seconds(float s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5f), dt); }

    engine::GameObject* canvasChild(const std::string& path) {
        return engine::ui::child(engine::find(content::divePaths::kCanvas), path);
    }
    // The text of the plain or rich label at `path` under the canvas.
    std::string text(const std::string& path) {
        auto* label = engine::ui::component<engine::ui::Text>(canvasChild(path));
        return label ? label->text : "<missing>";
    }
    bool shown(const std::string& path) {
        engine::GameObject* go = canvasChild(path);
        return go && go->activeInHierarchy();
    }
    // The keys written since the store was last cleared, in order.
    std::vector<std::string> writtenKeys() const {
        std::vector<std::string> keys;
        for (const auto& e : store->events())
            if (e.kind != engine::MemoryPrefs::Event::Kind::Save) keys.push_back(e.key);
        return keys;
    }
};

}  // namespace testing_support
