// The diver's breath: the consumption rate, oxygen burnt under water and on the bar, the bottom time,
// gulping for air when it runs low, and the blackout that closes the view when it runs out.
#include <algorithm>
#include <cmath>

#include "camera/CameraShake.h"
#include "diver/PlayerController.h"
#include "flow/DiveState.h"
#include "flow/GameManager.h"
#include "flow/Haptics.h"
#include "flow/Saved.h"
#include "flow/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

using namespace engine;

void PlayerController::calculateOxygenConsumptionSpeed() {
    // Experience lowers the rate: 0 xp gives 0.7, 50 xp gives 0.4, and from about 58 xp the floor
    // of 0.35 holds.
    oxygenConsumptionSpeed = clamp(0.7f - 0.006f * xp, 0.35f, 0.75f);
}

void PlayerController::burnOxygen() {
    const auto t = static_cast<float>(time());
    const float dt = deltaTime();
    // While the follow camera shows a shot the clock runs at 15 %.
    bottomTime += followCameraTime < t ? dt : 0.15f * dt;

    // The gear's rates join the diver's own before the depth factor, so depth scales them too.
    float r = oxygenConsumptionSpeed + wetsuitOxygenConsumptionSpeed + finsOxygenConsumptionSpeed +
              maskOxygenConsumptionSpeed;
    const float y = getPlayerDepth();
    // Tested from the deepest band up, since a diver at -45 would also pass the shallower tests.
    // Exactly -10 still burns at the plain rate.
    if (y < -40.0f)
        r *= 1.4f;
    else if (y < -30.0f)
        r *= 1.3f;
    else if (y < -20.0f)
        r *= 1.2f;
    else if (y < -10.0f)
        r *= 1.1f;
    // A total rate of 0.7 at 25 m burns 0.7 * 1.2 * 0.02 = 0.0168 a second, so a full breath lasts
    // about a minute.
    oxygenLevel = std::max(0.0f, oxygenLevel - r * dt * 0.02f);
    updateOxygenBar();

    if (oxygenLevel < 0.01f) {
        if (followCameraTime < t) {
            // The deadline is set again every step; the first one is the warning the hand feels.
            if (blackoutTime == 0.0f) haptics::buzz(haptics::kBlackoutWarning);
            // OnBlackout() darkens the view for as long as this time has not passed. Moving it
            // ahead each step keeps the darkening going while the breath is out.
            blackoutTime = t + 10.0f;
        }
    } else {
        // Zero stops the darkening and also arms the warning buzz for the next time the breath
        // runs out.
        blackoutTime = 0.0f;
    }
    if (oxygenLevel < 0.2f) {
        gulpForAir();
        return;
    }
    // The return above limits this advice to levels from 0.2 up to 0.3. It stops once the count
    // reaches 2, and the count is stored at each showing.
    if (oxygenLevel < 0.3f && !bSwimUp && swimUpMessage <= 1 && nextFeedbackTime < t) {
        if (GameManager::ins)
            GameManager::ins->showFeedbackMessage(
                "You need to swim to the surface before your oxygen level gets critical.", 10.0f, true);
        swimUpMessage += 1;
        saved::swimUpMessage.store(swimUpMessage);
        nextFeedbackTime = t + 1000.0f;
    }
}

void PlayerController::burnOxygenOnMove() {
    // Uses the diver's own rate without gear or depth, but at five times burnOxygen()'s factor.
    // The bar is not redrawn here; it catches up at the next updateOxygenBar().
    oxygenLevel = std::max(0.0f, oxygenLevel - oxygenConsumptionSpeed * deltaTime() * 0.1f);
}

void PlayerController::updateOxygenBar() {
    hud.setOxygen(oxygenLevel);
    hud.setBottomTime(bottomTime);
}

void PlayerController::gulpForAir() {
    if (!dive::isRunning() || blackout || gulpTime > static_cast<float>(time())) return;
    // Only a roll of 496 or more goes on, so gulps come at irregular moments; the time set at the
    // end keeps them at least a second apart.
    if (Random::range(0, 500) < 496) return;
    if (SoundManager::ins)
        SoundManager::ins->playSound(SoundManager::ins->gulpSound, 1.0f, Random::range(0.7f, 1.3f));
    if (camera)
        if (auto* shake = camera->getComponent<CameraShake>()) shake->shakeCamera(0.5f, 1.0f);
    gulpTime = static_cast<float>(time()) + 1.0f;
}

void PlayerController::OnBlackout() {
    // A blackoutTime of 0, as burnOxygen() leaves it while there is breath, always lies in the
    // past and ends the call here.
    if (!dive::isRunning() || blackoutTime < static_cast<float>(time())) return;
    const float dt = deltaTime();
    hideSpeargun();
    if (!mpp) return;
    mpp->vignette = true;
    mpp->vignetteSoftness = 1.0f;
    const float darken = 0.99f - 0.05f * dt;
    Color& c = mpp->vignetteColor;
    c = {c.r * darken, c.g * darken, c.b * darken, c.a * darken};
    // Called every frame, this adds 0.03 a second: from zero the diver blacks out at 0.48 after 16
    // s, and the level fails at 0.6 after 20 s.
    mpp->vignetteAmount += 0.03f * dt;
    if (mpp->vignetteAmount < 0.0f) {
        mpp->vignetteAmount = 0.0f;
        return;
    }
    if (mpp->vignetteAmount >= 0.6f) {
        mpp->vignetteAmount = std::min(mpp->vignetteAmount, 0.6f);
        GameManager::ins->OnLevelFailedAnimation();
        return;
    }
    // The flag lets this run once per blackout, so the sound is not restarted each frame; the
    // ascent is stopped along with it.
    if (mpp->vignetteAmount >= 0.48f && !blackout) {
        hud.showUpButton(false);
        if (SoundManager::ins) SoundManager::ins->playSound(SoundManager::ins->blackoutSound, 1.0f);
        bSwimUp = false;
        blackout = true;
        grounded = false;
    }
}

Routine PlayerController::FillOxygenBarRoutine(float targetLevel, float speed) {
    // Moves only the picture of the bar; oxygenLevel and the bar's colour stay as they are.
    return DiverHud::fillBar(hud.oxygenFill(), targetLevel, speed);
}

Routine PlayerController::removeBlackoutRoutine() {
    co_await waitSeconds(1.0f);
    if (!mpp) co_return;
    if (mpp->vignetteAmount > 0.3f) co_await nextFrame();
    while (mpp && mpp->vignetteAmount > 0.0f) {
        mpp->vignetteAmount -= 0.05f * deltaTime();
        co_await waitSeconds(0.01f);
    }
    // The last step can overshoot: 0.0005 less 0.05 * 0.02 leaves -0.0005, which this brings back
    // to zero.
    if (mpp) mpp->vignetteAmount = 0.0f;
    co_await nextFrame();
}
