/*
 * Turns the current game state and the diver's depth and oxygen into plain text lines. Each call
 * reads both singletons afresh and leaves out the part whose object is absent, so the result holds
 * zero to three lines.
 */
#include "content/DebugInfo.h"

#include <cstdio>

#include "diver/PlayerController.h"
#include "flow/GameManager.h"

namespace content {
namespace {

const char* stateName(GameManager::GameState s) {
    using S = GameManager::GameState;
    switch (s) {
        case S::Paused:
            return "Paused";
        case S::Loading:
            return "Loading";
        case S::Startup:
            return "Startup";
        case S::StartRunning:
            return "StartRunning";
        case S::Running:
            return "Running";
        case S::LevelCompletedAnimation:
            return "LevelCompletedAnimation";
        case S::LevelCompleted:
            return "LevelCompleted";
        case S::LevelFailedAnimation:
            return "LevelFailedAnimation";
        case S::LevelFailed:
            return "LevelFailed";
        case S::QuitGameWindow:
            return "QuitGameWindow";
        case S::LoadingLevel:
            return "LoadingLevel";
        case S::MessageDialog:
            return "MessageDialog";
        case S::ConfirmationDialog:
            return "ConfirmationDialog";
        case S::AllLevelsCompleted:
            return "AllLevelsCompleted";
    }
    // Reached only when the value matches no case above. Returning text instead of null matters
    // because debugLines builds a std::string from the result.
    return "?";
}

}  // namespace

std::vector<std::string> debugLines() {
    std::vector<std::string> lines;
    if (GameManager::ins) lines.push_back(std::string("state ") + stateName(GameManager::ins->gameState));
    if (PlayerController::ins) {
        const PlayerController& diver = *PlayerController::ins;
        // Both texts share this buffer: push_back copies the first into a std::string before the
        // second overwrites it, and snprintf cuts anything past 63 characters.
        char line[64];
        std::snprintf(line, sizeof line, "depth %.2f m%s", diver.getPlayerDepth(),
                      diver.isUnderWater() ? " (under water)" : "");
        lines.push_back(line);
        std::snprintf(line, sizeof line, "oxygen %.0f %%", diver.getOxygenLevel() * 100.0f);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace content
