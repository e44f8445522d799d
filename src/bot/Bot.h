#pragma once
// A player that is a program: it plays dives through the touches a player makes (button taps and
// joystick drags fed to the input layer) and reads the game as a player does, from the screen: the
// heads-up display's bars and labels, which buttons show, the level-end window, the view, the gun it
// holds and its shaft, and the fish it can see. It never calls the game. It dives, lies still on the
// floor, turns the view until the gun's line leads a fish's head and fires, lets the follow camera work,
// and goes up while the oxygen bar still holds the way back up, as its last ascent showed it costs.
// Given its site's missions it plays the open ones it can, as a player who read the map's list: it hunts
// a wanted species first, holds its fire for a head shot, lies on the floor for a bottom time before it
// shoots, or leaves the floor early enough to surface with the breath a mission asks.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "missions/Mission.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class FishAI;

namespace bot {

// One dive as the level-end window and the heads-up display told it.
struct DiveReport {
    int site = 0;
    bool completed = false;
    float depth = 0.0f;       // the deepest the depth label showed, metres (positive)
    bool floor = false;       // it lay on the floor
    std::string bottomTime;   // the bottom-time label at the end
    float breathLeft = 0.0f;  // the oxygen bar on reaching the surface, 0 to 1
    bool fired = false;
    std::string fish;     // the level-end window's fish, empty for none
    float weight = 0.0f;  // kg
    int coins = 0;        // earned
    float xp = 0.0f;      // earned
    float xpTotal = 0.0f;
    double seconds = 0.0;  // game time from the DIVE tap to the level-end window
    int missions = 0;      // missions the window names as completed
    int photos = 0;        // taps on the camera
};

std::string describe(const DiveReport& report);

class Bot : public engine::System {
public:
    explicit Bot(std::uint32_t seed) : random_(seed) {}

    // It photographs a fish it turns to, once a dive, when the fish is this near (metres) and well in
    // the picture; 0 takes none.
    float photoDistance = 5.0f;

    // The dives it has finished, in order.
    const std::vector<DiveReport>& reports() const { return reports_; }
    // Stops at the level-end window of this many dives instead of starting the next.
    void stopAfter(int dives) { stopAfter_ = dives; }
    // Stops as well once the level-end windows have named this many missions done.
    void stopAfterMissions(int missions) { stopAfterMissions_ = missions; }
    bool done() const {
        return (stopAfter_ > 0 && static_cast<int>(reports_.size()) >= stopAfter_) ||
               (stopAfterMissions_ > 0 && missionsDone_ >= stopAfterMissions_);
    }
    // Sets the site a report names (the bot cannot read it from the dive).
    void setSite(int site) { site_ = site; }
    // The site's missions, whose open ones (as the preferences hold them when a dive starts) it plays.
    void setMissions(const missions::SiteMissions* site) { missions_ = site; }

    void frameStarting() override;
    void sceneStarting(engine::Scene&) override;

private:
    enum class Phase { WaitForDive, Descending, OnTheFloor, Surfacing, LevelEnd };

    // The screen as a player sees it: the dive canvas's parts, found once a scene.
    engine::GameObject* canvas();
    engine::GameObject* part(const char* path);
    engine::GameObject* control(const char* path);  // shown, else null
    std::string label(const char* path);
    float oxygenBar();
    float depthShown();  // metres, positive under water

    void tap(engine::Vec2 point, int finger = 1);
    void steer(engine::Vec2 stick);        // the joystick, each axis -1 to 1; zero lifts the finger
    void holdStill();                      // the stick centred, the finger kept on it
    const engine::Transform* shaftRoot();  // the held gun's shaft seat, as the diver sees the gun
    void onTheFloor(double now, float dt);
    void goUp(double now, float depth);
    float breathForTheWayUp(float depth, float burnPerSecond) const;
    float flightTime(float range) const;  // seconds from the tap on FIRE to the shaft at that range
    void watchShaft(double now);
    void readLevelEnd(double now);
    void chooseGoals();

    // What the open missions ask of the next dive.
    struct Goals {
        std::vector<std::string> species;  // hunted before any other while the breath lasts
        bool headShot = false;
        float bottomSeconds = 0.0f;  // on the floor before it fires
        float breathLeft = 0.0f;     // 0 to 1, kept for the surface
        struct Picture {
            std::string species;  // the display name the picture must hold
            float metres = 0.0f;  // nearer than this
        };
        std::vector<Picture> pictures;  // taken on the way to the shot, one each
    };
    const missions::SiteMissions* missions_ = nullptr;
    Goals goals_;
    double onFloorSince_ = 0.0;

    engine::Ref<engine::GameObject> canvas_;
    std::map<const char*, engine::Ref<engine::GameObject>> parts_;
    std::mt19937 random_;
    std::vector<DiveReport> reports_;
    DiveReport current_;
    Phase phase_ = Phase::WaitForDive;
    int stopAfter_ = 0;
    int stopAfterMissions_ = 0;
    int missionsDone_ = 0;
    int site_ = 0;
    double phaseSince_ = 0.0;
    double lastTap_ = -1.0;
    double diveStart_ = 0.0;
    double lastTime_ = 0.0;
    float lastDepth_ = 0.0f;
    double depthStill_ = 0.0;
    float lastOxygen_ = 1.0f;
    float burnRate_ = 0.0f;    // oxygen bar a second, on the floor
    float ascentRate_ = 0.5f;  // metres a second going up, learnt from the last ascent; a slow guess first
    float surfacingDepth_ = 0.0f;
    float surfacingOxygen_ = 0.0f;
    float breathPerMetre_ = 0.0f;  // the oxygen bar the last ascent took a metre; 0 until one is seen
    double surfacingSince_ = 0.0;
    double firedAt_ = -1.0;
    bool fingerDown_ = false;
    engine::Vec2 stickAnchor_{500.0f, 420.0f};
    bool wentUnder_ = false;
    bool surfaced_ = false;
    engine::Ref<FishAI> lastTarget_;
    engine::Vec3 lastTargetAt_{0.0f};
    engine::Vec3 targetVelocity_{0.0f};
    // The shaft's flight, seen after each shot: how far along its line it was how long after the tap.
    struct ShaftSighting {
        float seconds = 0.0f;
        float distance = 0.0f;
    };
    std::vector<ShaftSighting> flight_;
    std::vector<ShaftSighting> watching_;
    bool watchedAll_ = false;
    engine::Ref<engine::GameObject> shaft_;
    engine::Vec3 shaftFrom_{0.0f};
    engine::Vec3 shaftLine_{0.0f, 0.0f, 1.0f};
    double trackedFor_ = 0.0;
};

}  // namespace bot
