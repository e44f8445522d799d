// The album's pictures: which species a picture shows (projected through the camera that took it), the
// list kept beside the preferences with its caps (the oldest dropped, files and all), and pictures or
// lists that cannot be read: a clear message, and nothing else lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "divelog/Album.h"
#include "divelog/PhotoFrame.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/render/Picture.h"
#include "support/NamedCases.h"
#include "support/TempDir.h"

using namespace divelog;
using engine::Vec3;
using testing_support::Named;

namespace {

// A camera at the origin looking along +z, 60 degrees high, a 16:9 picture, as the dive's camera is.
engine::Mat4 lens() {
    // The 60 degrees are the vertical angle and the width follows from the aspect: a point leaves
    // the picture sideways at x/z = tan 30° × 16/9 = 1.026.
    const engine::Mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f, 500.0f);
    // The engine's left-handed view: +z ahead, flipped into GL's eye space.
    return projection * glm::scale(engine::Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
}

struct FrameCase : Named {
    Vec3 at;
    bool inFrame;
};

// Inside this unnamed namespace the fixture's name hides divelog::InFrame, so code further down
// has to spell that type in full.
class InFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(InFrame, AFishIsInThePictureOnlyInsideItsFrameAndBeforeTheLens) {
    const FrameCase& c = GetParam();
    // The last argument is how far the water can be seen: the fish 41 m dead ahead is left out by
    // it alone, not by the frame.
    const auto shown = inFrame(lens(), Vec3(0.0f), {{"Sea bream", c.at}}, 40.0f);
    EXPECT_EQ(shown.size(), c.inFrame ? 1u : 0u);
    if (c.inFrame && !shown.empty()) {
        EXPECT_EQ(shown[0].species, "Sea bream");
        // Distance runs straight from the eye, not along the view: the fish at (-10, 0, 10) is
        // 14.14 m away, not 10.
        EXPECT_NEAR(shown[0].distance, engine::magnitude(c.at), 1e-4f);
    }
}

// Half the picture's height at 10 m is 10 tan 30° = 5.77 m, half its width 10.26 m.
INSTANTIATE_TEST_SUITE_P(
    Cases, InFrame,
    ::testing::Values(
        FrameCase{{"Ahead"}, {0, 0, 10}, true}, FrameCase{{"NearTheLeftEdge"}, {-10.0f, 0, 10}, true},
        FrameCase{{"PastTheLeftEdge"}, {-10.6f, 0, 10}, false},
        FrameCase{{"UnderTheTopEdge"}, {0, 5.6f, 10}, true},
        FrameCase{{"AboveTheTopEdge"}, {0, 6.0f, 10}, false},
        // Straight behind, the projection would fold it back into the middle of the picture.
        FrameCase{{"Behind"}, {0, 0, -10}, false}, FrameCase{{"BehindAndAside"}, {1, 1, -3}, false},
        FrameCase{{"BesideTheLens"}, {2, 0, 0}, false}, FrameCase{{"BeyondTheWaterSeen"}, {0, 0, 41}, false}),
    testing_support::caseName);

// The Amberjack at 12 m gives way to the one at √(1 + 9) = 3.16 m, which then comes before the Sea
// bream at √37 = 6.08 m. The Grouper is behind the lens, and the fish with no species is dropped
// though it is the nearest in view.
TEST(InFrame, EachSpeciesOnceAtItsNearestNearestFirst) {
    const auto shown = inFrame(lens(), Vec3(0.0f),
                               {{"Amberjack", {0, 0, 12}},
                                {"Sea bream", {1, 0, 6}},
                                {"Amberjack", {0, 1, 3}},
                                {"Grouper", {0, 0, -2}},
                                {"", {0, 0, 2}}},
                               40.0f);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].species, "Amberjack");
    EXPECT_NEAR(shown[0].distance, std::sqrt(10.0f), 1e-4f);
    EXPECT_EQ(shown[1].species, "Sea bream");
}

TEST(InFrame, FogShortensWhatTheEyeSees) {
    EXPECT_EQ(visibleDistance(false, 0.05f, 60.0f), 60.0f);
    // exp(-(0.05 d)^2) = 1/20 at d = 34.6 m
    EXPECT_NEAR(visibleDistance(true, 0.05f, 60.0f), 34.6f, 0.1f);
    // At zero density fog never dims anything to 1/20, and solving for the distance would divide
    // by zero, so the given limit has to come back.
    EXPECT_EQ(visibleDistance(true, 0.0f, 60.0f), 60.0f);
}

