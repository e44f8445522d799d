/*
 * Asks GameManager at each call, so a changed setting applies from the next buzz.
 */
#include "flow/Haptics.h"

#include "flow/GameManager.h"
#include "platform/core/Application.h"

namespace haptics {

void buzz(int milliseconds) {
    if (GameManager::ins && GameManager::ins->vibrationEnabled()) engine::application::vibrate(milliseconds);
}

}  // namespace haptics
