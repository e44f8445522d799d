// Every canvas, window and dialog of the game laid out on the screens it is made for, from a small phone
// to a 4:3 tablet and the desktop window, with and without a notch: each control a finger presses is at
// least 48 CSS px across its smaller side and keeps clear of the screen's (safe) edges, of the banner and
// of every other control; each text is at least 12 CSS px, fits its box and the screen, and overlaps no
// other text or control. A failure names the screen, the element and the measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "ads/AdMobAds.h"
#include "content/ui/DiveCanvas.h"
#include "content/ui/DiveChartLayout.h"
#include "content/ui/MenuCanvas.h"
#include "divelog/Album.h"
#include "divelog/DiveChart.h"
#include "divelog/DiveLog.h"
#include "divelog/DiveRecord.h"
#include "divelog/MenuPanel.h"
#include "flow/Captions.h"
#include "missions/MissionJudge.h"
#include "missions/MissionList.h"
#include "platform/ads/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLayout.h"
#include "support/MenuScene.h"
#include "support/NamedCases.h"

using namespace engine;
using testing_support::caseName;
using testing_support::Named;
namespace dive = content::divePaths;
namespace menus = content::menuPaths;
namespace rule = ui::layoutRule;

namespace {

// A screen in CSS pixels at its pixel ratio, with the safe area's insets.
struct Screen : Named {
    Vec2 css;
    float ratio;
    ui::Insets insets{};
};

// How far inside the safe area a control keeps, CSS px: a finger on a curved or bezelled edge misses
// what lies right against it.
constexpr float kEdgeMargin = 8.0f;
// Layouts are scaled: what meets within a hundredth of a pixel only touches.
constexpr float kRounding = 0.01f;

std::string describe(const ui::Rect& r) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << "(" << ui::cssPixels(r.min.x) << ", " << ui::cssPixels(r.min.y) << ")-("
        << ui::cssPixels(r.max.x) << ", " << ui::cssPixels(r.max.y) << ") CSS px";
    return out.str();
}

bool overlap(const ui::Rect& a, const ui::Rect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kRounding &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kRounding;
}

bool inside(const ui::Rect& inner, const ui::Rect& outer, float margin = 0.0f) {
    return inner.min.x >= outer.min.x + margin - kRounding &&
           inner.min.y >= outer.min.y + margin - kRounding &&
           inner.max.x <= outer.max.x - margin + kRounding && inner.max.y <= outer.max.y - margin + kRounding;
}

// The path of an object under its canvas, for the messages.
std::string pathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t && !t->gameObject().getComponent<ui::Canvas>();
         t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool isBelow(const GameObject& child, const GameObject& parent) {
    for (const Transform* t = &child.transform(); t; t = t->parent())
        if (&t->gameObject() == &parent) return true;
    return false;
}

// The box the text's lines take on screen.
std::optional<ui::Rect> inkOf(const ui::Text& label, const ui::Rect& rect, float scale,
                              ui::GlyphAtlas& atlas) {
    ui::TextBlock block;
    ui::layoutLabel(label, rect, label.color, scale, atlas, block);
    std::optional<ui::Rect> ink;
    for (const ui::PlacedLine& line : block.lines) {
        if (line.width <= 0.0f) continue;
        const ui::Rect r{{line.left, line.top - line.height}, {line.left + line.width, line.top}};
        if (!ink) ink = r;
        ink->min = glm::min(ink->min, r.min);
        ink->max = glm::max(ink->max, r.max);
    }
    return ink;
}

struct Control {
    const GameObject* go;
    ui::Rect rect;
};
struct Label {
    const ui::Text* text;
    ui::Rect ink;
};