// ---- The album's store --------------------------------------------------------------------------------

struct AlbumStore : ::testing::Test {
    testing_support::TempDir dir;
    engine::log::Capture log;
    engine::FilePrefs* store = nullptr;
    AlbumStore() { reopen(); }
    // The preferences are global to the process. This body runs before the members are destroyed,
    // so they are taken down ahead of the folder they point into.
    ~AlbumStore() override { engine::setPrefs(nullptr); }
    // A new run over the same folder.
    void reopen() {
        // Album takes no folder of its own: its list and pictures land beside the prefs.json
        // installed here.
        auto prefs = std::make_unique<engine::FilePrefs>(dir.path() / "prefs.json");
        store = prefs.get();
        engine::setPrefs(std::move(prefs));
    }
    std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

    // The entry's file stays unset; add() names the picture and records that name in the entry it
    // keeps.
    static AlbumEntry at(const std::string& site, std::vector<divelog::InFrame> fish = {}) {
        AlbumEntry e;
        e.site = site;
        // The same for every entry, so pictures added in one test share their date and add() still
        // has to give each its own file name.
        e.date = "2027-01-04 10:30";
        e.depth = 7.5f;
        e.fish = std::move(fish);
        return e;
    }
    static std::string png(std::uint8_t shade) {
        engine::Picture p{8, 6, std::vector<std::uint8_t>(8 * 6 * 4, shade)};
        return engine::encodePng(p);
    }
};

TEST_F(AlbumStore, APictureReadsBackAfterARestartWithItsCaptionAndPixels) {
    Album album;
    const std::string name = album.add(at("Coral Shallows", {{"Sea bream", 3.25f}}), png(90));
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(isPhotoFileName(name));
    EXPECT_TRUE(std::filesystem::exists(file(name)));
    reopen();
    const Album again = Album::load();
    ASSERT_EQ(again.entries().size(), 1u);
    EXPECT_EQ(again.entries()[0], album.entries()[0]);
    // 3.25 is exact in binary, so this is a true tie: the caption has to round it up to 3.3, where
    // printf's usual rounding to even would give 3.2.
    EXPECT_EQ(captionOf(again.entries()[0]), "Coral Shallows   2027-01-04 10:30   7.5 m\nSea bream 3.3 m");
    const Album::Loaded loaded = Album::readPicture(name);
    ASSERT_TRUE(loaded.picture) << loaded.problem;
    EXPECT_EQ(loaded.picture->width, 8);
    EXPECT_EQ(loaded.picture->rgba[0], 90);
    // png(90) filled all four channels with 90, yet alpha reads back as 255: a kept picture comes
    // back opaque.
    EXPECT_EQ(loaded.picture->rgba[3], 255);
}

TEST_F(AlbumStore, PastTheMostPicturesTheOldestGoFilesAndAll) {
    Album album;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Album::kMaxPictures + 3; ++i)
        names.push_back(album.add(at("Site " + std::to_string(i)), png(static_cast<std::uint8_t>(i))));
    ASSERT_EQ(album.entries().size(), Album::kMaxPictures);
    EXPECT_EQ(album.entries().front().site, "Site 3");
    EXPECT_EQ(album.entries().back().site, "Site " + std::to_string(Album::kMaxPictures + 2));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(std::filesystem::exists(file(names[i]))) << names[i];
    EXPECT_TRUE(std::filesystem::exists(file(names[3])));
    // Nothing here saves: add() has to write the list itself, with the dropped entries already
    // gone from it.
    EXPECT_EQ(Album::load(), album);
}

