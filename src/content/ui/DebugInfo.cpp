/*
 * Turns the current game state and the diver's readings into short text lines. Each source is read
 * through its global instance and skipped when there is none, so the list can be empty or hold
 * either part alone.
 */
#include "content/ui/DebugInfo.h"

#include <cstdio>

#include "diver/PlayerController.h"
#include "flow/DiveState.h"

namespace content {
std::vector<std::string> debugLines() {
    std::vector<std::string> lines;
    if (GameManager::ins)
        lines.push_back(std::string("state ") + dive::stateName(GameManager::ins->gameState));
    if (PlayerController::ins) {
        const PlayerController& diver = *PlayerController::ins;
        char line[64];
        std::snprintf(line, sizeof line, "depth %.2f m%s", diver.getPlayerDepth(),
                      diver.isUnderWater() ? " (under water)" : "");
        // The string made here copies the buffer, which the next reading then overwrites.
        lines.push_back(line);
        // The level is a fraction: 0.5 prints as "oxygen 50 %".
        std::snprintf(line, sizeof line, "oxygen %.0f %%", diver.getOxygenLevel() * 100.0f);
        lines.push_back(line);
        std::snprintf(line, sizeof line, "bottom time %.2f s", diver.getBottomTime());
        lines.push_back(line);
        // Where the diver is and looks, finely enough that a replay drifting by a touch shows it.
        const engine::Vec3 at = diver.getPosition();
        const engine::Vec3 view = diver.transform().eulerAngles();
        std::snprintf(line, sizeof line, "at %.3f %.3f %.3f view %.2f %.2f", at.x, at.y, at.z, view.x,
                      view.y);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace content
