#pragma once
// The browser build's side of its page: links open through the browser, the page's back gesture comes in
// as the back key, and the loop runs one frame per animation frame. Only the browser build has these.

#include <functional>

namespace engine::app {

// Opens accepted links in a new browser tab, cut off from the game's page.
void installBrowserURLOpener();

// Calls `frame` once per animation frame until it returns false; then `finish` and the program exits
// with the code it returns. Returns to the page at once: nothing on the caller's stack lives on.
[[noreturn]] void runInBrowser(std::function<bool()> frame, std::function<int()> finish);

}  // namespace engine::app
