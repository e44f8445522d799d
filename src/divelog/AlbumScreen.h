#pragma once
// The menu's album: the player's pictures in a grid, newest first, that the finger scrolls; a tap shows
// one full size with its caption (site, date, depth, the species in frame), and from there the player
// deletes it (after a question) or shares it. The grid is a fixed set of cells filled with whichever
// pictures have scrolled into them; a picture's thumbnail is made once, when it first comes into view.

#include <map>
#include <string>
#include <vector>

#include "divelog/Album.h"
#include "divelog/MenuPanel.h"
#include "platform/core/Math.h"

namespace divelog {

class AlbumScreen : public MenuPanel {
public:
    static AlbumScreen* ins;
    // A press that moves less than this (reference units) before it lifts is a tap, not a scroll.
    float tapSlop = 14.0f;
    // The thumbnails' size in pixels.
    int thumbnailWidth = 192;
    int thumbnailHeight = 108;

    void open();
    // Opens the album with one picture full size (the dive log's pictures lead here).
    void openPicture(const std::string& file);

    // Newest first, as shown.
    const std::vector<AlbumEntry>& shown() const { return pictures; }
    int viewedIndex() const { return viewed; }
    bool isViewing() const { return viewed >= 0; }
    void view(int index);
    void closeViewer();
    float scrollOffset() const { return scroll; }
    void scrollTo(float offset);
    // The problem line of the picture on view, empty when it shows.
    const std::string& viewedProblem() const { return problem; }

    // The back key: the picture on view goes first, then the album.
    bool OnBackKey();

    void onPointerDown(const engine::ui::PointerEvent& e) override;
    void onPointerDrag(const engine::ui::PointerEvent& e) override;
    void onPointerUp(const engine::ui::PointerEvent& e) override;

    // A picture's thumbnail texture, made from its file; null when it cannot be shown.
    static engine::TexturePtr thumbnail(const std::string& file, int width, int height);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
    const char* closeButtonPath() const override;
    void onClosed() override;

private:
    void layoutCells();
    void askToDelete();
    void share();
    float pixelsPerUnit() const;
    bool inGrid(engine::Vec2 screenPoint) const;

    std::vector<AlbumEntry> pictures;
    int viewed = -1;
    std::string problem;
    float scroll = 0.0f;
    float scrollAtPress = 0.0f;
    bool dragging = false;
};

}  // namespace divelog
