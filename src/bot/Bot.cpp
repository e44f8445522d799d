#include "bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "content/ui/DiveCanvas.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "missions/Progress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RectTransform.h"

namespace bot {
namespace {

namespace paths = content::divePaths;
using engine::Vec2;
using engine::Vec3;

// How far the bot sees a fish and how far it shoots: the water's murk and a short gun's reach.
constexpr float kSight = 25.0f;
constexpr float kReach = 4.0f;
// Before it has seen a shot fly, the bot guesses 25 m/s, about what a shaft averages over a few metres
// of braking water, and a frame or two from the tap to the shot.
constexpr float kShaftSpeed = 25.0f;
constexpr float kFireDelay = 0.03f;
constexpr const char* kShaftName = "SpearShaft";
// How far off the fish's head, or the spine from it to the tail, the line may pass: about the head's
// size on a fish of the usual size.
constexpr float kMissAllowed = 0.05f;
// Degrees a second of turn for each degree off the line.
constexpr float kAimGain = 5.0f;
// Nearer the eye than this the shaft, which leaves a metre ahead of the gun, would start past the fish.
constexpr float kClosest = 2.4f;
// Lying on the floor the bot looks up into the water the fish cross.
constexpr float kRestingPitch = 35.0f;
// The view turns about 90 degrees a second with the stick at full; the bot turns gently, as a fish
// near a turning view takes fright.
constexpr float kDegreesPerFullStick = 90.0f;
constexpr float kGentlest = 0.25f;
constexpr float kBrisk = 0.7f;
constexpr float kUnalarmed = 13.0f;
// The picture reaches about 60 degrees off its middle; outside it a fish is seen only close by.
constexpr float kInThePicture = 0.5f;
// Nearer the middle of the view: where a picture of the fish shows it (within some 25 degrees).
constexpr float kWellInThePicture = 0.9f;
constexpr float kStickRadius = 130.0f;
constexpr int kFinger = 0;
// The bar burns a little faster nearer the surface's pressure changes and the ascent's speed varies:
// a quarter more than the last ascent took, and a few hundredths kept back.
constexpr float kAscentMargin = 1.25f;
constexpr float kReserve = 0.05f;
// Once an ascent has shown what a metre costs: a little over it, as a deeper floor burns faster.
constexpr float kLearntMargin = 1.1f;
constexpr const char* kAdvertisementClose = "AdOverlay/Interstitial/CloseButton";

Vec2 centre(engine::GameObject* go) {
    auto* rect = go ? go->getComponent<engine::ui::RectTransform>() : nullptr;
    return rect ? rect->screenRect().center() : Vec2(-1.0f);
}
// The first number in a label ("-12.3 m / ...", "+25 (1,230)"), thousands' commas skipped.
float leadingNumber(const std::string& text) {
    std::string digits;
    bool started = false;
    for (char c : text) {
        if (c == ',' && started) continue;
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || (c == '-' && !started) ||
            (c == '+' && !started)) {
            digits += c;
            if (std::isdigit(static_cast<unsigned char>(c))) started = true;
        } else if (started) {
            break;
        } else {
            digits.clear();
        }
    }
    return digits.empty() ? 0.0f : std::strtof(digits.c_str(), nullptr);
}
// The number in brackets ("+0.01 (1.01)").
float bracketed(const std::string& text) {
    const auto open = text.find('(');
    return open == std::string::npos ? 0.0f : leadingNumber(text.substr(open + 1));
}
// The least distance between the line from `from` along the unit `along` and the segment a-b: seen
// down the line, the nearest point of the segment's shadow to the line's.
float lineToSegment(Vec3 from, Vec3 along, Vec3 a, Vec3 b) {
    auto flat = [&](Vec3 v) { return v - along * glm::dot(v, along); };
    const Vec3 start = flat(a - from);
    const Vec3 span = flat(b - a);
    const float length2 = glm::dot(span, span);
    const float t = length2 > 1e-9f ? std::clamp(-glm::dot(start, span) / length2, 0.0f, 1.0f) : 0.0f;
    return engine::magnitude(start + span * t);
}
// The missions the level-end window's notes name: a ticked line each, or one ticked line for the rest
// ("\u2713 3 more missions  +200").
int missionsNamed(const std::string& notes) {
    const std::string tick = "\u2713 ";
    int n = 0;
    for (std::size_t at = notes.find(tick); at != std::string::npos; at = notes.find(tick, at + 1)) {
        const std::size_t end = notes.find('\n', at);
        const std::string line =
            notes.substr(at + tick.size(), end == std::string::npos ? end : end - at - tick.size());
        const std::size_t more = line.find(" more missions");
        n += more != std::string::npos && more > 0 ? std::max(1, static_cast<int>(leadingNumber(line))) : 1;
    }
    return n;
}
}  // namespace

