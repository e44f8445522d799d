#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdMobAds.h"
#include "content/ui/DiveCanvas.h"
#include "platform/ads/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RectTransform.h"
#include "support/DiveScene.h"
#include "support/NamedCases.h"

using namespace engine;
using testing_support::caseName;
using testing_support::Named;

namespace {

// The landscape phones the game is laid out for, from 16:9 to 21:9, at their pixel sizes.
struct Screen : Named {
    Vec2 pixels;
};

class BannerLayout : public testing_support::DiveScene, public ::testing::WithParamInterface<Screen> {
public:
    BannerLayout() {
        ads::standIn() = ads::StandInSettings{};
        ui::setScreenSize(GetParam().pixels);
    }
    ~BannerLayout() override {
        ui::setScreenSize({1920.0f, 1080.0f});
        ads::standIn() = ads::StandInSettings{};
    }
};

// Overlapping by more than the rounding of a scaled layout: rectangles that share an edge do not.
bool overlap(const ui::Rect& a, const ui::Rect& b) {
    constexpr float kRounding = 0.01f;
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kRounding &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kRounding;
}

// The dive's banner comes at the bottom right once a dive has ended; no control of the dive canvas,
// shown or not, lies under it.
TEST_P(BannerLayout, NoControlLiesUnderTheBanner) {
    load();
    ASSERT_NE(AdMobAds::ins, nullptr);
    AdMobAds::ins->RequestBanner();
    seconds(1.0f);
    GameObject* overlay = engine::find("AdOverlay");
    ASSERT_NE(overlay, nullptr);
    Transform* strip = overlay->transform().find("Banner");
    ASSERT_NE(strip, nullptr) << "no banner came";
    const ui::Rect banner = strip->gameObject().getComponent<ui::RectTransform>()->screenRect();
    const Vec2 screen = GetParam().pixels;
    EXPECT_NEAR(banner.max.x, screen.x, 0.5f);
    EXPECT_NEAR(banner.min.y, 0.0f, 0.5f);

    const std::vector<ui::PointerTarget*> controls =
        engine::find(content::divePaths::kCanvas)->getComponentsInChildren<ui::PointerTarget>(true);
    ASSERT_GT(controls.size(), 20u);
    for (const ui::PointerTarget* control : controls) {
        const ui::Rect r = control->getComponent<ui::RectTransform>()->screenRect();
        EXPECT_FALSE(overlap(r, banner)) << control->gameObject().name() << " at (" << r.min.x << ", "
                                         << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, BannerLayout,
                         ::testing::Values(Screen{{"Wide16x9"}, {1920, 1080}},
                                           Screen{{"Small16x9"}, {1280, 720}},
                                           Screen{{"Tall19_5x9"}, {2340, 1080}},
                                           Screen{{"Tall20x9"}, {3200, 1440}},
                                           Screen{{"Tall21x9"}, {2520, 1080}}),
                         caseName);

}  // namespace
