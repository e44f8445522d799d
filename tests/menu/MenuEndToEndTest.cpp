// The whole loop as a player meets it, through scripted clicks only: start-up, the shop, the map, the
// dive and the menu again.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "diver/ItemInfo.h"
#include "diver/PlayerController.h"
#include "diver/Slots.h"
#include "flow/Game.h"
#include "flow/Level.h"
#include "platform/app/InputScript.h"
#include "support/MenuScene.h"

using namespace engine;
using testing_support::MenuScene;

namespace {

// From the first scene: the advertising stand-in reports back and the menu comes up; the player buys
// fibreglass fins (150 of 200 coins), picks the second site and dives; in the water, the pause menu
// leads back to the menu.
constexpr const char* kScript = R"(
2.0  click Canvas/Home/ShopButton
2.5  click Canvas/CategoryPanel/Categories/Fins
3.0  click Canvas/ItemPanel/Items/FN_Fibre/PurchaseButton
3.5  click Canvas/ConfirmationPanel/ConfirmationDialog/YesButton
4.0  click Canvas/ItemPanel/Header/CloseButton
4.5  click Canvas/CategoryPanel/Header/CloseButton
5.0  click Canvas/Home/MapButton
5.5  click Canvas/MapPanel/Map/Marker2
6.0  click Canvas/MapPanel/PlayButton
9.0  click Canvas/PauseButton
9.5  click Canvas/PauseMenu/MainMenuButton
)";

struct MenuEndToEnd : MenuScene {
    void until(float seconds) {
        while (engine::time() < seconds)
            engine.frame(1.0f / 60.0f);
    }
};

TEST_F(MenuEndToEnd, AFreshPlayerBuysFinsPicksTheSecondSiteDivesInThemAndComesBackPoorer) {
    store->setInt("Coins", 200);
    store->setFloat("XP", 2.0f);  // enough for the second site
    app::InputScript::Parsed script = app::InputScript::parse(kScript);
    ASSERT_TRUE(script.ok()) << script.error;
    systems.script().play(std::move(script.script));
    ASSERT_TRUE(engine.loadSceneNow("Boot"));

    until(1.9f);
    ASSERT_EQ(engine.scene().name(), "Main");
    EXPECT_EQ(menuText(content::menuPaths::kHomeCoinsText), "200");

    until(7.5f);
    ASSERT_EQ(engine.scene().name(), "Game");
    ASSERT_NE(Game::ins, nullptr);
    EXPECT_EQ(Game::ins->getLevelToLoad(), 2);
    EXPECT_TRUE(log.contains("Playing level: 2"));
    Level* level = findObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(static_cast<const LevelSettings&>(*level) ==
                testing_support::shippedContent().data.levels[1]);
    // The diver wears the fins bought, and those only.
    ASSERT_NE(PlayerController::ins, nullptr);
    Fins* worn = PlayerController::ins->getFins();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->getComponent<ItemInfo>()->itemCode, "FN_Fibre");
    for (Fins* f : findObjectsOfType<Fins>(true))
        EXPECT_EQ(f->gameObject().activeSelf(), f == worn) << f->gameObject().name();
    const auto& fibre = testing_support::shippedContent().data.equipment.fins[1];
    EXPECT_FLOAT_EQ(PlayerController::ins->getFinsDiveSpeed(), 0.6f + fibre.diveSpeed);

    until(10.5f);
    ASSERT_EQ(engine.scene().name(), "Main");
    EXPECT_EQ(menuText(content::menuPaths::kHomeCoinsText), "50");
    EXPECT_EQ(menuText(content::menuPaths::kCategoryCoinsText), "50");
    EXPECT_EQ(menuText(content::menuPaths::kHomeSiteText), "Seagrass Bay");
    EXPECT_EQ(store->getInt("Coins"), 50);
    EXPECT_TRUE(systems.script().finished());
    EXPECT_FALSE(log.contains(log::Level::Warning, "cannot click")) << "a scripted click was refused";
}

// The same loop through the program itself: its flags, its preferences file and its log.
TEST(MenuEndToEndProgram, BuysDivesAndComesBackThroughItsInputFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("apnea-menu-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << R"({"Coins": 200, "XP": 2.0})";
    std::ofstream(dir / "input.txt") << kScript;
    const std::string command = std::string(APNEA_BINARY) + " --headless --seed 5 --frames 660 --prefs " +
                                (dir / "prefs.json").string() + " --input " + (dir / "input.txt").string() +
                                " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("Playing level: 2"), std::string::npos) << output;
    EXPECT_EQ(output.find("cannot click"), std::string::npos) << output;

    std::ifstream in(dir / "prefs.json");
    const nlohmann::json saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved.value("Coins", -1), 50);
    EXPECT_EQ(saved.value("ItemOwned_FN_Fibre", 0), 1);
    EXPECT_EQ(saved.value("ItemEquipped_FN_Fibre", 0), 1);
    EXPECT_EQ(saved.value("ItemEquipped_FN_Plastic", 1), 0);
    EXPECT_EQ(saved.value("CurrentLevel", 0), 2);
    fs::remove_all(dir);
}

}  // namespace
