/*
 * Runs whole schools and checks what they do together: that both neighbour searches give the same
 * swim, that fish stay in the water, that the builder carries its settings into the scene, and
 * that schools keep moving in a paused game. Two settings functions supply the schools, and tests
 * copy them and change the fields they care about. Most tests use the bare SchoolWorld, where a
 * fixed seed makes each run repeatable; the pause test needs the real dive scene for its
 * GameManager. Fish are read back through a flock's allFish, whose entries may be empty once a
 * fish has been destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "flow/GameManager.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "schools/MoveFishSchool.h"
#include "schools/SchoolScene.h"
#include "schools/WaypointSystem.h"
#include "support/DiveScene.h"

using namespace engine;
using schools::NeighbourSearch;
using schools::SchoolMover;
using schools::SchoolSettings;
using schools_test::SchoolWorld;

namespace {

// Sixty fish around one point in the middle of the band, close enough to have many neighbours. The
// random mover draws a new destination every 1 to 3 seconds.
SchoolSettings packedSchool() {
    SchoolSettings s;
    s.name = "Packed";
    s.numFish = 60;
    s.wanderSize = 5.0f;
    s.position = {0, -3.5f, 0};
    s.averageSpeed = 1.2f;
    s.mover = SchoolMover::Random;
    s.moveRange = 3.0f;
    s.moveSpeed = 1.0f;
    s.positionChangeSpeed = {1.0f, 3.0f};
    return s;
}

// A larger school about 30 m from the packed one, led by waypoints that all lie inside the band.
// It also sets performance, which packedSchool leaves at its default, so running both covers two
// values of it.
SchoolSettings loopingSchool() {
    SchoolSettings s;
    s.name = "Looping";
    s.numFish = 120;
    s.wanderSize = 12.0f;
    s.position = {30, -4, 10};
    s.averageSpeed = 2.0f;
    s.performance = 2;
    s.mover = SchoolMover::Waypoints;
    s.waypoints = {{40, -3, 10}, {30, -4, 25}, {20, -4.5f, 5}};
    s.waypointSpeed = 1.5f;
    s.turnSpeed = 45.0f;
    return s;
}

// The bits are what two runs are compared by; the pair count shows that the search had neighbours
// to find, without which equal bits would prove little.
struct Outcome {
    std::vector<std::uint32_t> bits;  // every fish's position and rotation, as stored
    int pairsWithinReach = 0;         // pairs of fish within the neighbour distance at the end
};

// Two schools in the first site's water for `frames` frames of mixed lengths, three fish of each taken
// away part way, every search done the given way.
Outcome swim(NeighbourSearch search, int frames) {
    // The seed is the same on each call, so two runs draw the same random numbers and can differ
    // only through the search.
    SchoolWorld w(2024);
    w.level();
    std::vector<GlobalFlock*> flocks{&w.school(packedSchool()), &w.school(loopingSchool())};
    for (GlobalFlock* f : flocks)
        f->neighbourSearch = search;
    for (int i = 0; i < frames; ++i) {
        w.frames(1, i % 3 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f);
        // Reached only when frames is above 400. The indices need schools of at least 41 fish, and
        // the removal makes both searches cope with empty entries for the rest of the run.
        if (i == 400)
            for (GlobalFlock* f : flocks)
                for (int k : {3, 17, 40})
                    destroy(f->allFish[k]);
    }
    Outcome out;
    std::vector<Vec3> positions;
    for (GlobalFlock* f : flocks) {
        for (const auto& go : f->allFish) {
            if (!go) continue;
            const Vec3 p = go->transform().position();
            const Quat q = go->transform().rotation();
            const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
            for (float v : values) {
                std::uint32_t b;
                // Copying the raw bits makes the comparison stricter than ==, which would take 0.0
                // and -0.0 for equal.
                std::memcpy(&b, &v, sizeof b);
                out.bits.push_back(b);
            }
            positions.push_back(p);
        }
    }
    // Visits each unordered pair once, over both schools together, and adds 1 for a pair within
    // reach.
    for (std::size_t i = 0; i < positions.size(); ++i)
        for (std::size_t j = i + 1; j < positions.size(); ++j)
            out.pairsWithinReach += distance(positions[i], positions[j]) <= schools::Fish::kNeighborDistance;
    return out;
}

}  // namespace

TEST(School, TheGridAndCheckingEveryPairSwimTheSchoolsIdenticallyToTheLastBit) {
    const Outcome grid = swim(NeighbourSearch::Grid, 1000);
    const Outcome allPairs = swim(NeighbourSearch::AllPairs, 1000);
    // Of 180 fish 6 were destroyed, and each of the 174 left gives 3 position and 4 rotation
    // values, 1218 in all. A different count would mean that the removal did not happen as
    // planned.
    ASSERT_EQ(grid.bits.size(), (60u + 120u - 6u) * 7u);
    EXPECT_TRUE(grid.bits == allPairs.bits);
    // The schools really flocked: plenty of fish had neighbours to steer by.
    EXPECT_GT(grid.pairsWithinReach, 200);
}

TEST(School, NoFishEverLeavesTheWaterWhereverItsTargetGoes) {
    SchoolWorld w(99);
    Level& level = w.level();
    // A wide school at the top of a band close under the surface, its target wandering in big steps.
    SchoolSettings shallow = packedSchool();
    shallow.name = "Shallow";
    shallow.position = {0, -2, 0};
    shallow.wanderSize = 7.0f;
    shallow.averageSpeed = 2.0f;
    shallow.moveRange = 6.0f;
    shallow.moveSpeed = 3.0f;
    // One whose waypoints lie above the surface and under the floor.
    SchoolSettings looping = loopingSchool();
    looping.waypoints = {{40, 8, 10}, {30, -30, 25}, {20, 2, 5}};
    // And one whose target someone put in the air.
    SchoolSettings lifted = packedSchool();
    lifted.name = "Lifted";
    // With no mover, nothing brings the target back down once the test has lifted it.
    lifted.mover = SchoolMover::None;
    GlobalFlock& random = w.school(shallow);
    GlobalFlock& waypoints = w.school(looping);
    GlobalFlock& still = w.school(lifted);
    w.frames(1);
    // The water's surface is at 0.15, so the target now hangs almost 5 m above anything a fish may
    // reach.
    still.target->setPosition({0, 5, 0});

    // A fish's world position goes through its parent's matrix, which may round it by a float step.
    const float floor = level.waterBottomLevel + shallow.floorClearance - 1e-5f;
    // The clearances of the shallow school serve as limits for all three, which holds only as long
    // as none of the settings here changes those two fields.
    const float surface = level.waterSurfaceLevel - shallow.surfaceClearance + 1e-5f;
    int atTheSurface = 0;
    for (int i = 0; i < 3000; ++i) {
        // Steps twice as long as usual make each move larger and cover 100 seconds in 3000 frames.
        w.frames(1, 1.0f / 30.0f);
        for (const GlobalFlock* flock : {&random, &waypoints, &still}) {
            for (const auto& go : flock->allFish) {
                const float y = go->transform().position().y;
                ASSERT_GE(y, floor) << flock->gameObject().name() << " frame " << i;
                ASSERT_LE(y, surface) << flock->gameObject().name() << " frame " << i;
                // Counts fish pressed against the upper limit, which shows that it was really put
                // to use.
                atTheSurface += y > surface - 1e-4f;
            }
        }
        // The lifted school is left out, since its target is out of the water on purpose.
        for (const GlobalFlock* flock : {&random, &waypoints}) {
            const float y = flock->target->position().y;
            // Heights are negative, so maxFishSpawnDepth is the lower edge, -5, and
            // minFishSpawnDepth the upper one, -2.
            ASSERT_GE(y, level.maxFishSpawnDepth - 1e-5f) << flock->gameObject().name();
            ASSERT_LE(y, level.minFishSpawnDepth + 1e-5f) << flock->gameObject().name();
        }
    }
    EXPECT_GT(atTheSurface, 0) << "the schools never even reached the surface; the test shows nothing";
    // The school under the lifted target mills around the nearest point in the water instead of
    // straining at the surface out of its own reach.
    int flocking = 0;
    // Looks at the last frame only: more than 40 of the 60 fish must be free of turning back.
    for (const schools::Fish* fish : SchoolWorld::fishOf(still))
        flocking += !fish->isTurning();
    EXPECT_GT(flocking, 40);
}

TEST(School, IsBuiltFromItsSettingsWithTheSharedMeshAndAMaterialOfItsOwn) {
    SchoolWorld w;
    // The three schools are built in one world and stay there, which the count after the loop
    // relies on.
    for (SchoolMover mover : {SchoolMover::None, SchoolMover::Random, SchoolMover::Waypoints}) {
        SchoolSettings s = loopingSchool();
        s.mover = mover;
        s.numFish = 24;
        s.moveRange = 2.5f;
        s.moveSpeed = 0.7f;
        s.positionChangeSpeed = {3, 6};
        s.look.color = {0.7f, 0.75f, 0.8f, 1.0f};
        s.look.size = 0.3f;
        s.look.waveAmplitude = 0.12f;
        s.look.wavesPerSecond = 3.0f;
        GlobalFlock& flock = w.school(s);
        // One frame lets the new components start before their state is read.
        w.frames(1);

        EXPECT_EQ(flock.gameObject().name(), "Looping");
        EXPECT_EQ(flock.transform().position(), s.position);
        EXPECT_EQ(flock.wanderSize, s.wanderSize);
        ASSERT_EQ(flock.allFish.size(), 24u);
        ASSERT_TRUE(flock.fishSchool);
        EXPECT_EQ(flock.fishSchool->gameObject().name(), "Fish");
        ASSERT_TRUE(flock.target);
        EXPECT_EQ(flock.target->gameObject().name(), "Target");

        const GameObject& fish = *flock.allFish.front();
        const auto* school = fish.getComponent<schools::Fish>();
        EXPECT_EQ(school->averageSpeed, s.averageSpeed);
        EXPECT_EQ(school->performance, s.performance);
        const auto* wave = fish.getComponent<Animator>();
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->amplitude, 0.12f);
        // The rate is the same for the whole school, and the difference between fish goes into
        // speed: a fish at 2.4 in a school averaging 2.0 plays its wave at 1.2.
        EXPECT_EQ(wave->wavesPerSecond, 3.0f);
        // The tail beats with the fish's own speed, so the school does not swim in step.
        EXPECT_FLOAT_EQ(wave->speed, school->getSpeed() / s.averageSpeed);
        const auto* body = fish.getComponentInChildren<MeshRenderer>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->mesh, w.mesh);
        EXPECT_EQ(body->transform().localScale(), Vec3(0.3f));
        ASSERT_NE(body->sharedMaterial(), nullptr);
        EXPECT_EQ(body->sharedMaterial()->color(), s.look.color);
        EXPECT_EQ(body->sharedMaterial()->shader(), "Standard");
        // One material for the whole school.
        EXPECT_EQ(flock.allFish.back()->getComponentInChildren<MeshRenderer>()->sharedMaterial(),
                  body->sharedMaterial());

        const Transform& root = flock.transform();
        if (mover == SchoolMover::Random) {
            const auto* move = root.find("Mover")->gameObject().getComponent<MoveFishSchool>();
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(move->moveRange, 2.5f);
            EXPECT_EQ(move->moveSpeed, 0.7f);
            EXPECT_EQ(move->positionChangeSpeed, Vec2(3, 6));
            // MoveFishSchool moves its first child, so the target has to hang under the Mover
            // object. A WaypointSystem is handed its target through objectToMove instead.
            EXPECT_EQ(root.find("Mover")->child(0), flock.target.get());
        } else if (mover == SchoolMover::Waypoints) {
            const auto* loop = root.find("Waypoints")->gameObject().getComponent<WaypointSystem>();
            ASSERT_NE(loop, nullptr);
            EXPECT_EQ(loop->objectToMove, flock.target.get());
            EXPECT_EQ(loop->moveSpeed, s.waypointSpeed);
            EXPECT_EQ(loop->turnSpeed, s.turnSpeed);
            // The size is asserted first because the loop below indexes three entries.
            ASSERT_EQ(loop->getWaypoints().size(), 3u);
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(loop->getWaypoints()[i]->position(), s.waypoints[i]);
        } else {
            EXPECT_EQ(root.find("Mover"), nullptr);
            EXPECT_EQ(root.find("Waypoints"), nullptr);
        }
    }
    // Two schools of one look share the mesh, not the material.
    const auto schoolsMade = findObjectsOfType<GlobalFlock>();
    // Any two of the three will do for the comparison, as they were built with the same look, so
    // the order of the list does not matter.
    ASSERT_EQ(schoolsMade.size(), 3u);
    const auto* first = schoolsMade[0]->allFish.front()->getComponentInChildren<MeshRenderer>();
    const auto* second = schoolsMade[1]->allFish.front()->getComponentInChildren<MeshRenderer>();
    EXPECT_EQ(first->mesh, second->mesh);
    EXPECT_NE(first->sharedMaterial(), second->sharedMaterial());
}

// Adds nothing to the fixture but a suite name of its own.
struct SchoolInTheDive : testing_support::DiveScene {};

TEST_F(SchoolInTheDive, SwimsOnWhileTheGameIsPaused) {
    load();
    // The scene has to be loaded first, as GameManager::ins is used straight away. The school is
    // built only after this, so it must also start up while paused.
    GameManager::ins->showPauseMenu();
    ASSERT_EQ(GameManager::ins->gameState, GameManager::GameState::Paused);
    GameObject& parent = createObject("Schools");
    SchoolSettings s = packedSchool();
    GlobalFlock& flock = schools::buildSchool(parent.transform(), s, schools_test::tinyMesh(), Material());
    // Lets the school start and its mover draw a first destination, which takes until the second
    // frame, before positions are noted.
    frames(2);
    std::vector<Vec3> before;
    for (const auto& go : flock.allFish)
        before.push_back(go->transform().position());
    const Vec3 target = flock.target->position();
    seconds(5.0f);
    // Checked again so that the movement below cannot come from a game that resumed in the
    // meantime.
    ASSERT_EQ(GameManager::ins->gameState, GameManager::GameState::Paused);
    // At an average of 1.2 m/s a fish swims about 6 m in these 300 frames, so more than 1 m from
    // its starting point leaves room for curved paths.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_GT(distance(flock.allFish[i]->transform().position(), before[i]), 1.0f) << i;
    // The mover has to keep running as well, not just the fish.
    EXPECT_NE(flock.target->position(), target);
}
