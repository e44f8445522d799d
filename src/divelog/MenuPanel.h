#pragma once
// A screen the menu's home screen opens over itself (the dive log, the fish guide): shown until its BACK
// button or the back key closes it. It takes the finger's presses that no button on it takes.

#include "platform/core/GameObject.h"
#include "platform/ui/Pointer.h"

namespace divelog {

class MenuPanel : public engine::ui::PointerTarget {
public:
    bool isOpen() const { return gameObject().activeSelf(); }
    void close();
    // The back key: closes the screen when it is open; false when there was nothing to close.
    bool OnBackKey();

protected:
    // Its BACK button, by path under the canvas.
    virtual const char* closeButtonPath() const = 0;
    virtual void onClosed() {}
    void start() override;
    // The canvas the panel lies on, whose paths name its parts.
    engine::GameObject* canvas() const;
};

}  // namespace divelog
