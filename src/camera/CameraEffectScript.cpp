/*
 * Hides the rain at start, then asks Game a quarter of a second later whether to show it.
 */
#include "camera/CameraEffectScript.h"

#include "flow/Game.h"

void CameraEffectScript::start() {
    if (rainParticle) rainParticle->setActive(false);
    invoke(&CameraEffectScript::setEffects, 0.25f);
}

void CameraEffectScript::setEffects() {
    if (rainParticle) rainParticle->setActive(Game::ins && Game::ins->levelHasRain());
}
