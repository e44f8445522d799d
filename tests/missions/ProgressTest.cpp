// A site's mission progress through the preferences file: what one run stores, the next run reads back,
// and a hand-edited value out of its range is said, read within it, and costs nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "flow/Saved.h"
#include "missions/MissionJudge.h"
#include "missions/Progress.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "support/TempDir.h"

namespace {

using missions::Kind;
using missions::Mission;
using missions::Progress;

missions::SiteMissions site() {
    missions::SiteMissions s;
    s.site = "Seagrass Bay";
    s.level = 2;
    Mission bass;
    bass.id = "sea-bass";
    bass.species = "Sea Bass";
    bass.reward = 40;
    Mission five;
    five.id = "five-fish";
    five.kind = Kind::LandCount;
    five.count = 5;
    five.reward = 80;
    Mission bottom;
    bottom.id = "bottom-30";
    bottom.kind = Kind::BottomTime;
    bottom.seconds = 30.0f;
    bottom.reward = 40;
    s.missions = {bass, five, bottom};
    return s;
}

struct MissionProgress : ::testing::Test {
    testing_support::TempDir dir;
    std::filesystem::path file() const { return dir.path() / "prefs.json"; }
    // A run of the game: the store opened from the file, as at start-up.
    void run() { engine::setPrefs(std::make_unique<engine::FilePrefs>(file())); }
    ~MissionProgress() override { engine::setPrefs(nullptr); }
};

TEST_F(MissionProgress, StoredProgressIsReadBackAfterARestart) {
    const missions::SiteMissions s = site();
    run();
    EXPECT_EQ(missions::readProgress(s), (std::vector<Progress>{{}, {}, {}}));
    saved::coins.store(120);
    missions::writeProgress(s, {{true, 0}, {false, 3}, {}});
    saved::save();

    run();
    EXPECT_EQ(missions::readProgress(s), (std::vector<Progress>{{true, 0}, {false, 3}, {false, 0}}));
    EXPECT_EQ(missions::doneCount(s), 1);
    EXPECT_EQ(saved::coins.read(), 120);
    // Keyed by the site's number and the mission's id: the same id at another site is another mission.
    missions::SiteMissions other = s;
    other.level = 3;
    EXPECT_EQ(missions::doneCount(other), 0);
}

TEST_F(MissionProgress, AValueOutOfItsRangeIsSaidAndReadWithinItLosingNothingElse) {
    std::ofstream(file()) << R"({"Coins": 250, "MissionDone_2_sea-bass": 7, "MissionCount_2_five-fish": -4,
                                "MissionDone_2_bottom-30": 1, "XP": 2.5})";
    run();
    engine::log::Capture capture;
    const std::vector<Progress> read = missions::readProgress(site());
    EXPECT_EQ(read, (std::vector<Progress>{{true, 0}, {false, 0}, {true, 0}}));
    const auto warnings = capture.texts(engine::log::Level::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"MissionDone_2_sea-bass\" is 7, outside 0 to 1"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("\"MissionCount_2_five-fish\" is -4"), std::string::npos) << warnings[1];
    EXPECT_EQ(saved::coins.read(), 250);
    EXPECT_FLOAT_EQ(saved::xp.read(), 2.5f);
}

TEST(MissionNotes, TheLevelEndNamesEachMissionUnderTheBestsAndSharesALineWhenOutOfRoom) {
    missions::SiteMissions s = site();
    const std::vector<Mission> two{s.missions[0], s.missions[2]};
    EXPECT_EQ(missions::levelEndNotes("New best: deepest, 12.0 m", two, 5),
              "New best: deepest, 12.0 m\n\u2713 Land a Sea Bass  +40\n\u2713 Stay 30 s on the bottom  +40");
    EXPECT_EQ(missions::levelEndNotes("", two, 5),
              "\u2713 Land a Sea Bass  +40\n\u2713 Stay 30 s on the bottom  +40");
    const std::vector<Mission> three{s.missions[0], s.missions[1], s.missions[2]};
    EXPECT_EQ(missions::levelEndNotes("A\nB\nC", three, 5),
              "A\nB\nC\n\u2713 Land a Sea Bass  +40\n\u2713 2 more missions  +120");
}

}  // namespace
