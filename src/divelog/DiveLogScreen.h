#pragma once
// The menu's dive log: every logged dive, newest first, in a list the finger scrolls; a tap on a dive
// shows its chart and figures beside the list; the personal bests under them. The list shows a fixed set
// of rows, each filled with whichever dive has scrolled into it, so two hundred dives cost eight rows.

#include <set>
#include <string>
#include <vector>

#include "divelog/DiveLog.h"
#include "divelog/MenuPanel.h"
#include "platform/core/Math.h"

namespace divelog {

class DiveLogScreen : public MenuPanel {
public:
    static DiveLogScreen* ins;
    // A press that moves less than this (reference units) before it lifts is a tap, not a scroll.
    float tapSlop = 14.0f;

    void open();

    // Newest first, as listed.
    const std::vector<DiveRecord>& listed() const { return dives; }
    int selectedIndex() const { return selected; }
    float scrollOffset() const { return scroll; }
    void select(int index);
    void scrollTo(float offset);
    // The chosen dive's pictures shown beside its lines: those the album still keeps, at most four.
    std::vector<std::string> photosShown() const;

    void onPointerDown(const engine::ui::PointerEvent& e) override;
    void onPointerDrag(const engine::ui::PointerEvent& e) override;
    void onPointerUp(const engine::ui::PointerEvent& e) override;

protected:
    void awake() override;
    void onDestroy() override;
    const char* closeButtonPath() const override;
    void onClosed() override { dragging = false; }

private:
    void layoutRows();
    void showBests();
    void showPhotos(const DiveRecord& dive);
    bool inList(engine::Vec2 screenPoint) const;
    float pixelsPerUnit() const;

    std::vector<DiveRecord> dives;
    std::set<std::string> kept;  // the album's files
    Bests bests;
    int selected = -1;
    float scroll = 0.0f;
    float scrollAtPress = 0.0f;
    bool dragging = false;
};

}  // namespace divelog
