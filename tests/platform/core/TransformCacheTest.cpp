// Transforms keep their world pose until something above them changes. A kept pose must be exactly
// what working the parent chain out afresh gives, after any mix of changes; and a transform whose world
// pose changed must show a new change stamp, which is all the physics looks at before syncing.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// The pose worked out from the local values up the chain, every time.
Mat4 chainMatrix(const Transform& t) {
    const Mat4 local = trs(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? chainMatrix(*t.parent()) * local : local;
}
Vec3 chainPosition(const Transform& t) {
    return t.parent() ? Vec3(chainMatrix(*t.parent()) * Vec4(t.localPosition(), 1.0f)) : t.localPosition();
}
Quat chainRotation(const Transform& t) {
    return t.parent() ? normalized(chainRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
Vec3 chainScale(const Transform& t) {
    return t.parent() ? chainScale(*t.parent()) * t.localScale() : t.localScale();
}

struct Seen {
    std::uint64_t stamp;
    Mat4 matrix;
};

class TransformCache : public ::testing::TestWithParam<unsigned> {};

TEST_P(TransformCache, KeepsExactlyThePoseTheChainGivesAndStampsEveryChange) {
    log::Capture quiet;  // refused reparentings are error lines
    Engine engine;
    std::mt19937 rng(GetParam());
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto vec = [&](float lo, float hi) { return Vec3(real(lo, hi), real(lo, hi), real(lo, hi)); };
    std::vector<Transform*> all;
    for (int i = 0; i < 24; ++i) {
        Transform* parent = i > 0 && pick(4) != 0 ? all[static_cast<std::size_t>(pick(i))] : nullptr;
        all.push_back(&engine.scene().createObject("T" + std::to_string(i), parent).transform());
    }
    std::vector<Seen> seen(all.size());
    for (int step = 0; step < 2000; ++step) {
        Transform& t = *all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
        switch (pick(9)) {
            case 0:
                t.setLocalPosition(vec(-5, 5));
                break;
            case 1:
                t.setLocalRotation(euler(vec(0, 360)));
                break;
            case 2:
                t.setLocalScale(vec(0.5f, 2.0f));
                break;
            case 3:
                t.setPosition(vec(-20, 20));
                break;
            case 4:
                t.setRotation(euler(vec(0, 360)));
                break;
            case 5:
                t.rotate(vec(-30, 30));
                break;
            case 6:
                t.translate(vec(-1, 1), pick(2) ? Space::Self : Space::World);
                break;
            case 7:
                t.setParent(pick(5) == 0 ? nullptr : all[static_cast<std::size_t>(pick(24))], pick(2) == 0);
                break;
            default:
                t.setLocalEulerAngles(vec(0, 360));
        }
        // Read some poses between changes, so that kept and stale ones mix.
        for (int reads = pick(6); reads > 0; --reads) {
            Transform& r = *all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
            (void)r.position();
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Transform& x = *all[i];
            const Mat4 m = chainMatrix(x);
            if (step > 0 && m != seen[i].matrix) {
                ASSERT_NE(x.changeStamp(), seen[i].stamp)
                    << x.gameObject().name() << " moved at step " << step;
            }
            ASSERT_EQ(x.localToWorldMatrix(), m) << x.gameObject().name() << " at step " << step;
            ASSERT_EQ(x.position(), chainPosition(x)) << x.gameObject().name() << " at step " << step;
            ASSERT_EQ(x.rotation(), chainRotation(x)) << x.gameObject().name() << " at step " << step;
            ASSERT_EQ(x.lossyScale(), chainScale(x)) << x.gameObject().name() << " at step " << step;
            ASSERT_EQ(x.worldToLocalMatrix(), glm::inverse(m))
                << x.gameObject().name() << " at step " << step;
            seen[i] = {x.changeStamp(), m};
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transforms, TransformCache, ::testing::Values(1u, 5u, 99u));

TEST(TransformCache, AnUnmovedTransformKeepsItsStampWhileOthersMove) {
    Engine engine;
    Transform& reef = engine.scene().createObject("Reef").transform();
    Transform& rock = engine.scene().createObject("Rock", &reef).transform();
    Transform& fish = engine.scene().createObject("Fish").transform();
    (void)rock.position();
    const std::uint64_t stamp = rock.changeStamp();
    for (int i = 0; i < 10; ++i) {
        fish.setPosition({static_cast<float>(i), 0, 0});
        (void)fish.position();
    }
    EXPECT_EQ(rock.changeStamp(), stamp);
    reef.setLocalPosition({0, 1, 0});
    EXPECT_NE(rock.changeStamp(), stamp) << "the parent's move moves the rock";
}

TEST(TransformCache, AStampTakenJustAfterSettingThePoseChangesWithTheNextMoveThoughNothingReadIt) {
    // A school fish sets its pose each frame and nothing may read it before the next: its stamp must
    // still tell it whether anything else has moved it, or anything above it, since.
    struct Case {
        const char* what;
        int mover;  // 0 the fish itself, 1 its parent, 2 the parent's parent
    };
    for (const Case c :
         {Case{"set again", 0}, Case{"the parent moved", 1}, Case{"the grandparent turned", 2}}) {
        Engine engine;
        Transform& sea = engine.scene().createObject("Sea").transform();
        Transform& school = engine.scene().createObject("School", &sea).transform();
        Transform& fish = engine.scene().createObject("Fish", &school).transform();
        sea.setPosition({1, 2, 3});
        school.setLocalPosition({0, -1, 4});
        fish.setPositionAndRotation({5, -2, 1}, euler(0, 30, 0));
        const std::uint64_t stamp = fish.changeStamp();
        fish.setPositionAndRotation({5, -2, 1}, euler(0, 30, 0));
        const std::uint64_t again = fish.changeStamp();
        EXPECT_NE(again, stamp) << c.what << ": every setting of the pose is a change";
        switch (c.mover) {
            case 0:
                fish.setPosition({6, -2, 1});
                break;
            case 1:
                school.setLocalPosition({0, -1, 5});
                break;
            default:
                sea.rotate(Vec3(0, 10, 0));
        }
        EXPECT_NE(fish.changeStamp(), again) << c.what;
    }
}

}  // namespace
