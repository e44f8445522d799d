/*
 * Checks the dive scene in two ways: from inside, by loading it and inspecting the objects, and
 * from outside, by running the built program as a separate process. The in-process tests load the
 * scene through the shared fixture and compare what stands in it with the shipped content data, so
 * the data is the expected value and few numbers are written here. What the store holds before a
 * load decides which site is built. The process tests write preferences and an optional input
 * script to a temporary directory, wait for the program to end, then judge its exit code, its
 * printed text and the preferences it leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "camera/UnderWaterEffect.h"
#include "content/scenes/LevelTemplates.h"
#include "content/ui/DiveCanvas.h"
#include "diver/ItemInfo.h"
#include "flow/Level.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "support/DiveScene.h"

namespace fs = std::filesystem;
using namespace engine;
using testing_support::DiveScene;
namespace paths = content::divePaths;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
struct GameSceneTest : DiveScene {};

TEST_F(GameSceneTest, EveryNamedPartOfTheDiveSceneExists) {
    load();
    for (const char* name : {"GameManager", "Game", "SoundManager", "ParticleManager", "Tutorial", "Player",
                             "Player/Camera", "Player/SurfaceAmbiance", "Fishes", "Canvas"})
        EXPECT_NE(engine::find(name), nullptr) << name;
    // These paths are spelled out rather than taken from the path constants, so changing a
    // constant together with the canvas still fails here. EXPECT instead of ASSERT lets one run
    // list all the missing parts.
    for (const char* path : {"TopPanel/Coins/Text",
                             "TopPanel/OxygenBar/Fill",
                             "TopPanel/TimeBar/BottomTimeText",
                             "TopPanel/XPBar/Fill",
                             "TopPanel/XPBar/AmountText",
                             "TopPanel/DepthBar/DepthText",
                             "DiveButton",
                             "UpButton",
                             "FireButton",
                             "RestartButton",
                             "LevelText",
                             "StartText",
                             "FeedbackText",
                             "PauseButton",
                             "Crosshair",
                             "JoystickArea",
                             "PauseMenu/ResumeButton",
                             "SettingsWindow/SensitivitySlider/Text",
                             "SettingsWindow/VibrationToggle",
                             "SettingsWindow/SoundsToggle",
                             "SettingsWindow/SaveButton",
                             "SettingsWindow/CancelButton",
                             "ShopWindow/Coins/Text",
                             "ConfirmationDialog/Image/Text",
                             "ConfirmationDialog/Image/YesButton",
                             "ConfirmationDialog/Image/NoButton",
                             "MessageDialog/Image/Text",
                             "MessageDialog/Image/CloseButton",
                             "LevelEndWindow/TitleText",
                             "LevelEndWindow/SubText",
                             "LevelEndWindow/RestartButton",
                             "LevelEndWindow/NextLevelButton",
                             "LevelEndWindow/RateButton",
                             "LevelEndWindow/RewardedButton",
                             "LevelEndWindow/Coins",
                             "LevelEndWindow/EarnedCoins/AmountText",
                             "LevelEndWindow/XP/AmountText",
                             "LevelEndWindow/FishInfo/NameText",
                             "LevelEndWindow/FishInfo/WeightText",
                             "LevelEndWindow/FishInfo/Image"})
        EXPECT_NE(canvasChild(path), nullptr) << path;
}

// The game finds its interface by these names only: each must lead to exactly one object, so a renamed
// or duplicated part of the canvas shows up here and not as a button that silently does nothing.
TEST_F(GameSceneTest, EveryNamedInterfacePathLeadsToOneObjectOfThatName) {
    load();
    ASSERT_NE(engine::find(paths::kCanvas), nullptr);
    for (const char* path : paths::kAll) {
        GameObject* found = canvasChild(path);
        ASSERT_NE(found, nullptr) << path;
        EXPECT_EQ(found->name(), paths::leaf(path)) << path;
        // The count includes the found object itself, so a unique name gives 1 and a second
        // sibling of that name gives 2. A lookup by path returns a single object and could not
        // reveal the duplicate.
        int named = 0;
        for (const Transform* sibling : found->transform().parent()->children())
            named += sibling->gameObject().name() == found->name() ? 1 : 0;
        EXPECT_EQ(named, 1) << path << " is ambiguous";
    }
    EXPECT_STREQ(paths::leaf("A/B/C"), "C");
    EXPECT_STREQ(paths::leaf("Top"), "Top");
}

TEST_F(GameSceneTest, ThePauseButtonAndTheResumeButtonWork) {
    load();
    // The click itself must report success; ASSERT stops here because the menu checks below say
    // nothing if the press was not taken.
    ASSERT_TRUE(canvasChild(paths::kPauseButton)->getComponent<ui::Button>()->click());
    EXPECT_TRUE(shown(paths::kPauseMenu));
    ASSERT_TRUE(canvasChild(paths::kPauseResumeButton)->getComponent<ui::Button>()->click());
    EXPECT_FALSE(shown(paths::kPauseMenu));
}

TEST_F(GameSceneTest, EachSiteHasItsFloorWaterRocksAndProps) {
    const auto& levels = testing_support::shippedContent().data.levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The stored level counts from 1 while the list counts from 0, so index 0 is stored as 1.
        // It has to be set before the load, since the loaded scene is then compared with this
        // entry.
        store->setInt("CurrentLevel", static_cast<int>(i) + 1);
        load();
        Level* level = findObjectOfType<Level>();
        ASSERT_NE(level, nullptr);
        EXPECT_FLOAT_EQ(level->fogDensity, levels[i].fogDensity);
        EXPECT_EQ(level->fogColor, levels[i].fogColor);
        // The cast views the level as its settings base, without a copy, so the comparison covers
        // the settings and not the component around them.
        EXPECT_TRUE(static_cast<const LevelSettings&>(*level) == levels[i]) << "site " << i + 1;
        EXPECT_TRUE(level->waterSurface);

        // A missing floor becomes a null pointer here, so the assertion below reports it instead
        // of the test crashing on a dereference.
        GameObject* floor = level->transform().find("SeaFloor")
                                ? &level->transform().find("SeaFloor")->gameObject()
                                : nullptr;
        ASSERT_NE(floor, nullptr);
        EXPECT_TRUE(floor->compareTag(content::kSeaFloorTag));
        EXPECT_NE(floor->getComponent<MeshCollider>(), nullptr);
        auto* water = level->transform().find(content::kWaterName);
        ASSERT_NE(water, nullptr);
        EXPECT_TRUE(water->gameObject().compareTag(content::kWaterTag));
        auto* volume = water->gameObject().getComponent<BoxCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger());
        // Rocks must not carry the floor's tag, or code that asks for that tag could not tell a
        // rock from the sea floor.
        for (auto* rock : level->transform().find("Rocks")->children())
            EXPECT_FALSE(rock->gameObject().compareTag(content::kSeaFloorTag));
        EXPECT_NE(level->transform().find("Boat"), nullptr);

        // Its own life: the kelp and corals its data asks for, rooted on its floor, the water's sun shafts
        // and marine snow, and the view's blur by its visibility.
        const content::LevelGeometry& g = levels[i].geometry;
        for (auto [group, count] : {std::pair{"Kelp", g.kelp}, std::pair{"Corals", g.corals}}) {
            Transform* t = level->transform().find(group);
            ASSERT_NE(t, nullptr) << group;
            EXPECT_EQ(static_cast<int>(t->children().size()), count) << group << " at site " << i + 1;
            for (Transform* plant : t->children()) {
                // The highest a root may stand is the bottom level plus the hill height, with a
                // hundredth for rounding: a bottom at -9 with hills of 1.5 allows up to -7.49.
                // Only floating plants are caught, not buried ones.
                EXPECT_LE(plant->position().y, levels[i].waterBottomLevel + g.hillHeight + 0.01f) << group;
                EXPECT_NE(plant->gameObject().getComponent<MeshRenderer>(), nullptr) << group;
            }
        }
        for (const char* inWater : {"SunShafts", "MarineSnow"})
            EXPECT_NE(level->transform().find(inWater), nullptr) << inWater;
        const auto* view = engine::find("Player/Camera")->getComponent<UnderWaterEffect>();
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->waters.front().visibility, levels[i].visibility) << "site " << i + 1;
    }
    // The sites differ where their names say they do: kelp at the kelp wall, corals in the shallows.
    EXPECT_GT(levels[3].geometry.kelp, levels[0].geometry.kelp);
    // Indices count from 0, so these two lines compare the fourth site with the first; reordering
    // the shipped sites breaks them even when the scenes are right.
    EXPECT_GT(levels[0].geometry.corals, levels[3].geometry.corals);
}

// Each equipment model carries every value of its item as the file gives it.
TEST_F(GameSceneTest, EveryGearModelCarriesItsItemsSettings) {
    load();
    const content::EquipmentData& e = testing_support::shippedContent().data.equipment;
    GameObject* player = engine::find("Player");
    ASSERT_NE(player, nullptr);
    const std::vector<ItemInfo*> infos = player->getComponentsInChildren<ItemInfo>(true);
    std::size_t items = 0;
    // The five lists share one type, so pointers to them fit in one initializer list and no list
    // is copied.
    for (const auto* list : {&e.spearguns, &e.wetsuits, &e.fins, &e.masks, &e.weights})
        for (const content::ItemEntry& item : *list) {
            ++items;
            auto it = std::find_if(infos.begin(), infos.end(),
                                   [&](const ItemInfo* i) { return i->itemCode == item.itemCode; });
            ASSERT_NE(it, infos.end()) << item.itemCode;
            EXPECT_TRUE(static_cast<const ItemSettings&>(**it) == item) << item.itemCode;
        }
    // The loop proves that no item lacks a model; equal counts then prove that no model is left
    // over. A second model with an already used code would pass the search, which stops at the
    // first match, but fails here.
    EXPECT_EQ(infos.size(), items);
}

TEST_F(GameSceneTest, SitesAreTheSameOnEveryBuild) {
    load();
    auto* floor = engine::find("Level1/SeaFloor")->getComponent<MeshRenderer>();
    // A copy, not a reference: the second load builds the scene anew, and the comparison needs the
    // first positions to outlive it. Equality is exact, so any unseeded randomness in the floor
    // fails the test.
    const std::vector<Vec3> first = floor->mesh->positions;
    load();
    EXPECT_EQ(engine::find("Level1/SeaFloor")->getComponent<MeshRenderer>()->mesh->positions, first);
}

// The shipped program, run headless for five seconds of play.
struct HeadlessRun {
    fs::path dir;
    std::string out;
    // The raw value from std::system, not an exit code; read it through WIFEXITED and WEXITSTATUS.
    int status = -1;
    nlohmann::json prefs;
    explicit HeadlessRun(const std::string& storedPrefs, const std::string& script = "", int frames = 300) {
        // The process id keeps test processes running side by side apart. Two runs within one
        // process share the directory, and the later one wipes it, so the constructor reads all
        // results into members before it returns.
        dir = fs::temp_directory_path() / ("apnea-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // With no stored preferences the file is not created at all, which is a first start. The
        // temporary stream closes at the end of the statement, so the text is on disk before the
        // program runs.
        if (!storedPrefs.empty()) std::ofstream(dir / "prefs.json") << storedPrefs;
        std::string input;
        if (!script.empty()) {
            std::ofstream(dir / "input.txt") << script;
            input = " --input '" + (dir / "input.txt").string() + "'";
        }
        // The fixed seed keeps runs repeatable, and error output joins standard output so that a
        // failure message shows both.
        const std::string cmd = std::string("'") + APNEA_BINARY + "' --headless --scene Game --frames " +
                                std::to_string(frames) + " --seed 3 --prefs '" +
                                (dir / "prefs.json").string() + "'" + input + " >" +
                                (dir / "out.txt").string() + " 2>&1";
        status = std::system(cmd.c_str());
        std::ifstream o(dir / "out.txt");
        out.assign(std::istreambuf_iterator<char>(o), {});
        std::ifstream p(dir / "prefs.json");
        // Parsing without exceptions turns a missing or broken file into a discarded value.
        // Calling value() on that would throw, so check is_object() first where the file may be
        // absent.
        prefs = nlohmann::json::parse(p, nullptr, false);
    }
    ~HeadlessRun() { fs::remove_all(dir); }
};

TEST(GameSceneRun, AHeadlessDiveSceneStartsTheGameAndUnlocksTheFirstSite) {
    HeadlessRun run("");
    // An exit code has meaning only after a normal exit; a program killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
    EXPECT_NE(run.out.find("Game Started"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Playing level: 1"), std::string::npos) << run.out;
    ASSERT_TRUE(run.prefs.is_object()) << run.out;
    EXPECT_EQ(run.prefs.value("LevelUnlocked_1", 0), 1) << run.prefs.dump();
}

TEST(GameSceneRun, AStoredLevelPastTheLastPlaysTheLastSite) {
    HeadlessRun run("{\"CurrentLevel\": 7}");
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
    EXPECT_NE(run.out.find("Playing level: 5"), std::string::npos) << run.out;
    // The limit applies to what is played, not to what is stored: 7 plays site 5 and stays 7 in
    // the preferences.
    EXPECT_EQ(run.prefs.value("CurrentLevel", 0), 7);
}

TEST(GameSceneRun, AScriptedDiveCountsOnceAndABlackoutDoesNot) {
    // The free gear, down to the floor, a moment there, and up.
    const std::string gear =
        "{\"ItemEquipped_WS_Shorty3\": 1, \"ItemEquipped_FN_Plastic\": 1, \"ItemEquipped_MK_Classic\": 1, "
        "\"ItemEquipped_WB_Lead1\": 1";
    HeadlessRun completed(gear + "}", "0.5 click Canvas/DiveButton\n25 click Canvas/UpButton\n", 60 * 60);
    EXPECT_EQ(WEXITSTATUS(completed.status), 0) << completed.out;
    EXPECT_NE(completed.out.find("Level Completed"), std::string::npos) << completed.out;
    // The count was absent at the start, so 1 means the dive was counted, and counted once.
    EXPECT_EQ(completed.prefs.value("LevelsPlayed", 0), 1) << completed.prefs.dump();

    // No press of the up button, so the breath runs out. The count starts at 1 because the lookup
    // below falls back to 0: an unchanged 1 can then be told from a lost key, and a counted
    // blackout would give 2.
    HeadlessRun failed(gear + ", \"LevelsPlayed\": 1}", "0.5 click Canvas/DiveButton\n", 60 * 120);
    EXPECT_NE(failed.out.find("Level Failed"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.prefs.value("LevelsPlayed", 0), 1);
}

}  // namespace
