/*
 * Fills the menu's dive list, the chosen dive's details and the personal bests. Opening takes
 * copies of the log and of the album's file names, and everything after works on those copies
 * until the next opening. The scroll offset and the chosen index are the shared state, and a
 * change to either ends in layoutRows, which refills the fixed rows from them. A press is sorted
 * by where it began: on the list it scrolls or, on lifting, chooses a dive; elsewhere it can only
 * open a picture.
 */
#include "divelog/DiveLogScreen.h"

#include <algorithm>
#include <cmath>

#include "content/ui/MenuCanvas.h"
#include "divelog/Album.h"
#include "divelog/AlbumScreen.h"
#include "divelog/DiveChart.h"
#include "flow/Saved.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace paths = content::menuPaths;

namespace divelog {
namespace {

constexpr Color kRow{0.04f, 0.16f, 0.27f, 0.92f}, kRowChosen{0.1f, 0.38f, 0.55f, 1.0f};
constexpr Color kBlackoutText{1.0f, 0.45f, 0.38f, 1.0f}, kFishText{0.55f, 0.9f, 0.35f, 1.0f};
constexpr Color kPlainText{0.7f, 0.8f, 0.88f, 1.0f};

// Weights are logged in grams: 1250 gives "1.25 kg".
std::string kilos(float grams) {
    return ui::format(grams / 1000.0f, "F2") + " kg";
}

// Keeps what stands before the first space, so "YYYY-MM-DD HH:MM" gives "YYYY-MM-DD"; a date
// without a space comes back whole.
std::string dayOf(const std::string& date) {
    return date.substr(0, date.find(' '));
}

std::string catchText(const Catch& c) {
    return c.species + " " + kilos(c.weight) + ", " + zoneName(c.zone) + (c.landed ? ", landed" : ", lost");
}

}  // namespace

DiveLogScreen* DiveLogScreen::ins = nullptr;

void DiveLogScreen::awake() {
    ins = this;
}

void DiveLogScreen::onDestroy() {
    // Another screen may have taken the pointer since this one woke, and destroying this one must
    // not clear it.
    if (ins == this) ins = nullptr;
}

const char* DiveLogScreen::closeButtonPath() const {
    return paths::kLogCloseButton;
}

void DiveLogScreen::open() {
    const DiveLog log = DiveLog::load();
    // The log holds its oldest dive first, so copying it backwards puts the newest at index 0.
    dives.assign(log.dives().rbegin(), log.dives().rend());
    kept.clear();
    const Album album = Album::load();
    for (const AlbumEntry& e : album.entries())
        kept.insert(e.file);
    bests = log.bests();
    scroll = 0.0f;
    // With an empty log nothing is selected below, so the index from an earlier opening has to be
    // cleared here.
    selected = -1;
    dragging = false;
    gameObject().setActive(true);
    GameObject* root = canvas();
    ui::setText(root, paths::kLogCoinsText, std::to_string(saved::coins.read()));
    ui::show(root, paths::kLogEmptyText, dives.empty());
    ui::show(root, paths::kLogList, !dives.empty());
    ui::show(root, paths::kLogDetail, !dives.empty());
    // select lays out the rows itself; the call after it matters for an empty log, where it hides
    // every row.
    if (!dives.empty()) select(0);
    layoutRows();
    showBests();
}

void DiveLogScreen::scrollTo(float offset) {
    // The furthest scroll is the height of the dives that do not fit: with eight rows, 20 dives
    // allow 12 row heights, while eight dives or fewer give zero and the list stays put.
    const float most =
        std::max(0.0f, (static_cast<float>(dives.size()) - static_cast<float>(paths::kLogRows)) *
                           paths::kLogRowHeight);
    scroll = std::clamp(offset, 0.0f, most);
    layoutRows();
}

void DiveLogScreen::layoutRows() {
    GameObject* root = canvas();
    const float height = paths::kLogRowHeight * static_cast<float>(paths::kLogRows);
    // The dive at or just above the list's upper edge; row k then shows dive first + k.
    const int first = static_cast<int>(std::floor(scroll / paths::kLogRowHeight));
    // One row more than fits is needed when the scroll stops just short of a whole row. At 0.3
    // units short, row 0 is hidden as almost wholly past the top, and the extra row, 0.3 over the
    // lower edge, is within the half unit of slack and fills the last place.
    for (int k = 0; k <= paths::kLogRows; ++k) {
        GameObject* row = ui::child(root, paths::logRowPath(k));
        const int i = first + k;
        // Distance from the list's upper edge down to the row, negative once it has passed that
        // edge. With rows 60 high and a scroll of 90, dive 1 is at -30 and hides, dive 2 is at 30
        // and shows.
        const float top = static_cast<float>(i) * paths::kLogRowHeight - scroll;
        // A row only part in view hides: there is nothing to clip it with.
        const bool shown =
            i < static_cast<int>(dives.size()) && top > -0.5f && top + paths::kLogRowHeight <= height + 0.5f;
        ui::show(row, shown);
        if (!shown) continue;
        // Up is positive for the anchored position, so the distance down is negated.
        if (auto* rt = ui::component<ui::RectTransform>(row)) rt->anchoredPosition = {0.0f, -top - 5.0f};
        if (auto* face = ui::component<ui::Image>(row)) face->color = i == selected ? kRowChosen : kRow;
        const DiveRecord& d = dives[static_cast<std::size_t>(i)];
        ui::setText(row, "DateText", d.date);
        ui::setText(row, "SiteText", d.site.empty() ? "Site " + std::to_string(d.level) : d.site);
        ui::setText(row, "DepthText", ui::format(d.maxDepth, "F1") + " m   " + clockText(d.diveTime));
        // A lost fish is still named, but in the plain colour; a blackout then replaces both text
        // and colour, even when a fish was struck.
        std::string result = d.fish ? d.fish->species + " " + kilos(d.fish->weight) : "No fish";
        Color color = d.fish && d.fish->landed ? kFishText : kPlainText;
        if (d.result == Result::Blackout) {
            result = "BLACKOUT";
            color = kBlackoutText;
        }
        ui::setText(row, "ResultText", result);
        if (auto* t = ui::component<ui::Text>(row, "ResultText")) t->color = color;
    }
}

void DiveLogScreen::select(int index) {
    // An index outside the list leaves the earlier choice and its details as they were.
    if (index < 0 || index >= static_cast<int>(dives.size())) return;
    // Set before showPhotos and layoutRows run, because both read the choice from this field.
    selected = index;
    const DiveRecord& d = dives[static_cast<std::size_t>(index)];
    GameObject* root = canvas();
    ui::setText(root, paths::kLogDetailTitle,
                (d.site.empty() ? "Site " + std::to_string(d.level) : d.site) + "   " + d.date);
    if (auto* chart = ui::component<DiveChart>(root, paths::kLogChart)) chart->show(d);
    ui::setText(root, paths::kLogFiguresText, figuresLine(d));

    // Three lines: the gear, the shot and the fish, what the dive paid or how it ended.
    std::string gear;
    for (const std::string& g : d.gear)
        gear += (gear.empty() ? "" : ", ") + g;
    std::string line = "Gear: " + (gear.empty() ? std::string("none recorded") : gear) + "\n";
    if (d.shot)
        line += "Shot at " + clockText(d.shot->time) +
                (d.shot->distance ? " from " + ui::format(*d.shot->distance, "F1") + " m" : std::string());
    else
        line += "No shot";
    // The fish shares the shot's line, so the text has three lines with or without one.
    if (d.fish) line += "   " + catchText(*d.fish);
    line += "\n";
    // The recorder stores XP for a blackout as well, but coins and XP are shown for a completed
    // dive only.
    if (d.result == Result::Blackout)
        line += "BLACKOUT" + (d.blackoutTime ? " at " + clockText(*d.blackoutTime) : std::string());
    else
        line += "+" + ui::format(d.coins, "N0") + " coins   +" + ui::format(d.xp, "F2") + " XP";
    ui::setText(root, paths::kLogDetailText, line);
    showPhotos(d);
    layoutRows();
}

// Keeps the order in which the pictures were taken. Position k in the result is slot k on screen,
// and both showPhotos and the tap test in onPointerUp rely on that.
std::vector<std::string> DiveLogScreen::photosShown() const {
    std::vector<std::string> files;
    if (selected < 0 || selected >= static_cast<int>(dives.size())) return files;
    for (const Photo& p : dives[static_cast<std::size_t>(selected)].photos)
        if (kept.count(p.file) && files.size() < static_cast<std::size_t>(paths::kLogPhotoSlots))
            files.push_back(p.file);
    return files;
}

void DiveLogScreen::showPhotos(const DiveRecord&) {
    // The dive's pictures still in the album, the first four, over the bests (which come back with a dive
    // without any); one that cannot be shown keeps its place, dark.
    GameObject* root = canvas();
    const std::vector<std::string> files = photosShown();
    // Pictures and bests share one place, so exactly one of the two is shown.
    ui::show(root, paths::kLogPhotos, !files.empty());
    ui::show(root, paths::kLogBestsText, files.empty());
    ui::setText(root, paths::kLogBestsTitle, files.empty() ? "PERSONAL BESTS" : "PICTURES OF THIS DIVE");
    for (int k = 0; k < paths::kLogPhotoSlots; ++k) {
        GameObject* slot = ui::child(root, paths::logPhotoPath(k));
        const bool shown = k < static_cast<int>(files.size());
        ui::show(slot, shown);
        if (!shown) continue;
        const TexturePtr thumb = AlbumScreen::thumbnail(files[static_cast<std::size_t>(k)], 192, 108);
        if (auto* picture = ui::component<ui::Image>(slot)) {
            // The sprite carries only the texture's name and size, so the texture goes into the
            // library under that name first.
            if (thumb) engine::textures().add(thumb);
            picture->sprite = thumb ? ui::Sprite{thumb->name, Vec2(static_cast<float>(thumb->width),
                                                                   static_cast<float>(thumb->height))}
                                    : ui::Sprite{};
            picture->color = thumb ? Color::white() : Color{0.0f, 0.05f, 0.1f, 0.55f};
        }
    }
}

void DiveLogScreen::showBests() {
    std::string text;
    auto where = [](const Best& b) { return "   " + dayOf(b.date) + (b.site.empty() ? "" : ", " + b.site); };
    if (bests.deepest)
        text += "Deepest: " + ui::format(bests.deepest->value, "F1") + " m" + where(*bests.deepest) + "\n";
    if (bests.longestBottom)
        text +=
            "Longest bottom: " + clockText(bests.longestBottom->value) + where(*bests.longestBottom) + "\n";
    std::string heaviest;
    // The map is sorted by key, so the species appear in name order, whatever order they were
    // caught in.
    for (const auto& [species, b] : bests.heaviest)
        heaviest += (heaviest.empty() ? "" : "   ") + species + " " + kilos(b.value);
    if (!heaviest.empty()) text += "Heaviest: " + heaviest;
    if (text.empty()) text = "None yet: a completed dive sets the first.";
    ui::setText(canvas(), paths::kLogBestsText, text);
}

// Screen pixels per reference unit. A missing transform or a scale of zero or less gives 1, so
// callers can divide by the result.
float DiveLogScreen::pixelsPerUnit() const {
    const auto* rt = gameObject().getComponent<ui::RectTransform>();
    const float k = rt ? rt->canvasScale() : 1.0f;
    return k > 0.0f ? k : 1.0f;
}

bool DiveLogScreen::inList(Vec2 screenPoint) const {
    const auto* list = ui::component<ui::RectTransform>(canvas(), paths::kLogList);
    // A hidden list, as with an empty log, takes no press.
    return list && list->gameObject().activeInHierarchy() && list->screenRect().contains(screenPoint);
}

void DiveLogScreen::onPointerDown(const ui::PointerEvent& e) {
    // Decided once, at the press: a finger that later slides onto or off the list does not change
    // what the gesture does.
    dragging = inList(e.position);
    scrollAtPress = scroll;
}

// Works from the whole movement since the press, not the step since the last event. With a canvas
// scale of 2, a press at scroll 30 moved 120 pixels up asks for 90.
void DiveLogScreen::onPointerDrag(const ui::PointerEvent& e) {
    if (!dragging) return;
    // Pushing the list up brings older dives up from below.
    scrollTo(scrollAtPress + (e.position.y - e.pressPosition.y) / pixelsPerUnit());
}

void DiveLogScreen::onPointerUp(const ui::PointerEvent& e) {
    if (!dragging) {
        // A tap on one of the dive's pictures shows it in the album.
        const std::vector<std::string> files = photosShown();
        for (int k = 0; k < static_cast<int>(files.size()); ++k) {
            GameObject* slot = ui::child(canvas(), paths::logPhotoPath(k));
            auto* rt = ui::component<ui::RectTransform>(slot);
            // Press and release must both fall in the same slot, so a finger that slides off a
            // picture opens nothing.
            if (slot && slot->activeInHierarchy() && rt && rt->screenRect().contains(e.pressPosition) &&
                rt->screenRect().contains(e.position) && AlbumScreen::ins) {
                AlbumScreen::ins->openPicture(files[static_cast<std::size_t>(k)]);
                return;
            }
        }
        return;
    }
    dragging = false;
    // Measured in reference units so that the tap limit feels the same at any resolution: at a
    // scale of 2, 20 pixels are 10 units and a tap under the default limit of 14, while 40 pixels
    // are 20 and a scroll.
    const Vec2 moved = (e.position - e.pressPosition) / pixelsPerUnit();
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > tapSlop) return;
    GameObject* root = canvas();
    // Must match the first row computed in layoutRows, or a tap would choose a different dive from
    // the one drawn there.
    const int first = static_cast<int>(std::floor(scroll / paths::kLogRowHeight));
    for (int k = 0; k <= paths::kLogRows; ++k) {
        GameObject* row = ui::child(root, paths::logRowPath(k));
        auto* rt = ui::component<ui::RectTransform>(row);
        // layoutRows leaves a hidden row at its old position, so inactive rows are passed over.
        if (row && row->activeInHierarchy() && rt && rt->screenRect().contains(e.pressPosition)) {
            select(first + k);
            return;
        }
    }
}

}  // namespace divelog