// Everything shown under `root` checked against the rules; returns the faults, one a line.
std::vector<std::string> check(const GameObject& root, const std::optional<ui::Rect>& banner,
                               const std::vector<std::string>& extraControls = {}) {
    static ui::GlyphAtlas atlas;
    std::vector<std::string> faults;
    const ui::Rect safe = ui::safeRect();
    const float ratio = ui::pixelRatio();

    std::vector<Control> controls;
    for (const auto* s : root.getComponentsInChildren<ui::Selectable>())
        if (s->isActiveAndEnabled())
            controls.push_back({&s->gameObject(), s->getComponent<ui::RectTransform>()->screenRect()});
    for (const std::string& path : extraControls) {
        const GameObject* go = ui::child(const_cast<GameObject*>(&root), path);
        if (go && go->activeInHierarchy())
            controls.push_back({go, go->getComponent<ui::RectTransform>()->screenRect()});
    }
    for (const Control& c : controls) {
        const std::string name = pathOf(*c.go);
        const float smaller = std::min(c.rect.width(), c.rect.height()) / ratio;
        if (smaller < rule::kThumb - kRounding)
            faults.push_back(name + " is too small: " + std::to_string(smaller) + " CSS px across, at " +
                             describe(c.rect));
        if (!inside(c.rect, safe, kEdgeMargin * ratio))
            faults.push_back(name + " is too close to the edge or cut off: " + describe(c.rect) +
                             ", the safe area " + describe(safe));
        if (banner && overlap(c.rect, *banner))
            faults.push_back(name + " lies under the banner " + describe(*banner));
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t k = i + 1; k < controls.size(); ++k) {
            const Control &a = controls[i], &b = controls[k];
            if (isBelow(*a.go, *b.go) || isBelow(*b.go, *a.go)) continue;
            if (overlap(a.rect, b.rect))
                faults.push_back(pathOf(*a.go) + " overlaps " + pathOf(*b.go) + ": " + describe(a.rect) +
                                 " and " + describe(b.rect));
        }

    std::vector<Label> labels;
    for (const auto* t : root.getComponentsInChildren<ui::Text>()) {
        if (!t->isActiveAndEnabled() || t->color.a <= 0.0f) continue;
        const auto* rt = t->getComponent<ui::RectTransform>();
        const ui::Rect rect = rt->screenRect();
        const float scale = rt->canvasScale();
        const auto ink = inkOf(*t, rect, scale, atlas);
        if (!ink) continue;
        const std::string name = pathOf(t->gameObject()) + " (\"" + t->text.substr(0, 30) + "\")";
        const float size = t->fontSize * scale / ratio;
        if (size < rule::kSmallestText - kRounding)
            faults.push_back(name + " is too small: " + std::to_string(size) + " CSS px");
        // A line may run a little past a box it was centred in; a pixel more is a cut-off text.
        ui::Rect box = rect;
        box.min -= Vec2(1.0f);
        box.max += Vec2(1.0f);
        if (!inside(*ink, box))
            faults.push_back(name + " does not fit its box: " + describe(*ink) + " in " + describe(rect));
        if (!inside(*ink, safe))
            faults.push_back(name + " is cut off by the screen's edge: " + describe(*ink));
        // A label beside what it labels stands clear of it; one on it stays within it.
        if (const Transform* parent = t->transform().parent()) {
            const auto* prt = parent->gameObject().getComponent<ui::RectTransform>();
            const bool drawn = parent->gameObject().getComponent<ui::Graphic>() != nullptr;
            if (prt && drawn && !parent->gameObject().getComponent<ui::Canvas>()) {
                const ui::Rect p = prt->screenRect();
                if (overlap(*ink, p) && !inside(*ink, p))
                    faults.push_back(name + " overlaps the edge of what it labels, " +
                                     pathOf(parent->gameObject()) + ": " + describe(*ink) + " over " +
                                     describe(p));
            }
        }
        for (const Control& c : controls)
            if (!isBelow(t->gameObject(), *c.go) && overlap(*ink, c.rect))
                faults.push_back(name + " overlaps the control " + pathOf(*c.go));
        labels.push_back({t, *ink});
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t k = i + 1; k < labels.size(); ++k)
            if (overlap(labels[i].ink, labels[k].ink))
                faults.push_back(pathOf(labels[i].text->gameObject()) + " overlaps " +
                                 pathOf(labels[k].text->gameObject()) + ": " + describe(labels[i].ink) +
                                 " and " + describe(labels[k].ink));
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

// A dive with every mark the chart draws: a long descent, a short bottom with the shot, an ascent.
divelog::DiveRecord sampleDive() {
    divelog::DiveRecord d;
    d.site = "Coral Shallows";
    d.sampleInterval = 1.0f;
    for (float depth : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 4.2f, 3.5f, 3.0f, 2.0f, 1.5f, 1.0f, 0.5f, 0.2f, 0.0f})
        d.profile.push_back({depth, 1.0f - depth / 40.0f});
    d.maxDepth = 4.2f;
    d.diveTime = 13.0f;
    d.bottomTime = 1.0f;
    d.lowestBreath = 0.87f;
    d.floorDepth = 9.0f;
    d.shot = divelog::Shot{5.0f, 4.2f};
    return d;
}