std::string describe(const DiveReport& r) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "site %d  %-9s  depth %5.1f m%s  bottom %s  breath %3.0f %%  fish %s  weight %.1f kg  coins %d  "
        "xp %+.2f (%.2f)  missions %d",
        r.site, r.completed ? "completed" : "blackout", r.depth, r.floor ? " (floor)" : "        ",
        r.bottomTime.c_str(), r.breathLeft * 100.0f, r.fish.empty() ? "-" : r.fish.c_str(), r.weight, r.coins,
        r.xp, r.xpTotal, r.missions);
    return line;
}

engine::GameObject* Bot::canvas() {
    if (!canvas_) {
        parts_.clear();
        if (engine::GameObject* found = engine::find(paths::kCanvas))
            canvas_ = engine::Ref<engine::GameObject>(*found);
    }
    return canvas_.get();
}

engine::GameObject* Bot::part(const char* path) {
    engine::Ref<engine::GameObject>& ref = parts_[path];
    if (!ref)
        if (engine::GameObject* found = engine::ui::child(canvas(), path))
            ref = engine::Ref<engine::GameObject>(*found);
    return ref.get();
}

engine::GameObject* Bot::control(const char* path) {
    engine::GameObject* go = part(path);
    return go && go->activeInHierarchy() ? go : nullptr;
}

std::string Bot::label(const char* path) {
    return engine::ui::textOf(part(path));
}

float Bot::oxygenBar() {
    auto* fill = engine::ui::component<engine::ui::Image>(part(paths::kOxygenFill));
    return fill ? fill->fillAmount : 0.0f;
}

float Bot::depthShown() {
    return -leadingNumber(label(paths::kDepthText));
}

void Bot::sceneStarting(engine::Scene&) {
    phase_ = Phase::WaitForDive;
    canvas_ = {};
    parts_.clear();
    fingerDown_ = false;
    lastTap_ = -1.0;
}

void Bot::tap(Vec2 point, int finger) {
    engine::input::touchDown(kFinger + finger, point);
    engine::input::touchUp(kFinger + finger, point);
}

void Bot::steer(Vec2 stick) {
    const float length = glm::length(stick);
    if (length < 1e-3f) {
        if (fingerDown_) engine::input::touchUp(kFinger, stickAnchor_);
        fingerDown_ = false;
        return;
    }
    const Vec2 at = stickAnchor_ + stick * kStickRadius;
    if (!fingerDown_) {
        engine::input::touchDown(kFinger, stickAnchor_);
        fingerDown_ = true;
    }
    engine::input::touchMove(kFinger, at);
}

void Bot::holdStill() {
    // The finger back on the stick's centre stops the turn at once; a lifted finger would leave the
    // view turning on and slowing for a second.
    if (fingerDown_) engine::input::touchMove(kFinger, stickAnchor_);
}

const engine::Transform* Bot::shaftRoot() {
    engine::Camera* camera = engine::Camera::main();
    const engine::Transform* diver = camera ? camera->transform().parent() : nullptr;
    const engine::Transform* guns = diver ? diver->find("SpeargunRoot") : nullptr;
    if (!guns) return nullptr;
    for (const engine::Transform* gun : guns->children())
        if (gun->gameObject().activeInHierarchy())
            if (const engine::Transform* root = gun->find("ShaftRoot")) return root;
    return nullptr;
}

