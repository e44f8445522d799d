/*
 * Shows the saved pictures as a scrolling grid of thumbnails, newest first, with a viewer for a
 * single picture. Opening the screen copies the album in reverse into `pictures`, and the viewed
 * index and the grid's cells both refer to that copy, so a deletion changes the stored album and
 * then opens the screen again. The grid reuses a fixed set of cells: the layout derives from the
 * scroll offset which picture each one stands for, and a tap repeats that sum to find the picture
 * under it. Thumbnails are kept by file name between layouts.
 */
#include "divelog/AlbumScreen.h"

#include <algorithm>
#include <cmath>

#include "content/ui/MenuCanvas.h"
#include "flow/Saved.h"
#include "menu/ItemManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace paths = content::menuPaths;

namespace divelog {
namespace {

// The thumbnails made so far, by file: a picture is decoded for its thumbnail once a visit to the menu.
std::map<std::string, TexturePtr, std::less<>>& thumbnails() {
    static std::map<std::string, TexturePtr, std::less<>> made;
    return made;
}

// A sprite refers to its texture by name, so the texture has to be in the library under that name.
// No texture gives an empty sprite.
ui::Sprite spriteOf(const TexturePtr& texture) {
    if (!texture) return {};
    engine::textures().add(texture);
    return {texture->name, Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height))};
}

}  // namespace

AlbumScreen* AlbumScreen::ins = nullptr;

void AlbumScreen::awake() {
    ins = this;
    // A visit to the menu makes its thumbnails afresh: pictures are taken between visits, and an album
    // started anew reuses its files' names.
    thumbnails().clear();
}

void AlbumScreen::onDestroy() {
    // Another screen may already have taken over `ins`, and its pointer must not be cleared.
    if (ins == this) ins = nullptr;
    thumbnails().clear();
}

const char* AlbumScreen::closeButtonPath() const {
    return paths::kAlbumCloseButton;
}

void AlbumScreen::start() {
    MenuPanel::start();
    GameObject* root = canvas();
    if (auto* back = ui::component<ui::Button>(root, paths::kAlbumViewerCloseButton))
        back->onClick.addListener(*this, [this] { closeViewer(); });
    if (auto* erase = ui::component<ui::Button>(root, paths::kAlbumDeleteButton))
        erase->onClick.addListener(*this, [this] { askToDelete(); });
    if (auto* offer = ui::component<ui::Button>(root, paths::kAlbumShareButton))
        offer->onClick.addListener(*this, [this] { share(); });
}

TexturePtr AlbumScreen::thumbnail(const std::string& file, int width, int height) {
    auto& made = thumbnails();
    if (auto it = made.find(file); it != made.end()) return it->second;
    Album::Loaded loaded = Album::readPicture(file);
    TexturePtr texture;
    if (loaded.picture) {
        Picture small = fitPicture(loaded.picture->rgba.data(), loaded.picture->width, loaded.picture->height,
                                   false, width, height);
        texture = pictureTexture(std::move(small), "album/" + file + "/thumbnail");
    }
    // A failed picture is stored as null, so a damaged file is read and logged once and not at
    // every layout. The size is not part of the key: the first size asked for is the one kept.
    made.emplace(file, texture);
    return texture;
}

void AlbumScreen::open() {
    const Album album = Album::load();
    // The album is oldest first and the grid newest first, hence the reversed copy. Index 0 is the
    // latest picture.
    pictures.assign(album.entries().rbegin(), album.entries().rend());
    // Thumbnails of pictures no longer in the album are let go.
    for (auto it = thumbnails().begin(); it != thumbnails().end();)
        it = album.find(it->first) ? std::next(it) : thumbnails().erase(it);
    scroll = 0.0f;
    dragging = false;
    gameObject().setActive(true);
    GameObject* root = canvas();
    ui::setText(root, paths::kAlbumCoinsText, std::to_string(saved::coins.read()));
    ui::show(root, paths::kAlbumEmptyText, pictures.empty());
    ui::show(root, paths::kAlbumGrid, !pictures.empty());
    // Forgets the viewed index, which may not fit the list just loaded.
    closeViewer();
    layoutCells();
    log::info("album: " + std::to_string(pictures.size()) +
              (pictures.size() == 1 ? " picture" : " pictures") +
              (pictures.empty() ? std::string() : ", the newest " + pictures.front().file));
}

// A file that is not in the album leaves the plain grid open.
void AlbumScreen::openPicture(const std::string& file) {
    open();
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].file == file) view(static_cast<int>(i));
}

void AlbumScreen::onClosed() {
    dragging = false;
    viewed = -1;
}

