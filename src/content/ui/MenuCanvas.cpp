#include "content/ui/MenuCanvas.h"

#include <algorithm>
#include <map>

#include "content/assets/Textures.h"
#include "content/models/DiverGear.h"
#include "content/scenes/Scenes.h"
#include "content/ui/DiveChartLayout.h"
#include "content/ui/UiKit.h"
#include "divelog/AlbumScreen.h"
#include "divelog/DiveLogScreen.h"
#include "divelog/FishGuide.h"
#include "menu/Category.h"
#include "menu/Item.h"
#include "menu/MarkerButton.h"
#include "menu/SiteLabel.h"
#include "menu/UpdateNotice.h"
#include "missions/Judge.h"
#include "missions/MissionList.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Format.h"

namespace content {

using namespace engine;
using namespace engine::ui;
using namespace content::ui;
using namespace content::menuPaths;

namespace {

constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f};
constexpr Vec2 kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f}, kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f};

// The strip along the top of every panel, its BACK button a thumb's height within it.
constexpr float kHeaderHeight = 200.0f;

namespace colors {
constexpr Color card{0.04f, 0.16f, 0.27f, 0.92f};
constexpr Color well{0.78f, 0.87f, 0.93f, 1.0f};
constexpr Color badge{0.0f, 0.05f, 0.1f, 0.55f};
constexpr Color equipped{0.3f, 0.72f, 0.38f, 1.0f};
constexpr Color track{0.0f, 0.0f, 0.0f, 0.4f};
constexpr Color muted{0.7f, 0.8f, 0.88f, 1.0f};
constexpr Color locked{1.0f, 0.78f, 0.45f, 1.0f};
constexpr Color shop{0.9f, 0.55f, 0.1f, 1.0f};
constexpr Color sites{0.13f, 0.6f, 0.5f, 1.0f};
constexpr Color log{0.2f, 0.36f, 0.62f, 1.0f};
constexpr Color ink{0.04f, 0.1f, 0.16f, 1.0f};  // dark words on a bright button
}  // namespace colors

RectTransform& rect(GameObject& go) {
    return *go.getComponent<RectTransform>();
}
RectTransform& rect(Component& c) {
    return rect(c.gameObject());
}

Image& backdrop(GameObject& parent, const std::string& name) {
    GameObject& go = stretched(parent, name);
    rect(go).bleed = true;
    auto& img = go.addComponent<Image>();  // catches every touch meant for what lies under it
    img.sprite = textures::sprite(textures::library().menuBackdrop);
    return img;
}

Image& icon(GameObject& parent, const std::string& name, const TexturePtr& texture, Vec2 anchor, Vec2 pos,
            float size, Color color) {
    Image& img = image(parent, name, anchor, pos, {size, size}, color);
    img.sprite = textures::sprite(texture);
    img.raycastTarget = false;
    return img;
}

// A label on a rounded plate, both on one object, so that showing or hiding the label takes its plate too.
Text& platedLabel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color plate,
                  float fontSize, Color color) {
    Image& back = image(parent, name, anchor, pos, size, plate, size.y * 0.5f);
    back.raycastTarget = false;
    Text& text = back.gameObject().addComponent<Text>();
    text.fontSize = fontSize;
    text.bold = true;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = color;
    text.raycastTarget = false;
    return text;
}

// A dark pill with an icon and a number: the coins and the experience.
GameObject& counter(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, bool coins) {
    Image& pill = image(parent, name, anchor, pos, {340, 90}, colors::badge, 45);
    pill.raycastTarget = false;
    GameObject& go = pill.gameObject();
    if (coins) {
        icon(go, "Icon", textures::library().coin, kLeft, {44, 0}, 60, palette::accent);
    } else {
        Text& mark = label(go, "Icon", "XP", kLeft, {34, 0}, {76, 60}, 40);
        mark.color = palette::xp;
        mark.bold = true;
    }
    Text& text = label(go, "Text", "0", kLeft, {120, 0}, {200, 70}, 44, TextAnchor::MiddleLeft);
    text.bold = true;
    return go;
}

