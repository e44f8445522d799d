#pragma once
// The real menu scene in a headless engine, over the same recording store as the dive scene's fixture:
// tests fill the store, load the menu, press its buttons by path and read its labels.

#include <sstream>
#include <string>

#include "content/ui/MenuCanvas.h"
#include "menu/Category.h"
#include "menu/Item.h"
#include "menu/ItemManager.h"
#include "platform/app/InputScript.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "support/DiveScene.h"

namespace testing_support {

struct MenuScene : DiveScene {
    using DiveScene::DiveScene;

    // Plays a script of input lines (clicks by path, keys, touches) whose times count from now.
    void script(const std::string& text) {
        std::string timed;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            const double at = engine.time() + std::stod(line.substr(0, line.find(' ')));
            timed += std::to_string(at) + line.substr(line.find(' ')) + "\n";
        }
        auto parsed = engine::app::InputScript::parse(timed);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        systems.script().play(std::move(parsed.script));
    }
    // Runs 60 Hz frames for this much game time.
    void run(double seconds) {
        const double end = engine.time() + seconds;
        while (engine.time() < end)
            engine.frame(1.0f / 60.0f);
    }
    // Builds the menu and runs its first frame, so that every start has run.
    void loadMenu() {
        ASSERT_TRUE(engine.loadSceneNow("Main"));
        engine.frame(1.0f / 60.0f);
    }
    engine::GameObject* menuChild(const std::string& path) {
        return engine::ui::child(engine::find(content::menuPaths::kCanvas), path);
    }
    // Presses the button at `path` under the canvas as a finger would; false when a finger could not.
    bool press(const std::string& path) {
        engine::GameObject* canvas = engine::find(content::menuPaths::kCanvas);
        return canvas && engine::ui::click(*canvas, path);
    }
    std::string menuText(const std::string& path) {
        auto* label = engine::ui::component<engine::ui::Text>(menuChild(path));
        return label ? label->text : "<missing>";
    }
    bool menuShown(const std::string& path) {
        engine::GameObject* go = menuChild(path);
        return go && go->activeInHierarchy();
    }
    engine::ui::Button* menuButton(const std::string& path) {
        return engine::ui::component<engine::ui::Button>(menuChild(path));
    }
    menu::Item* item(const std::string& code) {
        return engine::ui::component<menu::Item>(menuChild(content::menuPaths::itemPath(code)));
    }
    // The parts of an item's entry, by the entry-relative paths of MenuCanvas.h.
    static std::string itemPart(const std::string& code, const char* part) {
        return content::menuPaths::itemPath(code) + "/" + part;
    }
    bool itemPartShown(const std::string& code, const char* part) { return menuShown(itemPart(code, part)); }
    // Each opens a panel and lets a frame pass, as a finger would before its next tap: what a panel holds
    // starts when the panel is first shown.
    void openShop() {
        ASSERT_TRUE(press(content::menuPaths::kHomeShopButton));
        frames(1);
    }
    void openCategory(const std::string& name) {
        ASSERT_TRUE(press(content::menuPaths::categoryPath(name)));
        frames(1);
    }
    void buy(const std::string& code) {
        ASSERT_TRUE(press(itemPart(code, content::menuPaths::kPurchaseButton)));
        ASSERT_TRUE(press(content::menuPaths::kYesButton));
    }
    void openMap() {
        ASSERT_TRUE(press(content::menuPaths::kHomeMapButton));
        frames(1);
    }
    std::string markerPart(int level, const char* part) {
        return content::menuPaths::markerPath(level) + "/" + part;
    }
    bool markerOpen(int level) {
        auto* b = menuButton(content::menuPaths::markerPath(level));
        return b && b->interactable();
    }
    void pressBack() {
        engine::input::keyDown(engine::Key::Escape);
        engine::input::keyUp(engine::Key::Escape);
        frames(2);
    }
    // How often the click sound has played.
    int clicks() const {
        int n = 0;
        for (const auto& p : engine::audioRecorder().played())
            n += p.clip == "click" ? 1 : 0;
        return n;
    }
};

// A fixture with content of its own: the shipped data, changed by the test before the menu is built.
struct OwnContent {
    content::Content content;
    explicit OwnContent(content::GameData data) : content(std::move(data)) {}
};

template <void (*Change)(content::GameData&)>
struct ChangedMenu : OwnContent, MenuScene {
    static content::GameData changed() {
        content::GameData d = shippedContent().data;
        Change(d);
        return d;
    }
    ChangedMenu() : OwnContent(changed()), MenuScene(content) {}
};

}  // namespace testing_support