TEST_F(AlbumStore, PastTheMostBytesTheOldestGoAndTheNewestStays) {
    Album album;
    // The album does not look inside a picture to weigh it.
    const std::string large(Album::kMaxPictureBytes - 1, 'x');
    // Whole pictures that fit under the byte cap. The counts below hold only while this is no more
    // than kMaxPictures; beyond that the cap on pictures would drop entries first.
    const std::size_t fit = Album::kMaxBytes / large.size();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < fit + 2; ++i)
        names.push_back(album.add(at("Site " + std::to_string(i)), large));
    EXPECT_EQ(album.entries().size(), fit);
    EXPECT_LE(album.totalBytes(), Album::kMaxBytes);
    EXPECT_EQ(album.entries().back().file, names.back());
    EXPECT_FALSE(std::filesystem::exists(file(names[0])));
    EXPECT_FALSE(std::filesystem::exists(file(names[1])));
    // Too large for one picture: refused, nothing dropped.
    EXPECT_EQ(album.add(at("Huge"), std::string(Album::kMaxPictureBytes + 1, 'x')), "");
    EXPECT_EQ(album.entries().size(), fit);
}

TEST_F(AlbumStore, AMissingOrDamagedPictureSaysSoAndTheOthersStay) {
    Album album;
    const std::string kept = album.add(at("A"), png(10));
    const std::string damaged = album.add(at("B"), png(20));
    const std::string missing = album.add(at("C"), png(30));
    std::ofstream(file(damaged), std::ios::binary) << "not a picture at all";
    std::filesystem::remove(file(missing));
    reopen();

    const Album again = Album::load();
    // Loading keeps all three entries: a bad file comes to light only when readPicture asks for
    // that picture.
    EXPECT_EQ(again.entries().size(), 3u);
    EXPECT_TRUE(Album::readPicture(kept).picture);
    const Album::Loaded bad = Album::readPicture(damaged);
    EXPECT_FALSE(bad.picture);
    EXPECT_EQ(bad.problem, "The picture's file " + damaged + " is damaged.");
    const Album::Loaded gone = Album::readPicture(missing);
    EXPECT_FALSE(gone.picture);
    EXPECT_EQ(gone.problem, "The picture's file " + missing + " is missing.");
    EXPECT_TRUE(log.contains("album: the picture's file " + damaged + " is not a PNG picture"));

    // Deleting the damaged one leaves the rest as it was.
    Album edited = again;
    EXPECT_TRUE(edited.remove(damaged));
    EXPECT_FALSE(std::filesystem::exists(file(damaged)));
    EXPECT_TRUE(std::filesystem::exists(file(kept)));
    // The two left are the good picture and the missing one: remove() takes out just the named
    // entry and writes the list itself.
    EXPECT_EQ(Album::load().entries().size(), 2u);
    EXPECT_FALSE(edited.remove(damaged));
}

TEST_F(AlbumStore, AListThatCannotBeReadIsMovedAsideAndPicturesGoOnBeingKept) {
    std::ofstream(file(Album::kFileName)) << "{ not json";
    reopen();
    EXPECT_TRUE(Album::load().entries().empty());
    EXPECT_TRUE(log.contains("album.json is not JSON; moved it to"));
    bool aside = false;
    // rfind from position 0 matches only at the start of the name. The dot after "json" keeps a
    // plain album.json from counting as the one moved aside.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        aside |= e.path().filename().string().rfind("album.json.", 0) == 0;
    EXPECT_TRUE(aside);
    Album album = Album::load();
    EXPECT_FALSE(album.add(at("A"), png(1)).empty());
    EXPECT_EQ(Album::load().entries().size(), 1u);
}

TEST_F(AlbumStore, AnEntryOutOfBoundsIsLeftOutAndTheRestRead) {
    Album album;
    album.add(at("A", {{"Sea bream", 2.0f}}), png(1));
    album.add(at("B"), png(2));
    std::string text = album.toText();
    // The first entry's file turns into a path: it must never be read or deleted.
    const std::string first = album.entries()[0].file;
    // The name has to occur in the text: if find() returned npos, replace() would throw
    // std::out_of_range.
    text.replace(text.find(first), first.size(), "../prefs.json");
    std::string problem;
    const std::optional<Album> read = Album::fromText(text, problem);
    ASSERT_TRUE(read) << problem;
    ASSERT_EQ(read->entries().size(), 1u);
    EXPECT_EQ(read->entries()[0].site, "B");
    EXPECT_TRUE(log.contains("album: leaving out pictures[0]: it has no picture's file name"));
    // A bad entry costs only itself, but a wrong format refuses the whole text: no album comes
    // back and the reason is left in problem.
    EXPECT_FALSE(Album::fromText(R"({"format": "something else", "version": 1, "pictures": []})", problem));
    EXPECT_NE(problem.find("is not an album"), std::string::npos);
}

}  // namespace