void Bot::frameStarting() {
    engine::Engine* engine = engine::Engine::current();
    if (!engine || !canvas()) return;
    const double now = engine->time();
    const float dt = static_cast<float>(now - lastTime_);
    lastTime_ = now;
    // One tap at a time, and a moment between them, as a finger would.
    const bool mayTap = now - lastTap_ > 0.25;
    auto press = [&](engine::GameObject* button) {
        if (!button || !mayTap) return false;
        tap(centre(button));
        lastTap_ = now;
        return true;
    };
    auto enter = [&](Phase p) {
        phase_ = p;
        phaseSince_ = now;
    };

    // A full-screen advertisement covers everything after a dive: a player closes it first.
    if (phase_ == Phase::LevelEnd || phase_ == Phase::WaitForDive)
        if (engine::GameObject* close = engine::find(kAdvertisementClose);
            close && close->activeInHierarchy()) {
            press(close);
            return;
        }
    if (control(paths::kLevelEndWindow) && phase_ != Phase::LevelEnd) {
        steer(Vec2(0.0f));
        enter(Phase::LevelEnd);
    }
    switch (phase_) {
        case Phase::WaitForDive:
            if (done()) return;
            if (engine::GameObject* dive = control(paths::kDiveButton); dive && now > 0.5 && press(dive)) {
                chooseGoals();
                current_ = DiveReport{};
                current_.site = site_;
                diveStart_ = now;
                lastDepth_ = 0.0f;
                depthStill_ = 0.0;
                wentUnder_ = false;
                firedAt_ = -1.0;
                burnRate_ = 0.0f;
                lastOxygen_ = oxygenBar();
                enter(Phase::Descending);
            }
            break;
        case Phase::Descending: {
            const float depth = depthShown();
            current_.depth = std::max(current_.depth, depth);
            if (depth > 0.2f) wentUnder_ = true;
            // On the floor the depth label stops changing.
            depthStill_ = std::abs(depth - lastDepth_) < 0.01f ? depthStill_ + dt : 0.0;
            lastDepth_ = depth;
            if (wentUnder_ && depthStill_ > 0.6) {
                lastOxygen_ = oxygenBar();
                current_.floor = true;
                onFloorSince_ = now;
                enter(Phase::OnTheFloor);
            } else if (wentUnder_ && now - phaseSince_ > 2.0) {
                // A floor deeper than the breath reaches: turn back while the bar holds the way up.
                const float spent = 1.0f - oxygenBar();
                const float perSecond = spent / static_cast<float>(now - phaseSince_);
                if (oxygenBar() < breathForTheWayUp(depth, perSecond)) goUp(now, depth);
            }
            break;
        }
        case Phase::OnTheFloor:
            onTheFloor(now, dt);
            break;
        case Phase::Surfacing: {
            const float depth = depthShown();
            if (depth < 0.05f) {
                if (!surfaced_) {
                    surfaced_ = true;
                    current_.breathLeft = oxygenBar();
                    const double took = now - surfacingSince_;
                    if (took > 0.5)
                        ascentRate_ = std::clamp(surfacingDepth_ / static_cast<float>(took), 0.2f, 5.0f);
                    if (surfacingDepth_ > 2.0f)
                        breathPerMetre_ =
                            std::max(0.0f, surfacingOxygen_ - current_.breathLeft) / surfacingDepth_;
                }
            } else if (engine::GameObject* up = control(paths::kUpButton); up && now - phaseSince_ > 1.0) {
                // The tap did not take (a window, a blocked press): again.
                press(up);
                phaseSince_ = now;
            }
            break;
        }
        case Phase::LevelEnd:
            readLevelEnd(now);
            break;
    }
}

float Bot::breathForTheWayUp(float depth, float burnPerSecond) const {
    // What the last ascent cost a metre, once one has been seen; before that the bar's burn over the
    // time the ascent's speed would take, with a margin as that speed is a guess.
    if (breathPerMetre_ > 0.0f) return breathPerMetre_ * depth * kLearntMargin + kReserve;
    return burnPerSecond * kAscentMargin * depth / ascentRate_ + kReserve;
}

float Bot::flightTime(float range) const {
    // From the tap on FIRE to the shaft being that far along its line, as the last shot was seen to fly.
    if (flight_.size() < 2) return kFireDelay + range / kShaftSpeed;
    for (std::size_t i = 1; i < flight_.size(); ++i)
        if (flight_[i].distance >= range) {
            const ShaftSighting& a = flight_[i - 1];
            const ShaftSighting& b = flight_[i];
            return a.seconds + (b.seconds - a.seconds) * (range - a.distance) / (b.distance - a.distance);
        }
    // Beyond what was seen: on at the last speed seen.
    const ShaftSighting& a = flight_[flight_.size() - 2];
    const ShaftSighting& b = flight_.back();
    const float speed = (b.distance - a.distance) / std::max(b.seconds - a.seconds, 1e-3f);
    return b.seconds + (range - b.distance) / std::max(speed, 1.0f);
}

