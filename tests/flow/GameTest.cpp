/*
 * Checks how Game chooses the level to play, what a level does to the fog and the water surface as
 * it starts, and how tips are drawn. The GameTest cases load the full dive scene, where the stored
 * CurrentLevel picks the level. The AuthoredLevelTest cases build a small scene with one level
 * already in it and no level list, and Game takes that level as it stands.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/ui/DiveCanvas.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"
#include "support/DiveScene.h"
#include "support/GameGlobals.h"

using namespace engine;
using testing_support::DiveScene;

namespace paths = content::divePaths;

namespace {

struct GameTest : DiveScene {};

TEST_F(GameTest, AStoredLevelPastTheLastIsClampedWithoutTouchingTheStore) {
    store->setInt("CurrentLevel", 7);
    store->clearEvents();
    load();
    ASSERT_NE(Game::ins, nullptr);
    // Game keeps the number as it was stored, 7, while the manager gets the clamped one, 5. The
    // store stays at 7 because the clamping is never written back.
    EXPECT_EQ(Game::ins->getLevelToLoad(), 7);
    EXPECT_NE(engine::find("Level5"), nullptr);
    EXPECT_EQ(engine::find("Level1"), nullptr);
    EXPECT_EQ(GameManager::ins->getCurrentLevel(), 5);
    EXPECT_EQ(canvasChild(paths::kLevelText)->getComponent<ui::Text>()->text, "L: 5");
    EXPECT_EQ(store->getInt("CurrentLevel"), 7);
    EXPECT_TRUE(writtenKeys().empty());
    EXPECT_TRUE(log.contains("current level: 7"));
    EXPECT_TRUE(log.contains("Playing level: 5"));
    ASSERT_TRUE(Game::ins->getLevel());
    // Levels count from 1 and the content list from 0, so level 5 is levels[4].
    EXPECT_FLOAT_EQ(Game::ins->getLevel()->waterBottomLevel,
                    testing_support::shippedContent().data.levels[4].waterBottomLevel);
}

TEST_F(GameTest, WithoutAStoredLevelTheFirstSiteIsPlayed) {
    load();
    EXPECT_EQ(Game::ins->getLevelToLoad(), 1);
    EXPECT_NE(engine::find("Level1"), nullptr);
    EXPECT_EQ(findObjectsOfType<Level>().size(), 1u);
    EXPECT_TRUE(log.contains("Playing level: 1"));
}

TEST_F(GameTest, LevelHasRainIsAlwaysFalse) {
    for (int level = 1; level <= 5; ++level) {
        store->setInt("CurrentLevel", level);
        load();
        EXPECT_FALSE(Game::ins->levelHasRain());
    }
}

// A scene authored with its level in place and no list of templates.
struct AuthoredLevelTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the globals are there before
    // the engine and outlast it.
    testing_support::GameGlobals globals;
    Engine engine;
    // Both pointers are filled by the scene's builder during loadSceneNow() and are valid only
    // while that scene stays loaded.
    Level* level = nullptr;
    Game* game = nullptr;
    AuthoredLevelTest() {
        engine.scenes().add("Authored", 0, [this](Scene& s) {
            GameObject& surface = s.createObject("Surface");
            // No mesh is needed, only a material that can take the level's surface colour.
            auto& renderer = surface.addComponent<MeshRenderer>(nullptr, std::make_shared<Material>());
            (void)renderer;
            level = &s.createObject("Site").addComponent<Level>();
            level->waterSurface = &surface;
            level->fogDensity = 0.02f;
            level->murkiness = 1.5f;
            level->fogColor = {0.1f, 0.3f, 0.4f, 1.0f};
            level->waterSurfaceColor = {0.2f, 0.5f, 0.6f, 0.8f};
            game = &s.createObject("Game").addComponent<Game>();
        });
        engine.loadSceneNow("Authored");
        // One frame lets the level start, which is what applies the fog and the colour that the
        // tests read.
        engine.frame(0.02f);
    }
};

TEST_F(AuthoredLevelTest, AnEmptyLevelListUsesTheLevelInTheScene) {
    EXPECT_EQ(game->getLevel(), level);
    EXPECT_EQ(game->getLevelToLoad(), 0);
    EXPECT_EQ(findObjectsOfType<Level>().size(), 1u);
}

TEST_F(AuthoredLevelTest, TheLevelStartAppliesItsFogAndSurfaceColour) {
    // The density is scaled by the murkiness: 0.02 x 1.5 = 0.03.
    EXPECT_FLOAT_EQ(renderSettings().fogDensity, 0.03f);
    EXPECT_EQ(renderSettings().fogColor, Color(0.1f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(engine::find("Surface")->getComponent<MeshRenderer>()->material().color(),
              Color(0.2f, 0.5f, 0.6f, 0.8f));
}

TEST_F(AuthoredLevelTest, TipsComeAtRandomFromTheList) {
    // An empty list gives an empty string instead of an index out of range.
    EXPECT_EQ(game->getRamdomTip(), "");
    game->tips = {"only"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(game->getRamdomTip(), "only");
    game->tips = {"a", "b", "c"};
    // The fixed seed makes the 60 draws the same on each run, so seeing all three tips does not
    // depend on luck.
    Random::initState(7);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i)
        seen.insert(game->getRamdomTip());
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

}  // namespace