// The strip along the top of a panel: the way back, the title and the coins. Every panel's header is the
// same, so the item panel's paths name the parts of all three.
void header(GameObject& panel, const std::string& title) {
    GameObject& strip = element(panel, "Header", kTop, {0, 0}, {0, kHeaderHeight});
    RectTransform& r = rect(strip);
    r.anchorMin = {0.0f, 1.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.pivot = {0.5f, 1.0f};
    r.sizeDelta = {0.0f, kHeaderHeight};
    r.bleed = true;
    strip.addComponent<Image>().color = {0.0f, 0.04f, 0.09f, 0.45f};
    button(strip, leaf(kItemCloseButton), "BACK", kLeft, {40, 0}, {280, 150}, palette::panel, 48);
    label(strip, leaf(kItemTitleText), title, kCenter, {0, 0}, {900, 110}, 68).bold = true;
    counter(strip, "Coins", kRight, {-40, 0}, true);
}

GameObject& panel(GameObject& canvas, const std::string& name, const std::string& title) {
    GameObject& root = backdrop(canvas, name).gameObject();
    header(root, title);
    return root;
}

// A stat of an item against the best of its category, as a bar.
struct Stat {
    const char* name;
    float value;
};

std::vector<Stat> statsOf(GearSlot slot, const ItemEntry& e) {
    switch (slot) {
        case GearSlot::Speargun:
            return {{"Power", e.power}, {"Reach", e.length}};
        case GearSlot::Wetsuit:
            return {{"Buoyancy", e.buoyancy}};
        case GearSlot::Fins:
            return {{"Dive speed", e.diveSpeed}, {"Ascent speed", e.upSpeed}};
        case GearSlot::Mask:
            return {{"Oxygen saving", -e.oxygenConsumptionSpeed}};
        case GearSlot::Weights:
            return {{"Sinking", -e.buoyancy}};
    }
    return {};
}

// The fraction of the best shown for a value; the weakest keeps a sliver so its bar still reads as a bar.
float barFill(float value, float best) {
    if (best <= 0.0f) return 1.0f;
    return std::clamp(value / best, 0.06f, 1.0f);
}

void statBar(GameObject& card, int row, const Stat& stat, float best) {
    const float y = -20.0f - 75.0f * static_cast<float>(row);
    GameObject& line =
        element(card, std::string("Stat") + std::to_string(row + 1), kCenter, {0, y}, {340, 70});
    label(line, "Label", stat.name, {0.0f, 1.0f}, {0, 0}, {340, 46}, 36, TextAnchor::MiddleLeft).color =
        colors::muted;
    rect(*line.transform().find("Label")).pivot = {0.0f, 1.0f};
    Image& track = image(line, "Bar", {0.5f, 0.0f}, {0, 4}, {340, 16}, colors::track, 8);
    track.raycastTarget = false;
    Image& fill = image(track.gameObject(), "Fill", kCenter, {0, 0}, {340, 16}, palette::oxygen, 8);
    rect(fill).stretch();
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = barFill(stat.value, best);
    fill.raycastTarget = false;
}

// The best value of each stat among the category's items of the same slot.
std::vector<float> bestStats(const ShopData& shop, const EquipmentData& equipment,
                             const std::string& category, GearSlot slot) {
    std::vector<float> best;
    for (const menu::ItemSettings& item : shop.items) {
        if (item.categoryName != category) continue;
        const FoundItem found = findItem(equipment, item.itemCode);
        if (!found.entry || found.slot != slot) continue;
        const std::vector<Stat> stats = statsOf(slot, *found.entry);
        best.resize(stats.size(), 0.0f);
        for (std::size_t i = 0; i < stats.size(); ++i)
            best[i] = std::max(best[i], stats[i].value);
    }
    return best;
}

Image& picture(GameObject& parent, const TexturePtr& texture, Vec2 pos, Vec2 size) {
    Image& well = image(parent, "PictureWell", kTop, pos, size, colors::well, 24);
    well.raycastTarget = false;
    Image& pic = image(well.gameObject(), "Picture", kCenter, {0, 0}, size - Vec2(16.0f), Color::white());
    pic.raycastTarget = false;
    pic.preserveAspect = true;
    if (texture) pic.sprite = textures::sprite(texture);
    return pic;
}

// A button whose caption is a coin and the price.
void purchaseButton(GameObject& card, const menu::ItemSettings& item) {
    Image& face = image(card, kPurchaseButton, kBottom, {0, 30}, {300, 150}, palette::accent, 36);
    auto& b = face.gameObject().addComponent<Button>();
    b.targetGraphic = &face;
    icon(face.gameObject(), "Icon", textures::library().coin, kLeft, {50, 0}, 54, {1.0f, 0.93f, 0.7f, 1.0f});
    // The price in the room right of the coin, so that four digits and a separator still fit.
    Text& price = label(face.gameObject(), leaf(kPriceText), engine::ui::format(item.itemPrice, "N0"), kLeft,
                        {90, 0}, {200, 80}, 42);
    price.bold = true;
    price.color = {0.16f, 0.1f, 0.02f, 1.0f};
}

void itemCard(GameObject& root, const menu::ItemSettings& item, const ItemEntry* model, GearSlot slot,
              const std::vector<float>& best, const TexturePtr& texture, Vec2 at) {
    Image& face = image(root, item.itemCode, kCenter, at, {400, 700}, colors::card, 36);
    face.raycastTarget = false;
    GameObject& card = face.gameObject();
    picture(card, texture, {0, -20}, {360, 210});
    label(card, kNameText, item.itemName, kCenter, {0, 70}, {380, 100}, 40).bold = true;
    if (model) {
        const std::vector<Stat> stats = statsOf(slot, *model);
        for (std::size_t i = 0; i < stats.size(); ++i)
            statBar(card, static_cast<int>(i), stats[i], i < best.size() ? best[i] : 0.0f);
    }
    purchaseButton(card, item);
    button(card, kEquipButton, "EQUIP", kBottom, {0, 30}, {300, 150}, palette::button, 44);
    Image& mark = image(card, kEquippedImage, kBottom, {0, 30}, {300, 150}, colors::equipped, 36);
    mark.raycastTarget = false;
    label(mark.gameObject(), "Label", "EQUIPPED", kCenter, {0, 0}, {300, 150}, 40).bold = true;
    auto& entry = card.addComponent<menu::Item>();
    static_cast<menu::ItemSettings&>(entry) = item;
}

// Every item's picture by its code, made once; items without a model have none.
const std::map<std::string, TexturePtr>& itemPictures(Scene& scene, const Content& content) {
    for (const menu::ItemSettings& item : content.data.shop.items) {
        const FoundItem found = findItem(content.data.equipment, item.itemCode);
        if (found.entry && !content.itemPictures.count(item.itemCode))
            content.itemPictures[item.itemCode] = gearPicture(scene, found.slot, *found.entry);
    }
    return content.itemPictures;
}

TexturePtr pictureOf(const std::map<std::string, TexturePtr>& pictures, const std::string& code) {
    auto it = pictures.find(code);
    return it == pictures.end() ? nullptr : it->second;
}

// The item panel holds every item; the shop shows one category's at a time, so each category's entries
// are laid out in a row of their own, centred.
void itemPanel(GameObject& canvas, const Content& content,
               const std::map<std::string, TexturePtr>& pictures) {
    GameObject& items = panel(canvas, kItemPanel, "");
    GameObject& root = stretched(items, leaf(kItemRoot));
    const ShopData& shop = content.data.shop;
    std::map<std::string, int> shown, count;
    for (const menu::ItemSettings& item : shop.items)
        ++count[item.categoryName];
    for (const menu::ItemSettings& item : shop.items) {
        const FoundItem found = findItem(content.data.equipment, item.itemCode);
        const int k = shown[item.categoryName]++;
        const float x =
            (static_cast<float>(k) - 0.5f * static_cast<float>(count[item.categoryName] - 1)) * 440.0f;
        itemCard(root, item, found.entry, found.slot,
                 found.entry ? bestStats(shop, content.data.equipment, item.categoryName, found.slot)
                             : std::vector<float>{},
                 pictureOf(pictures, item.itemCode), {x, -90});
    }
}

void categoryPanel(GameObject& canvas, const Content& content,
                   const std::map<std::string, TexturePtr>& pictures) {
    GameObject& shopPanel = panel(canvas, kCategoryPanel, "SHOP");
    label(shopPanel, "SubText", "Pick a category to buy and equip gear", kCenter, {0, 290}, {1400, 60}, 40)
        .color = colors::muted;
    GameObject& root = stretched(shopPanel, leaf(kCategoryRoot));
    const ShopData& shop = content.data.shop;
    const float n = static_cast<float>(shop.categories.size());
    for (std::size_t i = 0; i < shop.categories.size(); ++i) {
        const menu::CategorySettings& c = shop.categories[i];
        const float x = (static_cast<float>(i) - 0.5f * (n - 1.0f)) * 350.0f;
        Image& face = image(root, c.categoryName, kCenter, {x, -90}, {320, 480}, colors::card, 36);
        GameObject& card = face.gameObject();
        auto& b = card.addComponent<Button>();
        b.targetGraphic = &face;
        // The category's first item stands for it.
        TexturePtr texture;
        int items = 0;
        for (const menu::ItemSettings& item : shop.items)
            if (item.categoryName == c.categoryName && items++ == 0)
                texture = pictureOf(pictures, item.itemCode);
        picture(card, texture, {0, -30}, {280, 200});
        label(card, kNameText, c.categoryName, kCenter, {0, -40}, {300, 70}, 44).bold = true;
        label(card, "CountText", std::to_string(items) + (items == 1 ? " item" : " items"), kCenter,
              {0, -100}, {300, 50}, 36)
            .color = colors::muted;
        label(card, "OpenText", "OPEN", kBottom, {0, 40}, {300, 60}, 40).color = palette::accent;
        auto& category = card.addComponent<menu::Category>();
        static_cast<menu::CategorySettings&>(category) = c;
    }
}

void marker(GameObject& map, const MarkerEntry& m, const std::string& siteName, Vec2 mapSize,
            const missions::SiteMissions* siteMissions) {
    const Vec2 at = (m.position - Vec2(0.5f)) * mapSize;
    Image& face = image(map, markerName(m.levelIndex), kCenter, at, {144, 144}, palette::danger, 72);
    GameObject& go = face.gameObject();
    auto& b = go.addComponent<Button>();
    b.targetGraphic = &face;
    label(go, "Number", std::to_string(m.levelIndex), kCenter, {0, 0}, {144, 144}, 64).bold = true;
    icon(go, kSelectedImage, textures::library().ring, kCenter, {0, 0}, 230, palette::accent);
    platedLabel(go, "NameText", kCenter, {0, -106}, {380, 56}, colors::badge, 36, palette::text).text =
        siteName;
    // The requirement, with a lock: shown only while the site is closed.
    Text& req = platedLabel(go, kReqText, kCenter, {0, -164}, {420, 52}, {0.25f, 0.08f, 0.02f, 0.8f}, 36,
                            colors::locked);
    req.bold = false;
    icon(req.gameObject(), "Lock", textures::library().lock, kLeft, {20, 0}, 32, colors::locked);
    // Its missions' stars in the same place, once it is open.
    platedLabel(go, kMissionsText, kCenter, {0, -164}, {440, 56}, colors::badge, 36, palette::accent);
    auto& markerButton = go.addComponent<MarkerButton>();
    static_cast<MarkerSettings&>(markerButton) = m;
    if (siteMissions) markerButton.siteMissions = *siteMissions;
    b.onClick.addListener(markerButton, [&markerButton] { markerButton.OnSelected(); });
}

void mapPanel(GameObject& canvas, const Content& content) {
    GameObject& root = panel(canvas, kMapPanel, "DIVE SITES");
    // Between the header and the button below it.
    constexpr Vec2 kMapSize{1640, 640};
    Image& map = image(root, leaf(kMap), kCenter, {0, 10}, kMapSize, Color::white(), 30);
    map.sprite = textures::sprite(textures::library().coastMap);
    map.raycastTarget = false;
    GameObject& mapObject = map.gameObject();
    // The experience the markers are judged by, on a plate in the map's corner.
    platedLabel(mapObject, leaf(kMapXpText), {0.0f, 1.0f}, {180, -60}, {300, 76}, colors::badge, 42,
                palette::xp);
    const auto& levels = content.data.levels;
    for (const MarkerEntry& m : content.data.markers) {
        const std::size_t i = static_cast<std::size_t>(m.levelIndex - 1);
        marker(mapObject, m, i < levels.size() ? levels[i].name : std::string(), kMapSize,
               missions::siteOf(content.data.missions, m.levelIndex));
    }
    button(root, leaf(kPlayButton), "DIVE HERE", kBottom, {0, 40}, {460, 150}, colors::shop, 52);

    // A site's missions, over the map and clear of the button below; it takes the touches meant for the
    // markers under it.
    // Opaque, and down over the plates of the markers low on the map.
    Image& list = image(root, leaf(kMissionsList), kCenter, {0, -8}, {kMapSize.x, 676},
                        {palette::window.r, palette::window.g, palette::window.b, 1.0f}, 30);
    GameObject& listObject = list.gameObject();
    label(listObject, leaf(kMissionsTitleText), "", kTop, {-120, -30}, {1100, 80}, 48).bold = true;
    auto& missionList = listObject.addComponent<missions::MissionList>();
    Button& close = button(listObject, leaf(kMissionsCloseButton), "CLOSE", kTopRight, {-30, -30}, {240, 144},
                           palette::button, 40);
    close.onClick.addListener(missionList, [&missionList] { missionList.close(); });
    for (int i = 0; i < kMissionLines; ++i)
        label(listObject, missionLineName(i), "", kTopLeft, {80, -190 - 62.0f * static_cast<float>(i)},
              {1480, 60}, 40, TextAnchor::MiddleLeft);
    label(listObject, leaf(kMissionsDoneText), "Every mission here is done!", kBottom, {0, 16}, {1400, 56},
          40)
        .color = palette::accent;
    listObject.setActive(false);
}

// The home screen: the title, the player's coins and experience, and the big way into the water.
void home(GameObject& canvas, const Content& content) {
    GameObject& root = backdrop(canvas, kHome).gameObject();
    GameObject& strip = element(root, "Header", kTop, {0, -30}, {1200, 100});
    counter(strip, "Coins", kLeft, {150, 0}, true);
    counter(strip, "XP", kRight, {-150, 0}, false);
    Text& title = label(root, "TitleText", "APNEA", kCenter, {0, 290}, {1400, 210}, 160);
    title.bold = true;
    Text& subtitle = label(root, "SubText", "One breath. One shot.", kCenter, {0, 160}, {1200, 70}, 48);
    subtitle.color = colors::muted;

    Button& dive =
        button(root, leaf(kHomeDiveButton), "DIVE", kCenter, {0, -10}, {640, 230}, palette::button, 88);
    GameObject& diveObject = dive.gameObject();
    rect(*diveObject.transform().find("Label")).stretch(0, 80, 0, 0);
    Text& site = label(diveObject, leaf(kHomeSiteText), "", kBottom, {0, 20}, {600, 56}, 36);
    site.color = {0.85f, 0.95f, 1.0f, 1.0f};
    auto& siteLabel = site.gameObject().addComponent<menu::SiteLabel>();
    for (const LevelEntry& level : content.data.levels)
        siteLabel.siteNames.push_back(level.name);

    button(root, leaf(kHomeShopButton), "SHOP", kCenter, {-230, -215}, {440, 150}, colors::shop, 52);
    button(root, leaf(kHomeMapButton), "DIVE SITES", kCenter, {230, -215}, {440, 150}, colors::sites, 52);
    button(root, leaf(kHomeLogButton), "DIVE LOG", kCenter, {-470, -380}, {440, 150}, colors::log, 48);
    button(root, leaf(kHomeAlbumButton), "ALBUM", kCenter, {0, -380}, {440, 150}, colors::log, 48);
    button(root, leaf(kHomeGuideButton), "FISH GUIDE", kCenter, {470, -380}, {440, 150}, colors::log, 48);
    // In the title's place while a new build waits (the title steps aside), a thumb's height like every
    // control, in the colour that asks for a look; hidden until then.
    GameObject& update = button(root, leaf(kHomeUpdateButton), "New version \u2014 tap to update", kCenter,
                                {0, 290}, {1000, 150}, palette::accent, 48)
                             .gameObject();
    if (Transform* caption = update.transform().find("Label"))
        caption->gameObject().getComponent<Text>()->color = colors::ink;
    update.setActive(false);
    auto& notice = root.addComponent<menu::UpdateNotice>();
    notice.button = &update;
    notice.stepsAside = &title.gameObject();
}

// The dive log: a list that scrolls by finger on the left, a dive's chart and figures on the right.
void logPanel(GameObject& canvas) {
    GameObject& root = panel(canvas, kLogPanel, "DIVE LOG");
    // The list on the left, its rows a thumb's height; the chosen dive and the bests on the right, from
    // the header down to the foot of the screen.
    constexpr float kListWidth = 780.0f, kRightWidth = 1020.0f;
    const float listHeight = kLogRowHeight * static_cast<float>(kLogRows);
    Image& list =
        image(root, leaf(kLogList), {0.0f, 0.5f}, {40, -70}, {kListWidth, listHeight}, Color::clear());
    list.raycastTarget = true;  // the finger's drags scroll it
    for (int k = 0; k <= kLogRows; ++k) {
        Image& row = image(list.gameObject(), "Row" + std::to_string(k), kTop, {0, 0},
                           {kListWidth, kLogRowHeight - 10}, colors::card, 22);
        row.raycastTarget = false;
        GameObject& r = row.gameObject();
        label(r, "DateText", "", kLeft, {28, 32}, {380, 46}, 36, TextAnchor::MiddleLeft).color =
            colors::muted;
        label(r, "SiteText", "", kLeft, {28, -30}, {380, 50}, 40, TextAnchor::MiddleLeft).bold = true;
        label(r, "DepthText", "", kRight, {-28, 32}, {360, 50}, 38, TextAnchor::MiddleRight).bold = true;
        label(r, "ResultText", "", kRight, {-28, -30}, {360, 46}, 36, TextAnchor::MiddleRight);
    }
    label(root, leaf(kLogEmptyText), "No dives yet: every dive you make is logged here.", kCenter, {0, 0},
          {1400, 100}, 44)
        .color = colors::muted;

    // The chosen dive: its title, chart, figures and the lines about it (up to five, wrapped).
    GameObject& detail = element(root, leaf(kLogDetail), {1.0f, 0.5f}, {-40, 46}, {kRightWidth, 588});
    label(detail, leaf(kLogDetailTitle), "", kTop, {0, 0}, {kRightWidth, 50}, 40, TextAnchor::MiddleLeft)
        .bold = true;
    buildDiveChart(detail, leaf(kLogChart), kTop, {0, -54}, {kRightWidth, 266});
    label(detail, leaf(kLogFiguresText), "", kTop, {0, -322}, {kRightWidth, 46}, 36, TextAnchor::MiddleLeft)
        .color = palette::text;
    label(detail, leaf(kLogDetailText), "", kTop, {0, -372}, {kRightWidth, 216}, 36, TextAnchor::UpperLeft)
        .color = colors::muted;

    Image& bests = image(root, "Bests", {1.0f, 0.5f}, {-40, -382}, {kRightWidth, 236}, colors::badge, 24);
    bests.raycastTarget = false;
    label(bests.gameObject(), "Title", "PERSONAL BESTS", kTopLeft, {24, -8}, {600, 44}, 36,
          TextAnchor::MiddleLeft)
        .color = palette::accent;
    label(bests.gameObject(), "Text", "", kTopLeft, {24, -52}, {kRightWidth - 48, 176}, 36,
          TextAnchor::UpperLeft);
    // In the bests' place while the chosen dive has pictures: a row of them, a tap showing one in the album.
    GameObject& photos =
        element(bests.gameObject(), leaf(kLogPhotos), kTopLeft, {24, -56}, {kRightWidth - 48, 170});
    for (int k = 0; k < kLogPhotoSlots; ++k) {
        Image& photo = image(photos, "Photo" + std::to_string(k), kTopLeft,
                             {static_cast<float>(k) * 243.0f, 0}, {225, 127}, Color::white(), 8);
        photo.raycastTarget = false;
        photo.preserveAspect = true;
    }
    photos.setActive(false);
    root.addComponent<divelog::DiveLogScreen>();
}

// The fish guide: a card a species, its picture a silhouette until one is seen.
void guidePanel(GameObject& canvas, const Content& content) {
    GameObject& root = panel(canvas, kGuidePanel, "FISH GUIDE");
    GameObject& cards = stretched(root, leaf(kGuideCards));
    auto& guide = root.addComponent<divelog::FishGuide>();
    const auto& species = content.data.species;
    const float n = static_cast<float>(species.size());
    for (std::size_t i = 0; i < species.size(); ++i) {
        const float x = (static_cast<float>(i) - 0.5f * (n - 1.0f)) * 440.0f;
        Image& face =
            image(cards, "Card" + std::to_string(i), kCenter, {x, -80}, {410, 700}, colors::card, 36);
        face.raycastTarget = false;
        GameObject& card = face.gameObject();
        Image& drawing = picture(card, content.fishPictures[i], {0, -24}, {370, 200});
        Image& photo = image(drawing.transform().parent()->gameObject(), leaf(kGuideCatchPhoto), kCenter,
                             {0, 0}, Vec2(370, 200) - Vec2(16.0f), Color::white(), 8);
        photo.raycastTarget = false;
        photo.preserveAspect = true;
        photo.gameObject().setActive(false);
        // On the picture's corner once a trophy of the species is landed.
        platedLabel(card, "TrophyText", kTop, {48, -34}, {270, 56}, colors::badge, 36, palette::accent).text =
            "\u2605 TROPHY";
        label(card, "NameText", species[i].fishName, kTop, {0, -232}, {390, 56}, 42).bold = true;
        label(card, "StateText", "", kTop, {0, -290}, {390, 48}, 36).color = palette::accent;
        label(card, "HeaviestText", "", kTop, {0, -340}, {390, 48}, 36);
        label(card, "AboutText", species[i].about, kTop, {0, -395}, {380, 290}, 36, TextAnchor::UpperCenter)
            .color = colors::muted;
        guide.speciesNames.push_back(species[i].fishName);
        guide.trophyWeights.push_back(species[i].trophyWeight);
    }
}

// The album: the grid of thumbnails, and the picture on view over it.
void albumPanel(GameObject& canvas) {
    GameObject& root = panel(canvas, kAlbumPanel, "ALBUM");
    const Vec2 gridSize{kAlbumCellWidth * static_cast<float>(kAlbumColumns),
                        kAlbumCellHeight * static_cast<float>(kAlbumRows)};
    Image& grid = image(root, leaf(kAlbumGrid), kCenter, {0, -90}, gridSize, Color::clear());
    grid.raycastTarget = true;  // the finger's drags scroll it, its taps open a picture
    for (int k = 0; k < (kAlbumRows + 1) * kAlbumColumns; ++k) {
        Image& cell = image(grid.gameObject(), "Cell" + std::to_string(k), kTop, {0, 0},
                            {kAlbumCellWidth - 20, kAlbumCellHeight - 10}, colors::card, 18);
        cell.raycastTarget = false;
        Image& picture = image(cell.gameObject(), "Picture", kCenter, {0, 0},
                               {kAlbumCellWidth - 36, kAlbumCellHeight - 26}, Color::white(), 8);
        picture.raycastTarget = false;
        picture.preserveAspect = true;
        label(cell.gameObject(), "Text", "", kCenter, {0, 0}, {kAlbumCellWidth - 40, 50}, 36).color =
            colors::muted;
    }
    label(root, leaf(kAlbumEmptyText), "No pictures yet: tap PHOTO under water to take one.", kCenter,
          {0, -90}, {1400, 100}, 44)
        .color = colors::muted;

    GameObject& viewer = panel(root, leaf(kAlbumViewer), "ALBUM");
    Image& picture = image(viewer, "Picture", kTopLeft, {40, -230}, {1200, 675}, Color::white(), 12);
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    label(viewer, "ProblemText", "", kTopLeft, {40, -530}, {1200, 60}, 40).bold = true;
    rect(*viewer.transform().find("ProblemText")).pivot = {0.0f, 1.0f};
    label(viewer, "CaptionText", "", kTopLeft, {40, -915}, {1200, 130}, 36, TextAnchor::UpperLeft).color =
        palette::text;
    rect(*viewer.transform().find("CaptionText")).pivot = {0.0f, 1.0f};
    button(viewer, leaf(kAlbumShareButton), "SHARE", kRight, {-60, 120}, {480, 150}, colors::sites, 48);
    button(viewer, leaf(kAlbumDeleteButton), "DELETE", kRight, {-60, -120}, {480, 150}, palette::danger, 48);
    viewer.setActive(false);
    root.addComponent<divelog::AlbumScreen>();
}

// A dimmed screen with a dialog in the middle, its message above its buttons.
GameObject& dialog(GameObject& canvas, const char* panelPath, const char* dialogPath, const char* textPath) {
    GameObject& root = window(canvas, leaf(panelPath), {1100, 600}, leaf(dialogPath));
    root.setActive(true);
    GameObject& box = root.transform().find(leaf(dialogPath))->gameObject();
    label(box, leaf(textPath), "", kCenter, {0, 100}, {1000, 280}, 44);
    return box;
}

void dialogs(GameObject& canvas) {
    GameObject& confirm = dialog(canvas, kConfirmationPanel, kConfirmationDialog, kConfirmationText);
    button(confirm, leaf(kYesButton), "YES", kCenter, {-220, -180}, {360, 150}, palette::button, 48);
    button(confirm, leaf(kNoButton), "NO", kCenter, {220, -180}, {360, 150}, palette::panel, 48);
    GameObject& message = dialog(canvas, kMessagePanel, kMessageDialog, kMessageText);
    button(message, leaf(kOkButton), "OK", kCenter, {0, -180}, {360, 150}, palette::button, 48);
}

void loadingImage(GameObject& canvas) {
    GameObject& root = backdrop(canvas, kLoadingImage).gameObject();
    label(root, "Text", "Loading the dive...", kCenter, {0, 0}, {1200, 120}, 64).bold = true;
}

}  // namespace

GameObject& buildMenuCanvas(Scene& scene, const Content& content) {
    GameObject& canvas = scene.createObject(kCanvas);
    canvas.setLayer(5);
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    home(canvas, content);
    const std::map<std::string, TexturePtr>& pictures = itemPictures(scene, content);
    // Later panels draw over earlier ones: the items over their categories, the map over both.
    categoryPanel(canvas, content, pictures);
    itemPanel(canvas, content, pictures);
    mapPanel(canvas, content);
    logPanel(canvas);
    guidePanel(canvas, content);
    albumPanel(canvas);
    dialogs(canvas);
    loadingImage(canvas);
    return canvas;
}

}  // namespace content