// The figures line at its longest: a deep dive that kept a full breath.
std::string longestFigures() {
    divelog::DiveRecord d = sampleDive();
    d.maxDepth = 28.8f;
    d.diveTime = 188.0f;
    d.bottomTime = 58.0f;
    d.lowestBreath = 1.0f;
    return divelog::figuresLine(d);
}

// The missions whose lines run longest, each at its widest numbers.
std::vector<missions::Mission> longestMissions() {
    using missions::Kind;
    std::vector<missions::Mission> all;
    auto add = [&all](Kind kind) -> missions::Mission& {
        missions::Mission& m = all.emplace_back();
        m.id = "m" + std::to_string(all.size());
        m.kind = kind;
        m.reward = 100000;
        m.species = "Amberjack";
        return m;
    };
    add(Kind::BreathKept).percent = 100.0f;
    add(Kind::Photo).metres = 12.5f;
    add(Kind::LandCount).count = 1000;
    add(Kind::SpineShot);
    add(Kind::LandOver).kilograms = 12.5f;
    add(Kind::BottomTime).seconds = 600.0f;
    return all;
}

void showAll(GameObject* go) {
    ASSERT_NE(go, nullptr);
    for (Transform* t = &go->transform(); t; t = t->parent())
        t->gameObject().setActive(true);
}

void setText(GameObject* canvas, const std::string& path, const std::string& text) {
    auto* label = ui::component<ui::Text>(ui::child(canvas, path));
    ASSERT_NE(label, nullptr) << path;
    label->text = text;
}

class InterfaceLayout : public testing_support::MenuScene, public ::testing::WithParamInterface<Screen> {
public:
    InterfaceLayout() {
        ads::standIn() = ads::StandInSettings{};
        const Screen& s = GetParam();
        ui::setPixelRatio(s.ratio);
        ui::setScreenSize(s.css * s.ratio);
        ui::setSafeArea(s.insets);
    }
    ~InterfaceLayout() override {
        ui::setScreenSize({1920.0f, 1080.0f});
        ui::setPixelRatio(1.0f);
        ui::setSafeArea({});
        ads::standIn() = ads::StandInSettings{};
    }

    // Lays out one screen state and collects its faults under the state's name.
    void expectClean(const std::string& state, const GameObject* root, const std::optional<ui::Rect>& banner,
                     const std::vector<std::string>& extra = {}) {
        ASSERT_NE(root, nullptr) << state;
        const std::vector<std::string> faults = check(*root, banner, extra);
        EXPECT_TRUE(faults.empty()) << state << ":" << joined(faults);
    }

    std::optional<ui::Rect> banner() {
        GameObject* overlay = engine::find("AdOverlay");
        Transform* strip = overlay ? overlay->transform().find("Banner") : nullptr;
        if (!strip) return std::nullopt;
        return strip->gameObject().getComponent<ui::RectTransform>()->screenRect();
    }
};

