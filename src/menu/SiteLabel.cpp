#include "menu/SiteLabel.h"

#include <algorithm>

#include "flow/Saved.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Lookup.h"

namespace menu {

void SiteLabel::update() {
    if (siteNames.empty()) return;
    // A stored level past the last site replays the last one, as the dive does.
    const int level = std::clamp(saved::currentLevel.read(), 1, static_cast<int>(siteNames.size()));
    if (level == shown) return;
    shown = level;
    engine::ui::setText(&gameObject(), siteNames[static_cast<std::size_t>(level - 1)]);
}

}  // namespace menu
