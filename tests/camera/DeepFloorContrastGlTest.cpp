#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "fish/FishAI.h"
#include "flow/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/DiveGl.h"

using namespace engine;

namespace {

// What a fish 8 m from the eye looks like against the water behind it, on a site's floor.
struct Seen {
    float contrast = 0.0f;  // the fish's RMS luminance difference from the water behind it
    float water = 0.0f;     // the luminance of the water behind the fish, as shown
    float blue = 0.0f;      // the blue share of that water (blue / (red + green + blue))
    int pixels = 0;         // how many pixels the fish changes
};

float luminance(Vec3 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The contrast is measured on the picture as shown: the same frame drawn with the fish and without it
// gives, pixel by pixel, the fish and the water behind it. C = sqrt(mean((Lfish - Lwater)^2)) over the
// pixels the fish changes, L the Rec. 709 luminance of the shown colour (0 to 1): the RMS difference the
// screen shows between the fish's whole pattern and its water. Absolute, not over the water's luminance:
// on a dim screen a small difference in the dark reads no better for the dark around it.
struct DeepFloorContrastGl : testing_support::DiveGl {
    DeepFloorContrastGl() {
        width = 960;
        height = 540;
    }
    // Dives to the site's floor and takes the site's own fish away.
    void onTheFloor(int site) {
        store->setInt("CurrentLevel", site);
        load();
        diveToTheFloor();
        seconds(1.0f);
        for (FishAI* f : findObjectsOfType<FishAI>())
            destroy(&f->gameObject());
        // A metre and a half above the sand: the water behind the fish is the open water of the floor.
        Transform& diver = PlayerController::ins->transform();
        diver.setPosition(diver.position() + Vec3(0.0f, 1.5f, 0.0f));
        floorAt = diver.position();
    }
    // A fish of the species 8 m out, broadside on, with the view turned `fromSun` degrees off the way the
    // sunlight goes and a little up.
    Seen fishSeen(std::size_t species, float fromSun) {
        Transform& diver = PlayerController::ins->transform();
        const float sun = engine::find("Sun")->transform().eulerAngles().y;
        diver.setPosition(floorAt);
        diver.setEulerAngles({-8.0f, sun + fromSun, 0.0f});
        seconds(0.1f);
        const Transform& eye = Camera::main()->transform();
        GameObject& fish = instantiate(testing_support::shippedContent().species[species].prefab);
        // Broadside on, 8 m out along the view.
        fish.transform().setPositionAndRotation(eye.position() + eye.forward() * 8.0f,
                                                lookRotation(eye.right()));
        const gl::RgbaImage with = picture();
        fish.setActive(false);
        const gl::RgbaImage without = picture();
        destroy(&fish);

        Seen s;
        double squares = 0.0, water = 0.0;
        Vec3 waterColor{0.0f};
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                const Vec3 a = at(with, x, y), b = at(without, x, y);
                const Vec3 d = a - b;
                if (std::max({std::abs(d.r), std::abs(d.g), std::abs(d.b)}) < 1.5f / 255.0f) continue;
                ++s.pixels;
                squares += std::pow(luminance(a) - luminance(b), 2.0f);
                water += luminance(b);
                waterColor += b;
            }
        if (s.pixels == 0) return s;
        s.water = static_cast<float>(water / s.pixels);
        s.contrast = static_cast<float>(std::sqrt(squares / s.pixels));
        s.blue = waterColor.b / std::max(waterColor.r + waterColor.g + waterColor.b, 1e-4f);
        return s;
    }
    Vec3 floorAt{0.0f};
};

// The first site's floor as it was first shipped (a fish 8 m off read 0.0514 there, with these fish,
// views and measure): what every floor must give.
constexpr float kFirstSiteContrast = 0.051f;

// On every site's floor a fish 8 m off stands out from the water behind it at least as well as it did
// on the first site's 9 m floor: averaged over the four species, each seen with the sun behind the diver,
// from the side and ahead. The depth keeps its mood: the deepest floor's water darker and bluer.
TEST_F(DeepFloorContrastGl, AFishEightMetresOffStandsOutOnEverySitesFloor) {
    equipDefaultGear();
    const int sites = static_cast<int>(testing_support::shippedContent().data.levels.size());
    std::vector<Seen> seen;
    for (int site = 1; site <= sites; ++site) {
        onTheFloor(site);
        Seen mean;
        int views = 0;
        for (std::size_t species = 0; species < 4; ++species)
            for (float fromSun : {0.0f, 90.0f, 180.0f}) {
                const Seen s = fishSeen(species, fromSun);
                EXPECT_GT(s.pixels, 40) << "site " << site << ", species " << species;
                mean.contrast += s.contrast;
                mean.water += s.water;
                mean.blue += s.blue;
                ++views;
            }
        mean.contrast /= static_cast<float>(views);
        mean.water /= static_cast<float>(views);
        mean.blue /= static_cast<float>(views);
        std::printf("[ figures  ] site %d floor: fish contrast %.4f, water %.3f, blue share %.2f\n", site,
                    mean.contrast, mean.water, mean.blue);
        EXPECT_GE(mean.contrast, kFirstSiteContrast) << "site " << site;
        seen.push_back(mean);
    }
    EXPECT_LT(seen.back().water, 0.9f * seen.front().water) << "the deepest floor is no darker";
    EXPECT_GT(seen.back().blue, seen.front().blue + 0.1f) << "the deepest floor is no bluer";
}

}  // namespace