TEST_P(InterfaceLayout, EveryScreenOfTheDiveFitsAThumb) {
    load();
    ASSERT_NE(AdMobAds::ins, nullptr);
    AdMobAds::ins->RequestBanner();
    seconds(1.0f);
    const std::optional<ui::Rect> strip = banner();
    ASSERT_TRUE(strip) << "no banner came";
    GameObject* canvas = engine::find(dive::kCanvas);
    ASSERT_NE(canvas, nullptr);

    expectClean("at the surface", canvas, strip);

    // Under water: the dive's controls, the bottom time, the experience, captions and a message.
    for (const char* shown : {dive::kUpButton, dive::kFireButton, dive::kCameraButton, dive::kCrosshair,
                              dive::kTimeBar, dive::kXpBar})
        showAll(ui::child(canvas, shown));
    ui::child(canvas, dive::kDiveButton)->setActive(false);
    ui::child(canvas, dive::kStartText)->setActive(false);
    ui::child(canvas, dive::kTutorialHand)->setActive(false);
    setText(canvas, dive::kXpAmountText, "12.5 XP");
    setText(canvas, dive::kBottomTimeText, "1:05");
    setText(canvas, dive::kDepthText, "12.5 m / 41.0 ft");
    setText(canvas, dive::kCoinsText, "12,345");
    auto* captions = ui::component<Captions>(ui::child(canvas, dive::kCaptions));
    ASSERT_NE(captions, nullptr);
    for (const char* cue : {"[fish swims past]", "[spear fired]", "[heartbeat]", "[bubbles rise]"})
        captions->show(cue);
    showAll(ui::child(canvas, dive::kFeedbackText));
    setText(canvas, dive::kFeedbackText,
            "You need swim to the surface before your oxygen level gets critical.");
    expectClean("under water", canvas, strip);
    ui::child(canvas, dive::kFeedbackText)->setActive(false);

    // The windows, each over the dive, with the longest texts they show.
    // Every control it may show: the reward's button comes only with a loaded advertisement.
    for (const char* shown : {dive::kLevelEndRestartButton, dive::kNextLevelButton, dive::kRateButton,
                              dive::kRewardedButton, dive::kFishInfo, dive::kEarnedCoins, dive::kLevelEndXp})
        showAll(ui::child(canvas, shown));
    const auto& tips = testing_support::shippedContent().data.tips;
    ASSERT_FALSE(tips.empty());
    setText(canvas, dive::kLevelEndSubText, *std::max_element(tips.begin(), tips.end(), [](auto& a, auto& b) {
                return a.size() < b.size();
            }));
    setText(canvas, dive::kFishNameText, "Name: Amberjack");
    setText(canvas, dive::kFishWeightText, "Weight: 12.4 kg / 27.3 lbs  \u2605 TROPHY");
    setText(canvas, dive::kLevelEndCoinsText, "12,345");
    setText(canvas, dive::kEarnedCoinsText, "+1,234 (12,345)");
    setText(canvas, dive::kLevelEndXpText, "+0.35 (12.50)");
    setText(canvas, dive::kDiveFiguresText, longestFigures());
    divelog::DiveRecord best = sampleDive();
    best.fish = divelog::Catch{"Amberjack", 12345.0f};
    // Under the three bests, the missions the dive did, with the longest titles and rewards.
    setText(canvas, dive::kBestsText,
            missions::levelEndNotes(divelog::bestsNote(best, {true, true, true}), longestMissions(), dive::kNoteLines));
    auto* chart = ui::component<divelog::DiveChart>(ui::child(canvas, dive::kProfileChart));
    ASSERT_NE(chart, nullptr);
    chart->show(sampleDive());
    expectClean("the level-end window", ui::child(canvas, dive::kLevelEndWindow), strip);
    ui::child(canvas, dive::kLevelEndWindow)->setActive(false);

    for (const char* window : {dive::kPauseMenu, dive::kSettingsWindow, dive::kShopWindow}) {
        showAll(ui::child(canvas, window));
        expectClean(window, ui::child(canvas, window), strip);
        ui::child(canvas, window)->setActive(false);
    }
    const std::string longest = "Do you really want to leave the dive? What you caught is lost.";
    setText(canvas, dive::kConfirmationText, longest);
    setText(canvas, dive::kMessageText, longest);
    for (const char* dialog : {dive::kConfirmationDialog, dive::kMessageDialog}) {
        showAll(ui::child(canvas, dialog));
        expectClean(dialog, ui::child(canvas, dialog), strip);
        ui::child(canvas, dialog)->setActive(false);
    }
}