void Bot::watchShaft(double now) {
    const float since = static_cast<float>(now - firedAt_);
    if (since > 0.6f) return;
    if (!shaft_)
        if (engine::GameObject* found = engine::find(kShaftName))
            shaft_ = engine::Ref<engine::GameObject>(*found);
    if (!shaft_) return;
    const float along = glm::dot(shaft_->transform().position() - shaftFrom_, shaftLine_);
    if (watching_.empty()) {
        watching_.push_back({0.0f, 0.0f});  // it leaves its spawn point on the tap
        watchedAll_ = false;
    }
    if (watchedAll_) return;
    // Until it strikes and moves on with the fish, or slows down: the water takes a few hundredths of
    // its speed a step, a fish stops it at once.
    const ShaftSighting& last = watching_.back();
    const float speed = (along - last.distance) / std::max(since - last.seconds, 1e-3f);
    if (watching_.size() >= 3) {
        const ShaftSighting& before = watching_[watching_.size() - 2];
        const float lastSpeed =
            (last.distance - before.distance) / std::max(last.seconds - before.seconds, 1e-3f);
        if (speed < 0.7f * lastSpeed || speed < 3.0f) {
            watchedAll_ = true;
            return;
        }
    }
    watching_.push_back({since, along});
    if (watching_.size() >= 3) flight_ = watching_;
}

void Bot::goUp(double now, float depth) {
    steer(Vec2(0.0f));
    engine::GameObject* up = control(paths::kUpButton);
    if (!up) return;
    tap(centre(up));
    lastTap_ = now;
    surfacingDepth_ = depth;
    surfacingSince_ = now;
    surfacingOxygen_ = oxygenBar();
    surfaced_ = false;
    phase_ = Phase::Surfacing;
    phaseSince_ = now;
}

