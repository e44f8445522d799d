#include "content/models/AppIcon.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

TEST(AppIcon, IsOpaqueSquareAndTheSameOnEveryRun) {
    for (auto [size, shape] :
         {std::pair{192, content::IconShape::AsIs}, std::pair{512, content::IconShape::AsIs},
          std::pair{512, content::IconShape::Maskable}}) {
        const TexturePtr a = content::appIcon(size, shape), b = content::appIcon(size, shape);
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

// The boat and the rock are grey (red and blue alike); the sea is blue and the sand yellow. Cut to any
// shape a home screen keeps the middle circle of 80% of the side: the maskable icon has all its grey
// inside it, while the icon as it is reaches past it (its boat spans three quarters of the width).
TEST(AppIcon, TheMaskableIconKeepsTheBoatAndTheRockInsideTheSafeCircle) {
    const int size = 512;
    const auto greyOutsideAndInside = [](const Texture& icon) {
        int outside = 0, inside = 0;
        const float middle = static_cast<float>(icon.width) / 2.0f,
                    radius = 0.4f * static_cast<float>(icon.width);
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x) {
                const Color c = icon.pixel(x, y);
                if (std::abs(c.b - c.r) >= 0.12f) continue;
                const float dx = static_cast<float>(x) + 0.5f - middle,
                            dy = static_cast<float>(y) + 0.5f - middle;
                (dx * dx + dy * dy > radius * radius ? outside : inside)++;
            }
        return std::pair{outside, inside};
    };
    const auto [maskedOut, maskedIn] =
        greyOutsideAndInside(*content::appIcon(size, content::IconShape::Maskable));
    EXPECT_EQ(maskedOut, 0);
    EXPECT_GT(maskedIn, size * size / 50);  // the boat and the rock are there
    EXPECT_GT(greyOutsideAndInside(*content::appIcon(size)).first, size);
}

}  // namespace