// Back leaves one layer at a time: the viewer first, and the panel's own handling only when no
// picture is on view.
bool AlbumScreen::OnBackKey() {
    if (isOpen() && isViewing()) {
        closeViewer();
        return true;
    }
    return MenuPanel::OnBackKey();
}

void AlbumScreen::scrollTo(float offset) {
    // Rounds up to whole rows: with 4 columns, 9 pictures give (9 + 3) / 4 = 3. Too few rows to
    // scroll would make the limit below negative, and std::clamp needs its upper bound no lower
    // than its lower one.
    const int rows = (static_cast<int>(pictures.size()) + paths::kAlbumColumns - 1) / paths::kAlbumColumns;
    const float most = std::max(0.0f, static_cast<float>(rows - paths::kAlbumRows) * paths::kAlbumCellHeight);
    scroll = std::clamp(offset, 0.0f, most);
    layoutCells();
}

void AlbumScreen::layoutCells() {
    GameObject* root = canvas();
    const float height = paths::kAlbumCellHeight * static_cast<float>(paths::kAlbumRows);
    const int firstRow = static_cast<int>(std::floor(scroll / paths::kAlbumCellHeight));
    // Walks one row more than fits. When rounding leaves the scroll a hair short of a row
    // boundary, firstRow is the row that has just left at the top, and the extra row is the last
    // one inside.
    for (int r = 0; r <= paths::kAlbumRows; ++r)
        for (int c = 0; c < paths::kAlbumColumns; ++c) {
            const int slot = r * paths::kAlbumColumns + c;
            GameObject* cell = ui::child(root, paths::albumCellPath(slot));
            const int row = firstRow + r;
            const int i = row * paths::kAlbumColumns + c;
            const float top = static_cast<float>(row) * paths::kAlbumCellHeight - scroll;
            // Only cells wholly inside the grid show, with half a unit of slack for rounding. With
            // cells 200 high and a scroll of 100, row 0 has its top at -100 and is hidden, while
            // row 1 starts at 100.
            const bool shown = i < static_cast<int>(pictures.size()) && top > -0.5f &&
                               top + paths::kAlbumCellHeight <= height + 0.5f;
            ui::show(cell, shown);
            if (!shown) continue;
            // Columns are centred on the grid: with 4 of them, c runs from -1.5 to 1.5 cell
            // widths. y points up, so lower rows get more negative positions.
            if (auto* rt = ui::component<ui::RectTransform>(cell))
                rt->anchoredPosition = {
                    (static_cast<float>(c) - 0.5f * (paths::kAlbumColumns - 1)) * paths::kAlbumCellWidth,
                    -top - 5.0f};
            // Reached only for cells that show, so a picture is not decoded before it first
            // scrolls into view.
            const TexturePtr thumb =
                thumbnail(pictures[static_cast<std::size_t>(i)].file, thumbnailWidth, thumbnailHeight);
            if (auto* picture = ui::component<ui::Image>(cell, "Picture")) {
                picture->sprite = spriteOf(thumb);
                picture->color = thumb ? Color::white() : Color::clear();
            }
            // Cells are reused, so the text is also set when empty, to wipe a message left by
            // another picture.
            ui::setText(cell, "Text", thumb ? std::string() : "Cannot be shown");
        }
}

void AlbumScreen::view(int index) {
    // The tap handler and openPicture() pass their index straight in, so the range is checked
    // here.
    if (index < 0 || index >= static_cast<int>(pictures.size())) return;
    viewed = index;
    const AlbumEntry& entry = pictures[static_cast<std::size_t>(index)];
    GameObject* root = canvas();
    ui::show(root, paths::kAlbumViewer, true);
    Album::Loaded loaded = Album::readPicture(entry.file);
    problem = loaded.problem;
    if (auto* picture = ui::component<ui::Image>(root, paths::kAlbumPicture)) {
        // The picture on view replaces the last one under the same name.
        picture->sprite = loaded.picture
                              ? spriteOf(pictureTexture(std::move(*loaded.picture), "album/viewed"))
                              : ui::Sprite{};
        // Moving the picture out above leaves the optional engaged, so this test still tells
        // whether the file could be read.
        picture->color = loaded.picture ? Color::white() : Color{0.0f, 0.05f, 0.1f, 0.55f};
    }
    ui::setText(root, paths::kAlbumProblemText, problem);
    ui::setText(root, paths::kAlbumViewerCoinsText, std::to_string(saved::coins.read()));
    ui::setText(root, paths::kAlbumCaptionText, captionOf(entry));
    log::info("album: showing " + entry.file + (problem.empty() ? "" : " (" + problem + ")") + ": " +
              speciesLine(entry));
}