void Bot::onTheFloor(double now, float dt) {
    const float oxygen = oxygenBar();
    if (dt > 0.0f) {
        const float rate = std::max(0.0f, (lastOxygen_ - oxygen) / dt);
        burnRate_ = burnRate_ == 0.0f ? rate : burnRate_ + (rate - burnRate_) * 0.05f;
    }
    lastOxygen_ = oxygen;
    const float depth = depthShown();
    current_.depth = std::max(current_.depth, depth);

    // Up while the bar still holds the way back, and what a mission asks to be left at the surface.
    const float needed = breathForTheWayUp(depth, burnRate_) + goals_.breathLeft;
    const bool followDone = firedAt_ >= 0.0 && now - firedAt_ > 2.5;
    if (oxygen < needed || followDone) {
        goUp(now, depth);
        return;
    }
    if (firedAt_ >= 0.0) {  // the follow camera's turn; the bot watches its shaft fly
        watchShaft(now);
        return;
    }

    engine::Camera* camera = engine::Camera::main();
    const engine::Transform* muzzle = shaftRoot();
    if (!camera || !muzzle || !FishManager::ins) {
        holdStill();
        return;
    }
    // The shaft leaves a metre ahead of the gun's mouth along the gun: that line, not the view's
    // centre, is what has to pass through the fish.
    const Vec3 gunForward = muzzle->forward();
    const Vec3 from = muzzle->position() + gunForward;
    const engine::Quat gunRotation = muzzle->rotation();
    const Vec3 eye = camera->transform().position();
    const Vec3 viewForward = camera->transform().forward();

    // The fish to hunt: the one already followed while it stays in sight, else the nearest in sight, one
    // of a species a mission wants before any other; while most of the breath is left, only such a one.
    FishAI* target = lastTarget_.get();
    const bool choosy = !goals_.species.empty() && oxygen > 0.75f;
    auto wanted = [&](const FishAI* fish) {
        return std::find(goals_.species.begin(), goals_.species.end(), fish->fishName) !=
               goals_.species.end();
    };
    auto visible = [&](FishAI* fish, float within) {
        if (!fish || !fish->gameObject().activeInHierarchy()) return false;
        if (choosy && !wanted(fish)) return false;
        const Vec3 to = fish->transform().position() - eye;
        const float distance = engine::magnitude(to);
        if (distance < 0.1f || distance > within) return false;
        // Out of the picture a fish is seen only close by, from the corner of the eye.
        return glm::dot(to / distance, viewForward) > kInThePicture || distance < kReach;
    };
    if (!visible(target, kSight)) {
        target = nullptr;
        float nearest = kSight;
        bool best = false;  // the target is of a wanted species
        for (const engine::Ref<FishAI>& ref : FishManager::ins->getAllFishes()) {
            FishAI* fish = ref.get();
            const bool want = !goals_.species.empty() && wanted(fish);
            if ((best && !want) || !visible(fish, want && !best ? kSight : nearest)) continue;
            target = fish;
            best = want;
            nearest = engine::magnitude(fish->transform().position() - eye);
        }
    }
    if (!target) {
        lastTarget_ = {};
        // Nothing in sight: look up into the water the fish cross.
        const float fh = std::sqrt(viewForward.x * viewForward.x + viewForward.z * viewForward.z);
        const float pitchNow = glm::degrees(std::atan2(viewForward.y, fh));
        const float off = kRestingPitch - pitchNow;
        if (std::abs(off) < 2.0f)
            holdStill();
        else
            steer(Vec2(0.0f, std::clamp(off * 2.0f / kDegreesPerFullStick, -0.3f, 0.3f)));
        return;
    }
    // Aimed at the head, where a strike stuns the fish at once; its velocity, smoothed over a few
    // frames, leads it by the shaft's flight.
    const engine::Transform* head = target->transform().find("Head");
    const Vec3 at = head ? head->position() : target->transform().position();
    if (target != lastTarget_.get()) {
        targetVelocity_ = Vec3(0.0f);
        trackedFor_ = 0.0;
    } else if (dt > 0.0f) {
        targetVelocity_ += ((at - lastTargetAt_) / dt - targetVelocity_) * std::min(1.0f, dt / 0.15f);
        trackedFor_ += dt;
    }
    lastTarget_ = engine::Ref<FishAI>(*target);
    lastTargetAt_ = at;
    const float range = engine::magnitude(at - from);
    const Vec3 lead = at + targetVelocity_ * flightTime(range);
    const Vec3 local = engine::rotate(engine::inverse(gunRotation), lead - from);
    const float seen = engine::magnitude(at - eye);
    // A picture of it, once a dive, with a finger of its own so the shot's taps wait for nothing; one a
    // mission asks for is taken nearer than the mission's distance, whatever was taken before.
    auto asked = std::find_if(goals_.pictures.begin(), goals_.pictures.end(), [&](const Goals::Picture& p) {
        return p.species == target->fishName && seen <= p.metres * 0.8f;
    });
    const bool snap = asked != goals_.pictures.end() || (current_.photos == 0 && seen <= photoDistance);
    if (snap && glm::dot((at - eye) / seen, viewForward) > kWellInThePicture)
        if (engine::GameObject* camera = control(paths::kCameraButton)) {
            tap(centre(camera), 2);
            ++current_.photos;
            if (asked != goals_.pictures.end()) goals_.pictures.erase(asked);
        }
    if (seen < kClosest) {
        holdStill();
        return;
    }
    const float yawError = glm::degrees(std::atan2(local.x, local.z));
    const float pitchError =
        glm::degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)));
    const float miss = std::sqrt(local.x * local.x + local.y * local.y);

    // The line passing the head fires; so does one crossing the body's spine from head to tail, as a
    // fish crossing the view is shot where it can be.
    float bodyMiss = miss;
    if (const engine::Transform* tail = target->transform().find("Tail"); head && tail)
        bodyMiss = lineToSegment(from, gunForward, lead, tail->position() + (lead - at));
    // A head-shot mission waits for the line through the head; a bottom-time one for its time on the floor,
    // while the breath holds well above the way up.
    const bool lined = goals_.headShot ? miss < kMissAllowed : std::min(miss, bodyMiss) < kMissAllowed;
    const bool waited = now - onFloorSince_ >= goals_.bottomSeconds || oxygen < needed + 0.1f;
    if (range < kReach && local.z > 0.0f && lined && waited && trackedFor_ > 0.3) {
        holdStill();
        if (engine::GameObject* fire = control(paths::kFireButton); fire && now - lastTap_ > 0.25) {
            tap(centre(fire));
            lastTap_ = now;
            firedAt_ = now;
            current_.fired = true;
            shaft_ = {};
            shaftFrom_ = from;
            shaftLine_ = gunForward;
            watching_.clear();
            watchedAll_ = false;
        }
        return;
    }
    // Turned at the rate the fish crosses the view, plus a rate in proportion to the error, so the view
    // keeps up with a swimming fish and settles on the line without overshooting; gently, as a fish near
    // a turning view takes fright.
    const Vec3 across = engine::rotate(engine::inverse(gunRotation), targetVelocity_);
    const float crossing = glm::degrees(1.0f / std::max(range, 1.0f));
    // A fish still beyond the distance at which a turning view alarms it is turned to briskly, so the
    // gun already points its way when it comes close.
    const float most = seen > kUnalarmed ? kBrisk : kGentlest;
    auto axis = [&](float error, float follow) {
        return std::clamp((follow * crossing + error * kAimGain) / kDegreesPerFullStick, -most, most);
    };
    steer(Vec2(axis(yawError, across.x), axis(pitchError, across.y)));
}

