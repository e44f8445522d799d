#pragma once
// The dive computer: from the press of the dive button to the end of the dive it samples the diver's
// depth and breath five times a second (while the dive is not paused), notes the shot, the strike, a
// blackout and the species that came near, and when the level-end window opens it logs the dive, saves
// the log and shows the dive's chart and any personal best on the window.

#include <set>
#include <string>
#include <vector>

#include "divelog/DiveLog.h"
#include "divelog/DiveRecord.h"
#include "platform/core/Component.h"

class FishAI;
class PlayerController;

class DiveRecorder : public engine::Behaviour {
public:
    static constexpr int kStepsPerSample = 10;        // physics steps of 0.02 s: five samples a second
    static constexpr std::size_t kMaxSamples = 4096;  // past that the profile is thinned to half
    float seenDistance = 15.0f;  // metres: a fish this near is met, and the guide marks its species seen
    std::vector<std::string> siteNames;  // level 1 first

    static DiveRecorder* ins;

    bool isRecording() const { return recording; }
    bool isLogged() const { return logged; }
    const divelog::DiveRecord& record() const { return dive; }
    const divelog::NewBests& newBests() const { return beaten; }
    // Notes a picture taken on this dive, stamped with the dive's clock; nothing once the dive is logged,
    // and past the most a dive keeps.
    void notePhoto(divelog::Photo photo);

protected:
    void awake() override { ins = this; }
    void onDestroy() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    void begin();
    void sample();
    void finish();
    void showOnLevelEnd();
    void noteStrike(const PlayerController& diver, const FishAI& fish);

    bool recording = false;
    bool ended = false;
    bool logged = false;
    int steps = 0;
    float elapsed = 0.0f;
    bool wasFired = false;
    bool wasBlackout = false;
    bool hadFish = false;
    divelog::HitZone zone = divelog::HitZone::Body;
    std::set<std::string> seen;
    divelog::DiveRecord dive;
    divelog::NewBests beaten;
};