void AlbumScreen::closeViewer() {
    viewed = -1;
    problem.clear();
    ui::show(canvas(), paths::kAlbumViewer, false);
}

void AlbumScreen::askToDelete() {
    if (!isViewing() || !ItemManager::ins) return;
    // Copied, since the answer comes later, when `viewed` may have changed or the list been
    // replaced.
    const std::string file = pictures[static_cast<std::size_t>(viewed)].file;
    ItemManager::ins->showConfirmationDialog(
        "Delete this picture? It cannot be brought back.",
        [this, file] {
            // Loads the stored album afresh, because `pictures` is only this screen's copy. open()
            // at the end then rebuilds the grid and closes the viewer on the deleted picture.
            Album album = Album::load();
            album.remove(file);
            thumbnails().erase(file);
            if (ItemManager::ins) ItemManager::ins->closeConfirmationDialog();
            open();
        },
        [] {
            if (ItemManager::ins) ItemManager::ins->closeConfirmationDialog();
        });
}

void AlbumScreen::share() {
    if (!isViewing()) return;
    const std::string& file = pictures[static_cast<std::size_t>(viewed)].file;
    // Shares the stored PNG bytes as they are, without decoding them.
    const std::optional<std::string> png = prefs().readSideFile(file, Album::kMaxPictureBytes);
    if (!png) {
        if (ItemManager::ins)
            ItemManager::ins->showMessageDialog("The picture's file " + file + " is missing.", [] {
                if (ItemManager::ins) ItemManager::ins->closeMessageDialog();
            });
        return;
    }
    const std::string said = application::sharePicture(file, *png, prefs().sideFileLocation(file));
    // An empty answer means there is nothing to tell the player, and no dialog opens.
    if (!said.empty() && ItemManager::ins)
        ItemManager::ins->showMessageDialog(said, [] {
            if (ItemManager::ins) ItemManager::ins->closeMessageDialog();
        });
}

// Turns screen pixels into canvas units. The fallback of 1 covers a missing transform and a scale
// of zero, by which the callers would otherwise divide.
float AlbumScreen::pixelsPerUnit() const {
    const auto* rt = gameObject().getComponent<ui::RectTransform>();
    const float k = rt ? rt->canvasScale() : 1.0f;
    return k > 0.0f ? k : 1.0f;
}

// False while a picture is on view, so a press there starts neither a drag nor a tap on the grid
// behind it.
bool AlbumScreen::inGrid(Vec2 screenPoint) const {
    const auto* grid = ui::component<ui::RectTransform>(canvas(), paths::kAlbumGrid);
    return !isViewing() && grid && grid->gameObject().activeInHierarchy() &&
           grid->screenRect().contains(screenPoint);
}

void AlbumScreen::onPointerDown(const ui::PointerEvent& e) {
    dragging = inGrid(e.position);
    scrollAtPress = scroll;
}

// Measured from the scroll at the press, not from the last event, so the steps do not add up
// errors. At a scale of 2, moving up 100 pixels scrolls by 50 units.
void AlbumScreen::onPointerDrag(const ui::PointerEvent& e) {
    if (!dragging) return;
    // Pushing the grid up brings older pictures up from below.
    scrollTo(scrollAtPress + (e.position.y - e.pressPosition.y) / pixelsPerUnit());
}

void AlbumScreen::onPointerUp(const ui::PointerEvent& e) {
    if (!dragging) return;
    dragging = false;
    const Vec2 moved = (e.position - e.pressPosition) / pixelsPerUnit();
    // A release further than tapSlop from the press was a scroll and opens nothing.
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > tapSlop) return;
    GameObject* root = canvas();
    // Has to match the sum in layoutCells(), or a tap would open a different picture from the one
    // shown.
    const int firstRow = static_cast<int>(std::floor(scroll / paths::kAlbumCellHeight));
    for (int slot = 0; slot < (paths::kAlbumRows + 1) * paths::kAlbumColumns; ++slot) {
        GameObject* cell = ui::child(root, paths::albumCellPath(slot));
        auto* rt = ui::component<ui::RectTransform>(cell);
        // Hidden cells keep the position of an earlier layout, so only active ones may be hit.
        if (cell && cell->activeInHierarchy() && rt && rt->screenRect().contains(e.pressPosition)) {
            // With 4 columns, firstRow 2 and slot 6 this gives (2 + 1) * 4 + 2 = 14, the index
            // layoutCells() used for that cell.
            view((firstRow + slot / paths::kAlbumColumns) * paths::kAlbumColumns +
                 slot % paths::kAlbumColumns);
            return;
        }
    }
}

}  // namespace divelog
