/*
 * Checks layer names, the numbers behind them and the bit masks built from them, then what setName
 * accepts: a free slot takes a name, while a name already in use, a built-in layer and the number
 * 32 are refused.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/Layers.h"

using namespace engine;

namespace {

TEST(Layers, BuiltInLayersHaveTheirNamesAndNamedLayersMakeMasks) {
    EXPECT_EQ(layers::nameOf(0), "Default");
    EXPECT_EQ(layers::nameOf(2), "Ignore Raycast");
    EXPECT_EQ(layers::named("Water"), 4);
    EXPECT_EQ(layers::named("Nowhere"), -1);
    EXPECT_EQ(layers::nameOf(40), "");
    // Bit 0 for Default and bit 4 for Water make 17; the unknown name adds no bit.
    EXPECT_EQ(layers::mask({"Default", "Water", "Nowhere"}), 0b10001u);
    EXPECT_FALSE(layers::contains(layers::kDefaultRaycast, layers::kIgnoreRaycast));
    EXPECT_TRUE(layers::contains(layers::kDefaultRaycast, 31));
    EXPECT_EQ(layers::maskOf(32), 0u);
}

TEST(Layers, TheGameNamesItsOwnLayersButNotTheBuiltInOnes) {
    log::Capture capture;
    EXPECT_TRUE(layers::setName(12, "Fish"));
    EXPECT_EQ(layers::named("Fish"), 12);
    EXPECT_EQ(layers::mask({"Fish"}), 1u << 12);
    EXPECT_FALSE(layers::setName(13, "Fish"));
    EXPECT_FALSE(layers::setName(4, "Sea"));
    EXPECT_FALSE(layers::setName(32, "Beyond"));
    EXPECT_EQ(layers::nameOf(4), "Water");
    // One error for each of the three refusals above.
    EXPECT_EQ(capture.texts(log::Level::Error).size(), 3u);
    EXPECT_TRUE(layers::setName(12, ""));
}

}  // namespace
