#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "schools/Fish.h"
#include "schools/GlobalFlock.h"
#include "schools/SchoolScene.h"

using namespace engine;
using schools::Fish;
using schools::SchoolMover;
using schools::SchoolSettings;
using schools_test::SchoolWorld;

namespace {

// A school of `n` fish that nothing moves but themselves, spawned and past its first frame, with its
// target put at `goal`. Tests then place the fish where they need them.
struct StillSchool : SchoolWorld {
    GlobalFlock* flock = nullptr;
    std::vector<Fish*> fish;

    StillSchool(int n, float averageSpeed, Vec3 goal, int seed = 7, int performance = 0) : SchoolWorld(seed) {
        SchoolSettings s;
        s.numFish = n;
        s.averageSpeed = averageSpeed;
        s.performance = performance;
        s.mover = SchoolMover::None;
        flock = &school(s);
        frames(1);
        flock->target->setPosition(goal);
        fish = fishOf(*flock);
    }
    static void place(Fish& f, Vec3 p, Vec3 heading = axis::forward) {
        f.transform().setPosition(p);
        f.transform().setRotation(lookRotation(heading));
    }
};

bool sameBits(Quat a, Quat b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(SchoolFish, AFishPastTheBoundaryIgnoresItsNeighboursAndTurnsBackToTheTargetAtAnIntegerHeight) {
    // Fast fish and a long frame make every turn complete, so the heading shows the point aimed at.
    StillSchool w(2, 100.0f, {0, 0, 0});
    Fish& stray = *w.fish[0];
    Fish& companion = *w.fish[1];
    std::set<long> heights;
    for (int i = 0; i < 120; ++i) {
        StillSchool::place(stray, {100, 0, 0}, axis::right);
        StillSchool::place(companion, {100, 0, 0.5f}, axis::right);
        const float speed = stray.getSpeed();
        w.frames(1, 0.3f);
        ASSERT_TRUE(stray.isTurning());
        ASSERT_EQ(stray.getSpeed(), speed) << "the flocking rules ran";
        const Vec3 heading = stray.transform().forward();
        ASSERT_LT(heading.x, -0.99f);
        ASSERT_NEAR(heading.z, 0.0f, 1e-5f);
        // Heading for (0, k, 0) from (100, 0, 0).
        const float k = 100.0f * heading.y / -heading.x;
        ASSERT_NEAR(k, std::round(k), 1e-3f);
        heights.insert(std::lround(k));
    }
    EXPECT_EQ(heights, (std::set<long>{-2, -1, 0, 1}));
}

TEST(SchoolFish, ANeighbourCountsUpToThreeMetresAndALoneFishOnlyGetsANewSpeed) {
    struct Case {
        float apart;
        bool neighbour;
    };
    for (const Case c : {Case{2.9f, true}, Case{3.0f, true}, Case{std::nextafter(3.0f, 4.0f), false}}) {
        StillSchool w(2, 1.0f, {0, 0, -2});
        Fish& a = *w.fish[0];
        Fish& b = *w.fish[1];
        StillSchool::place(a, {0, 0, 0});
        StillSchool::place(b, {0, 0, c.apart});
        const float before = a.getSpeed();
        const Quat heading = a.transform().rotation();
        const float bSpeed = b.getSpeed();
        w.frames(1);
        ASSERT_FALSE(a.isTurning());
        if (c.neighbour) {
            EXPECT_EQ(a.getSpeed(), bSpeed) << c.apart << ": the speed of its one neighbour";
            EXPECT_FALSE(sameBits(a.transform().rotation(), heading)) << c.apart;
        } else {
            EXPECT_NE(a.getSpeed(), before) << "a fresh draw";
            EXPECT_NE(a.getSpeed(), bSpeed);
            EXPECT_GE(a.getSpeed(), 0.5f);
            EXPECT_LE(a.getSpeed(), 1.5f);
            EXPECT_TRUE(sameBits(a.transform().rotation(), heading)) << "kept its heading";
            // And swam straight on by one frame at the new speed.
            EXPECT_NEAR(distance(a.transform().position(), Vec3(0, 0, a.getSpeed() / 60.0f)), 0.0f, 1e-6f);
        }
    }
}

TEST(SchoolFish, FishCloserThanThreeQuartersOfAMetreSteerApart) {
    // Two fish side by side, the goal ahead. Fast fish and a long frame complete the turn, so the
    // heading is the rule's direction itself.
    const Vec3 goal{0, 0, 5};
    for (float apart : {0.5f, 0.75f, 1.0f}) {
        StillSchool w(2, 100.0f, goal);
        Fish& a = *w.fish[0];
        const Vec3 pa{-apart / 2, 0, 0}, pb{apart / 2, 0, 0};
        StillSchool::place(a, pa);
        StillSchool::place(*w.fish[1], pb);
        w.frames(1, 0.3f);

        // The centre starts from the target, takes the neighbour, and adds the pull to the goal.
        const Vec3 centre = (goal + pb) / 1.0f + (goal - pa);
        const Vec3 avoid = apart < 0.75f ? pa - pb : Vec3(0.0f);
        const Vec3 expected = normalized(centre + avoid - pa);
        const Vec3 heading = a.transform().forward();
        EXPECT_NEAR(heading.x, expected.x, 1e-5f) << apart;
        EXPECT_NEAR(heading.y, expected.y, 1e-5f) << apart;
        EXPECT_NEAR(heading.z, expected.z, 1e-5f) << apart;
        if (apart < 0.75f) {
            // Without the push it would have turned further towards its neighbour.
            const Vec3 unpushed = normalized(centre - pa);
            EXPECT_LT(heading.x, unpushed.x - 0.01f);
        }
    }
}

TEST(SchoolFish, TheRulesRunOnceInPerformancePlusOneFramesOnAverage) {
    for (int performance : {0, 3}) {
        // One slow fish that stays well inside the boundary; every run of the rules draws a new speed.
        StillSchool w(1, 0.001f, {0, 0, 0}, 11, performance);
        Fish& f = *w.fish[0];
        StillSchool::place(f, {0, 0, 0});
        int runs = 0;
        for (int i = 0; i < 4000; ++i) {
            const float before = f.getSpeed();
            w.frames(1);
            runs += f.getSpeed() != before;
        }
        EXPECT_NEAR(runs / 4000.0, 1.0 / (performance + 1), 0.03) << "performance " << performance;
    }
}

TEST(SchoolFish, TheSchoolSpawnsItsFishAroundItselfUnturnedAndSizedNearOne) {
    SchoolWorld w(5);
    SchoolSettings s;
    s.numFish = 40;
    s.wanderSize = 4.0f;
    s.position = {10, -3, 20};
    s.averageSpeed = 0.0f;  // they stay where they were made
    s.mover = SchoolMover::None;
    GlobalFlock& flock = w.school(s);
    // A second template, to see both chosen.
    Prefab other = flock.fishTemplates.front();
    other.name = "OtherFish";
    flock.fishTemplates.push_back(other);
    w.frames(3);

    ASSERT_EQ(flock.allFish.size(), 40u);
    std::set<std::string> names;
    for (const auto& go : flock.allFish) {
        ASSERT_TRUE(go);
        const Transform& t = go->transform();
        names.insert(go->name());
        EXPECT_EQ(t.parent(), flock.fishSchool.get());
        EXPECT_LE(distance(t.position(), s.position), s.wanderSize + 1e-4f);
        EXPECT_LT(angle(t.rotation(), identityQuat()), 1e-3f);
        const Vec3 scale = t.localScale();
        EXPECT_GE(scale.x, 0.9f);
        EXPECT_LE(scale.x, 1.1f);
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
        EXPECT_EQ(go->getComponent<Fish>()->flock, &flock);
    }
    EXPECT_EQ(names.size(), 2u) << "both templates are drawn";
}

TEST(SchoolFish, MissingConfigurationIsLoggedAndNothingBreaks) {
    log::Capture log;
    SchoolWorld w;
    SchoolSettings s;
    s.numFish = 3;
    s.mover = SchoolMover::None;
    GlobalFlock& empty = w.school(s);
    empty.fishTemplates.clear();
    GlobalFlock& aimless = w.school(s);
    aimless.target.reset();
    GameObject& loner = createObject("Loner");
    loner.addComponent<Fish>();
    w.frames(1);
    EXPECT_TRUE(log.contains("School 'School' has no fish templates"));
    EXPECT_TRUE(empty.allFish.empty());
    EXPECT_TRUE(log.contains("School 'School' has no target to swim around"));
    EXPECT_TRUE(log.contains("School fish 'Loner' belongs to no school"));

    // Without a target the fish swim straight on.
    ASSERT_EQ(aimless.allFish.size(), 3u);
    Transform& t = aimless.allFish.front()->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    w.frames(10);
    EXPECT_TRUE(sameBits(t.rotation(), q));
    EXPECT_GT(distance(t.position(), p), 0.0f);
    EXPECT_NEAR(angle(t.position() - p, rotate(q, axis::forward)), 0.0f, 0.01f);
}

TEST(SchoolFish, FishCarriedByTheirParentsSwimOnFromWhereTheyWereCarried) {
    // Still fish (no speed) stay where they are; when the folder they are in, or the object above the
    // whole school, is moved or turned between frames, each fish goes on from where that took it.
    struct Case {
        const char* what;
        bool wholeSchool;
        Vec3 offset;
        float yaw;
    };
    for (const Case c : {Case{"the fish folder moved", false, {10, 0, -4}, 0.0f},
                         Case{"the fish folder turned", false, {0, 0, 0}, 90.0f},
                         Case{"everything above the school moved", true, {-3, 2, 7}, 0.0f}}) {
        StillSchool w(12, 0.0f, {0, 0, 0});
        w.frames(2);
        std::vector<Vec3> before;
        for (const Fish* f : w.fish)
            before.push_back(f->transform().position());
        Transform& carrier = c.wholeSchool ? *w.flock->transform().parent() : *w.flock->fishSchool;
        const Vec3 pivot = carrier.position();
        carrier.setPosition(pivot + c.offset);
        carrier.rotate(Vec3(0, c.yaw, 0), Space::World);
        w.frames(3);
        for (std::size_t i = 0; i < w.fish.size(); ++i) {
            const Vec3 carried = pivot + c.offset + rotate(euler(0, c.yaw, 0), before[i] - pivot);
            EXPECT_LT(distance(w.fish[i]->transform().position(), carried), 1e-4f)
                << c.what << ", fish " << i;
        }
    }
}

TEST(SchoolFish, ADestroyedFishIsNoLongerANeighbour) {
    StillSchool w(3, 1.0f, {0, 0, -2});
    Fish& a = *w.fish[0];
    StillSchool::place(a, {0, 0, 0});
    StillSchool::place(*w.fish[1], {0, 0, 2});
    StillSchool::place(*w.fish[2], {50, 0, 0});
    destroy(&w.fish[1]->gameObject());
    w.frames(1);
    const Quat heading = a.transform().rotation();
    w.frames(1);
    EXPECT_TRUE(sameBits(a.transform().rotation(), heading)) << "no neighbour left to steer by";
    EXPECT_EQ(w.flock->allFish.size(), 3u);
    EXPECT_FALSE(w.flock->allFish[1]);
}
