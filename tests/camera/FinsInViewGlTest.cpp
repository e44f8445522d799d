#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Transform.h"
#include "support/DiveGl.h"

using namespace engine;

namespace {

// Where the fins the diver sees land in the picture: the pixels that change when their copy is taken
// out of the same frame.
struct FinsInViewGl : testing_support::DiveGl {
    struct Coverage {
        int pixels = 0;
        int highestRow = -1;  // counted from the bottom
    };
    Coverage fins() {
        GameObject* seen = engine::find("Player/FinsInView");
        EXPECT_NE(seen, nullptr);
        if (!seen) return {};
        const gl::RgbaImage with = picture();
        seen->setActive(false);
        const gl::RgbaImage without = picture();
        seen->setActive(true);
        Coverage c;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                const std::size_t i =
                    (static_cast<std::size_t>(y) * with.width + static_cast<std::size_t>(x)) * 4;
                bool differs = false;
                for (int k = 0; k < 3; ++k)
                    differs = differs || std::abs(int(with.rgba[i + k]) - int(without.rgba[i + k])) > 6;
                if (!differs) continue;
                ++c.pixels;
                c.highestRow = std::max(c.highestRow, y);
            }
        return c;
    }
    void look(float pitch) {
        Transform& diver = PlayerController::ins->transform();
        diver.setEulerAngles({pitch, diver.eulerAngles().y, 0.0f});
    }
};

// Floating at the surface and looking straight down, the diver sees its fins at the bottom of the
// picture, below and behind it; looking level, not at all. From the dive on they are behind the diver
// and never in the picture: lying on the floor looking down or level, and all the way up.
TEST_F(FinsInViewGl, TheFinsShowOnlyAtTheSurfaceLookingDownAndNeverInFrontOfTheFace) {
    equipDefaultGear();
    load();
    seconds(0.5f);
    look(88.0f);
    const Coverage surfaceDown = fins();
    EXPECT_GT(surfaceDown.pixels, width * height / 100) << "looking down at the surface";
    EXPECT_LT(surfaceDown.highestRow, height / 2) << "the fins reach into the middle of the view";
    look(0.0f);
    EXPECT_EQ(fins().pixels, 0) << "looking level at the surface";

    diveToTheFloor();
    seconds(1.0f);
    EXPECT_EQ(fins().pixels, 0) << "lying on the floor, looking down";
    look(0.0f);
    EXPECT_EQ(fins().pixels, 0) << "lying on the floor, looking level";
    look(80.0f);

    press("click Canvas/UpButton");
    float from = diver().getPlayerDepth();
    int pictures = 0;
    while (diver().isUnderWater() && pictures < 40) {
        seconds(0.5f);
        ++pictures;
        EXPECT_EQ(fins().pixels, 0) << "on the way up, " << diver().getPlayerDepth() << " m";
    }
    EXPECT_GT(diver().getPlayerDepth(), from + 2.0f) << "the diver never went up";
}

}  // namespace
