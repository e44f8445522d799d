#pragma once
// The browser build's side of its page: links open through the browser, the page's back gesture comes in
// as the back key, and the loop runs one frame per animation frame. Only the browser build has these.

#include <functional>

namespace engine::app {

// Opens accepted links in a new browser tab, cut off from the game's page.
void installBrowserURLOpener();
// The phone's vibration through the page's Vibration API, and the page's service worker as the updater
// of a new build (the page says when one is ready).
void installBrowserServices();

// Calls `frame` once per animation frame until it returns false; then `finish` and the program exits
// with the code it returns. Returns to the page at once: nothing on the caller's stack lives on.
[[noreturn]] void runInBrowser(std::function<bool()> frame, std::function<int()> finish);

// What the page has said about the screen (web/page.html tells it as it happens): whether its "turn your
// phone" cover is up, whether the browser has taken the graphics context, and how often a lost context
// came back (each return means every texture, buffer and program must be made again).
struct PageScreen {
    bool covered = false;
    bool graphicsLost = false;
    unsigned restores = 0;
};
PageScreen pageScreen();

}  // namespace engine::app