void Bot::chooseGoals() {
    goals_ = Goals{};
    if (!missions_) return;
    const std::vector<missions::Progress> progress = missions::readProgress(*missions_);
    bool breath = false;
    for (std::size_t i = 0; i < missions_->missions.size(); ++i) {
        if (progress[i].done) continue;
        const missions::Mission& m = missions_->missions[i];
        switch (m.kind) {
            case missions::Kind::LandSpecies:
                goals_.species.push_back(m.species);
                break;
            case missions::Kind::Photo:
                // Turned to before any other, like a species to land.
                goals_.species.push_back(m.species);
                goals_.pictures.push_back({m.species, m.metres});
                break;
            case missions::Kind::HeadShot:
                goals_.headShot = true;
                break;
            case missions::Kind::BottomTime:
                // A second and a half past it: the floor's first and last samples bound the bottom time.
                goals_.bottomSeconds = std::max(goals_.bottomSeconds, m.seconds + 1.5f);
                break;
            case missions::Kind::BreathKept:
                goals_.breathLeft = std::max(goals_.breathLeft, m.percent / 100.0f + 0.04f);
                breath = true;
                break;
            default:
                break;
        }
    }
    // Lying long on the floor and surfacing with breath to spare are two dives: the breath first.
    if (breath) goals_.bottomSeconds = 0.0f;
}

void Bot::readLevelEnd(double now) {
    // The counters run up for a moment before they show the dive's sums.
    if (now - phaseSince_ < 3.0) return;
    if (phaseSince_ >= 0.0) {
        current_.completed = label(paths::kLevelEndTitleText) == "DIVE COMPLETED";
        current_.bottomTime = label(paths::kBottomTimeText);
        if (current_.completed) {
            current_.coins = static_cast<int>(leadingNumber(label(paths::kEarnedCoinsText)));
            current_.xp = leadingNumber(label(paths::kLevelEndXpText));
            current_.xpTotal = bracketed(label(paths::kLevelEndXpText));
            current_.missions = missionsNamed(label(paths::kBestsText));
            if (control(paths::kFishInfo)) {
                const std::string name = label(paths::kFishNameText);
                current_.fish = name.rfind("Name: ", 0) == 0 ? name.substr(6) : name;
                current_.weight = leadingNumber(label(paths::kFishWeightText));
            }
        } else {
            current_.breathLeft = 0.0f;
        }
        current_.seconds = now - diveStart_;
        missionsDone_ += current_.missions;
        reports_.push_back(current_);
        phaseSince_ = -1.0;  // read once
    }
    if (done()) return;
    engine::GameObject* next = control(paths::kNextLevelButton);
    if (!next) next = control(paths::kLevelEndRestartButton);
    if (next && now - lastTap_ > 0.5) {
        tap(centre(next));
        lastTap_ = now;
    }
}

}  // namespace bot