TEST_P(InterfaceLayout, EveryScreenOfTheMenuFitsAThumb) {
    store->setInt("Coins", 12345);
    // Every site open, with its stars; the first with all its missions done says so.
    store->setFloat("XP", 50.0f);
    for (const missions::Mission& m : testing_support::shippedContent().data.missions.front().missions)
        store->setInt("MissionDone_1_" + m.id, 1);
    std::ifstream sample(content::dataDirectory() + "/../docs/divelog-sample.json");
    ASSERT_TRUE(sample) << "no docs/divelog-sample.json";
    std::string problem;
    std::optional<divelog::DiveLog> log = divelog::DiveLog::fromText(
        std::string(std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()), problem);
    ASSERT_TRUE(log) << problem;
    // An album of more pictures than a page shows, each with the longest caption the shipped sites and
    // species make; the newest dive has four of them.
    const auto& data = testing_support::shippedContent().data;
    std::string site, species;
    for (const auto& level : data.levels)
        if (level.name.size() > site.size()) site = level.name;
    for (const auto& fish : data.species)
        if (fish.fishName.size() > species.size()) species = fish.fishName;
    divelog::Album album;
    engine::Picture picture{64, 36, std::vector<std::uint8_t>(64 * 36 * 4, 160)};
    divelog::DiveRecord withPictures = sampleDive();
    for (int i = 0; i < 3 * menus::kAlbumColumns * menus::kAlbumRows / 2; ++i) {
        divelog::AlbumEntry e;
        e.site = site;
        e.date = "2027-12-31 23:59";
        e.depth = 123.4f;
        for (int k = 0; k < 6; ++k)
            e.fish.push_back({species, 12.3f + static_cast<float>(k)});
        e.ofCatch = true;
        e.catchSpecies = species;
        const std::string file = album.add(e, engine::encodePng(picture));
        if (withPictures.photos.size() < 4) withPictures.photos.push_back({file, 1.0f, 2.0f, {}, false});
    }
    log->add(withPictures);
    store->writeSideFile(divelog::DiveLog::kFileName, log->toText());
    loadMenu();
    GameObject* canvas = engine::find(menus::kCanvas);
    ASSERT_NE(canvas, nullptr);
    for (const char* panel : {menus::kConfirmationPanel, menus::kMessagePanel, menus::kLoadingImage})
        ui::child(canvas, panel)->setActive(false);
    expectClean("the home screen", ui::child(canvas, menus::kHome), std::nullopt);

    openShop();
    expectClean("the shop's categories", ui::child(canvas, menus::kCategoryPanel), std::nullopt);
    for (const auto& category : testing_support::shippedContent().data.shop.categories) {
        openCategory(category.categoryName);
        expectClean("the shop's " + category.categoryName, ui::child(canvas, menus::kItemPanel),
                    std::nullopt);
        pressBack();
        frames(1);
    }
    pressBack();
    frames(1);

    openMap();
    expectClean("the dive sites", ui::child(canvas, menus::kMapPanel), std::nullopt);
    // A site's missions, each at its longest, some of them done and counting.
    ASSERT_TRUE(press(menus::markerPath(1)));
    frames(1);
    ASSERT_NE(missions::MissionList::ins, nullptr);
    missions::SiteMissions widest{"Coral Shallows", 1, longestMissions()};
    store->setInt("MissionCount_1_m3", 999);
    missions::MissionList::ins->open(widest);
    expectClean("a site's missions", ui::child(canvas, menus::kMissionsList), std::nullopt);
    for (const missions::Mission& m : widest.missions)
        store->setInt("MissionDone_1_" + m.id, 1);
    missions::MissionList::ins->open(widest);
    ASSERT_TRUE(ui::child(canvas, menus::kMissionsDoneText)->activeInHierarchy());
    expectClean("a site's missions, all done", ui::child(canvas, menus::kMissionsList), std::nullopt);
    pressBack();
    pressBack();
    frames(1);

    // The dive log over the sample log of the docs' pictures, each dive of the first page chosen in
    // turn: its rows are pressed too.
    std::vector<std::string> rows;
    for (int k = 0; k < menus::kLogRows; ++k)
        rows.push_back(std::string(menus::logRowPath(k)).substr(std::string(menus::kLogPanel).size() + 1));
    ASSERT_TRUE(press(menus::kHomeLogButton));
    frames(1);
    for (int k = 0; k < menus::kLogRows; ++k) {
        auto* row = ui::component<ui::RectTransform>(ui::child(canvas, menus::logRowPath(k)));
        ASSERT_NE(row, nullptr);
        const Vec2 at = row->screenRect().center();
        ui::EventSystem::current()->press(at);
        ui::EventSystem::current()->release(at);
        frames(1);
        expectClean("the dive log, row " + std::to_string(k) + " chosen", ui::child(canvas, menus::kLogPanel),
                    std::nullopt, rows);
        // The newest dive's pictures stand in the bests' place.
        EXPECT_EQ(ui::child(canvas, menus::kLogPhotos)->activeInHierarchy(), k == 0) << "row " << k;
    }
    pressBack();
    frames(1);

    ASSERT_TRUE(press(menus::kHomeGuideButton));
    frames(1);
    expectClean("the fish guide", ui::child(canvas, menus::kGuidePanel), std::nullopt);
    // The species pictured as a catch shows the picture in its drawing's place.
    for (std::size_t i = 0; i < data.species.size(); ++i)
        EXPECT_EQ(ui::child(canvas, menus::guideCardPath(static_cast<int>(i)) + "/" + menus::kGuideCatchPhoto)
                      ->activeInHierarchy(),
                  data.species[i].fishName == species)
            << data.species[i].fishName;
    pressBack();
    frames(1);

    ASSERT_TRUE(press(menus::kHomeAlbumButton));
    frames(1);
    expectClean("the album", ui::child(canvas, menus::kAlbumPanel), std::nullopt);
    auto* cell = ui::component<ui::RectTransform>(ui::child(canvas, menus::albumCellPath(0)));
    ASSERT_NE(cell, nullptr);
    ui::EventSystem::current()->press(cell->screenRect().center());
    ui::EventSystem::current()->release(cell->screenRect().center());
    frames(1);
    ASSERT_TRUE(ui::child(canvas, menus::kAlbumViewer)->activeInHierarchy());
    expectClean("a picture of the album", ui::child(canvas, menus::kAlbumViewer), std::nullopt);
    pressBack();
    pressBack();
    frames(1);

    const std::string longest = "Buy Carbon fins for 12,345 coins? They are yours for every dive after.";
    setText(canvas, menus::kConfirmationText, longest);
    setText(canvas, menus::kMessageText, longest);
    for (const char* dialog : {menus::kConfirmationPanel, menus::kMessagePanel, menus::kLoadingImage}) {
        showAll(ui::child(canvas, dialog));
        expectClean(dialog, ui::child(canvas, dialog), std::nullopt);
        ui::child(canvas, dialog)->setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, InterfaceLayout,
    ::testing::Values(Screen{{"SmallPhone640x360"}, {640, 360}, 2.0f},
                      Screen{{"Phone844x390"}, {844, 390}, 3.0f}, Screen{{"Phone932x430"}, {932, 430}, 3.0f},
                      Screen{{"Tablet1024x768"}, {1024, 768}, 2.0f},
                      Screen{{"Desktop1280x720"}, {1280, 720}, 1.0f},
                      // A landscape notch on the left and the gesture bar below.
                      Screen{{"NotchedPhone844x390"}, {844, 390}, 3.0f, {47, 0, 47, 21}}),
    caseName);

}  // namespace
