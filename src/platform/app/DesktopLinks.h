#pragma once

namespace engine::app {

// Opens accepted links with the desktop's own handler (xdg-open), started directly, never through a
// shell, so a link cannot become a command.
void installDesktopURLOpener();

}  // namespace engine::app
