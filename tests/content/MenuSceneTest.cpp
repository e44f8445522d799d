#include <gtest/gtest.h>

#include <cmath>

#include "content/models/DiverGear.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "support/MenuScene.h"

using namespace engine;
using testing_support::MenuScene;

namespace paths = content::menuPaths;

namespace {

using MenuSceneTest = MenuScene;

// Every path the game and the tests find the menu by, the entries' included.
std::vector<std::string> everyPath() {
    const content::GameData& d = testing_support::shippedContent().data;
    std::vector<std::string> all(std::begin(paths::kAll), std::end(paths::kAll));
    for (const auto& c : d.shop.categories) {
        all.push_back(paths::categoryPath(c.categoryName));
        all.push_back(paths::categoryPath(c.categoryName) + "/" + paths::kNameText);
    }
    for (const auto& i : d.shop.items)
        for (const char* part : {"", paths::kNameText, paths::kPurchaseButton, paths::kPriceText,
                                 paths::kEquipButton, paths::kEquippedImage})
            all.push_back(paths::itemPath(i.itemCode) + (*part ? "/" : "") + part);
    for (const auto& m : d.markers)
        for (const char* part : {"", paths::kSelectedImage, paths::kReqText})
            all.push_back(paths::markerPath(m.levelIndex) + (*part ? "/" : "") + part);
    return all;
}

TEST_F(MenuSceneTest, EveryNamedPathLeadsToOneObjectOfThatName) {
    loadMenu();
    for (const std::string& path : everyPath()) {
        GameObject* found = menuChild(path);
        ASSERT_NE(found, nullptr) << path;
        const std::string leaf = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(found->name(), leaf) << path;
        int named = 0;
        for (const Transform* sibling : found->transform().parent()->children())
            named += sibling->gameObject().name() == leaf ? 1 : 0;
        EXPECT_EQ(named, 1) << path << " is ambiguous";
    }
    EXPECT_EQ(paths::markerPath(4), "MapPanel/Map/Marker4");
    // The lists the shop works from are the whole shop, in the file's order.
    ASSERT_EQ(ItemManager::ins->items.size(), testing_support::shippedContent().data.shop.items.size());
    EXPECT_EQ(ItemManager::ins->items[8]->itemCode, "FN_Fibre");
    ASSERT_EQ(ItemManager::ins->categories.size(), 5u);
    EXPECT_EQ(ItemManager::ins->categories[2]->categoryName, "Fins");
}

TEST_F(MenuSceneTest, TheHomeScreenShowsTheStoredCoinsExperienceAndNextSite) {
    store->setInt("Coins", 1250);
    store->setFloat("XP", 2.25f);
    store->setInt("CurrentLevel", 3);
    loadMenu();
    EXPECT_EQ(menuText(paths::kHomeCoinsText), "1,250");
    for (const char* label : {paths::kItemCoinsText, paths::kCategoryCoinsText, paths::kMapCoinsText})
        EXPECT_EQ(menuText(label), "1,250") << label;
    EXPECT_EQ(menuText(paths::kHomeXpText), "2.3");
    EXPECT_EQ(menuText(paths::kMapXpText), "XP: 2.3");
    EXPECT_EQ(menuText(paths::kHomeSiteText), "Rocky Reef");

    // Choosing a site on the map tells the home screen at once.
    openMap();
    ASSERT_TRUE(press(paths::markerPath(1)));
    frames(1);
    EXPECT_EQ(menuText(paths::kHomeSiteText), "Coral Shallows");

    // Past the last site the dive replays the last one, and the home screen says so.
    store->setInt("CurrentLevel", 9);
    frames(1);
    EXPECT_EQ(menuText(paths::kHomeSiteText), "Blue Hole");
}

// Each item shows the stats of its slot as bars against the best item of its category.
TEST_F(MenuSceneTest, ItemCardsCompareTheirSlotsStatsWithTheBestOfTheCategory) {
    loadMenu();
    struct Case {
        const char* code;
        const char* stat;
        const char* name;
        float fill;
    };
    const Case cases[] = {
        {"FN_Carbon", "Stat1", "Dive speed", 1.0f},
        {"FN_Plastic", "Stat1", "Dive speed", 0.4f / 1.0f},
        {"FN_Plastic", "Stat2", "Ascent speed", 0.5f / 1.1f},
        {"SG_Pelagic110", "Stat1", "Power", 1.0f},
        {"SG_Sparrow60", "Stat1", "Power", 5.0f / 8.0f},
        {"SG_Sparrow60", "Stat2", "Reach", 0.6f / 1.1f},
        {"WS_Shorty3", "Stat1", "Buoyancy", 0.05f / 0.16f},
        {"WS_Open7", "Stat1", "Buoyancy", 1.0f},
        {"MK_LowVolume", "Stat1", "Oxygen saving", 1.0f},
        {"MK_Classic", "Stat1", "Oxygen saving", 0.06f},  // none at all still shows as a sliver of a bar
        {"WB_Lead1", "Stat1", "Sinking", 0.1f / 0.4f},
        {"WB_Lead5", "Stat1", "Sinking", 1.0f},
    };
    for (const Case& c : cases) {
        const std::string stat = paths::itemPath(c.code) + "/" + c.stat;
        EXPECT_EQ(menuText(stat + "/Label"), c.name) << c.code;
        auto* fill = ui::component<ui::Image>(menuChild(stat + "/Bar/Fill"));
        ASSERT_NE(fill, nullptr) << stat;
        EXPECT_NEAR(fill->fillAmount, c.fill, 1e-5f) << stat;
    }
    // One stat for a suit, a mask and a belt; two for guns and fins.
    for (const char* code : {"WS_Camo5", "MK_Classic", "WB_Lead3"})
        EXPECT_EQ(menuChild(paths::itemPath(code) + "/Stat2"), nullptr) << code;
    for (const char* code : {"SG_Reef75", "FN_Fibre"})
        EXPECT_NE(menuChild(paths::itemPath(code) + "/Stat2"), nullptr) << code;
}

void asShipped(content::GameData&) {}
// Content of its own, so that its pictures are its own too: none drawn before this test.
using OwnPictures = testing_support::ChangedMenu<asShipped>;

// Each item's picture is its own model's, drawn the first time something reads it: a headless menu
// never draws one. Drawn once, it serves every later visit.
TEST_F(OwnPictures, EachItemShowsThePictureOfItsModelDrawnOnlyWhenFirstShown) {
    loadMenu();
    frames(2);
    EXPECT_EQ(engine::find("GearPicture"), nullptr);  // the models they were taken from are gone
    auto pictureOf = [this](const std::string& entry) -> TexturePtr {
        auto* image = ui::component<ui::Image>(menuChild(entry + "/PictureWell/Picture"));
        return image ? textures().find(image->sprite.name) : nullptr;
    };
    for (const auto& i : testing_support::shippedContent().data.shop.items) {
        TexturePtr picture = pictureOf(paths::itemPath(i.itemCode));
        ASSERT_NE(picture, nullptr) << i.itemCode;
        EXPECT_EQ(picture->name, "gear/" + i.itemCode);
        EXPECT_FALSE(picture->painted()) << i.itemCode;
    }
    // A category shows its first item.
    EXPECT_EQ(pictureOf(paths::categoryPath("Fins")), pictureOf(paths::itemPath("FN_Plastic")));

    // Drawn, a picture shows its subject over a clear background, and each model its own.
    auto covered = [](const Texture& t) {
        int n = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                n += t.pixel(x, y).a > 0.5f ? 1 : 0;
        return static_cast<float>(n) / static_cast<float>(t.width * t.height);
    };
    TexturePtr plastic = pictureOf(paths::itemPath("FN_Plastic"));
    TexturePtr carbon = pictureOf(paths::itemPath("FN_Carbon"));
    TexturePtr gun = pictureOf(paths::itemPath("SG_Pelagic110"));
    ASSERT_TRUE(plastic && carbon && gun);
    for (const TexturePtr& t : {plastic, carbon, gun}) {
        EXPECT_EQ(t->width, content::kGearPictureWidth);
        EXPECT_EQ(t->height, content::kGearPictureHeight);
        EXPECT_GT(covered(*t), 0.05f) << t->name;
        EXPECT_EQ(t->pixel(0, 0).a, 0.0f) << t->name;
    }
    EXPECT_NE(plastic->pixels(), carbon->pixels());

    loadMenu();
    EXPECT_EQ(pictureOf(paths::itemPath("FN_Plastic")), plastic);
    EXPECT_TRUE(plastic->painted());
}

}  // namespace
