#include "content/models/AppIcon.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

TEST(AppIcon, IsOpaqueSquareAndTheSameOnEveryRun) {
    for (int size : {192, 512}) {
        const TexturePtr a = content::appIcon(size), b = content::appIcon(size);
        ASSERT_EQ(a->width, size);
        ASSERT_EQ(a->height, size);
        EXPECT_EQ(a->pixels(), b->pixels()) << size;
        const auto& px = a->pixels();
        int seeThrough = 0;
        for (std::size_t i = 3; i < px.size(); i += 4)
            seeThrough += px[i] != 255;
        EXPECT_EQ(seeThrough, 0) << size;  // home screens put icons on any colour
    }
}

// Sand along the bottom, blue water above it, the boat's pale grey hull near the top.
TEST(AppIcon, ShowsTheSandTheSeaAndTheBoat) {
    for (int size : {192, 512}) {
        const TexturePtr icon = content::appIcon(size);
        const Color sand = icon->pixel(size * 3 / 4, size / 20);
        EXPECT_GT(sand.r, sand.b + 0.15f) << size;
        const Color sea = icon->pixel(size * 3 / 4, size / 2);
        EXPECT_GT(sea.b, sea.r + 0.2f) << size;
        // Somewhere across the hull's middle the picture is the boat's, not the sea's.
        int hull = 0;
        for (int x = size / 4; x < size * 3 / 4; ++x) {
            const Color c = icon->pixel(x, size - size / 16 - size / 8);
            hull += std::abs(c.b - c.r) < 0.12f;
        }
        EXPECT_GT(hull, size / 4) << size;
    }
}

}  // namespace
