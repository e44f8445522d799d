#include "bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "content/DiveCanvas.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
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
constexpr float kReach = 6.0f;
constexpr float kAimDegrees = 3.0f;
constexpr float kShaftSpeed = 15.0f;  // metres a second, about what a band gun gives its shaft
// The view turns about 90 degrees a second with the stick at full; the bot turns gently, as a fish
// near a turning view takes fright.
constexpr float kDegreesPerFullStick = 90.0f;
constexpr float kGentlest = 0.25f;
constexpr float kStickRadius = 130.0f;
constexpr int kFinger = 0;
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
}  // namespace

std::string describe(const DiveReport& r) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "site %d  %-9s  depth %5.1f m%s  bottom %s  breath %3.0f %%  fish %s  weight %.1f kg  coins %d  "
        "xp %+.2f (%.2f)",
        r.site, r.completed ? "completed" : "blackout", r.depth, r.floor ? " (floor)" : "        ",
        r.bottomTime.c_str(), r.breathLeft * 100.0f, r.fish.empty() ? "-" : r.fish.c_str(), r.weight, r.coins,
        r.xp, r.xpTotal);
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

void Bot::tap(Vec2 point) {
    engine::input::touchDown(kFinger + 1, point);
    engine::input::touchUp(kFinger + 1, point);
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
                enter(Phase::OnTheFloor);
            } else if (wentUnder_ && now - phaseSince_ > 2.0) {
                // A floor deeper than the breath reaches: turn back while the bar holds the way up.
                const float spent = 1.0f - oxygenBar();
                const float perSecond = spent / static_cast<float>(now - phaseSince_);
                if (oxygenBar() < perSecond * 1.6f * depth / ascentRate_ + 0.06f) goUp(now, depth);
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

void Bot::goUp(double now, float depth) {
    steer(Vec2(0.0f));
    engine::GameObject* up = control(paths::kUpButton);
    if (!up) return;
    tap(centre(up));
    lastTap_ = now;
    surfacingDepth_ = depth;
    surfacingSince_ = now;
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

    // Up while the bar still holds the way back: the ascent at the speed last seen, with a margin, as
    // the bar burns faster swimming than lying still.
    const float ascent = depth / ascentRate_;
    const float needed = burnRate_ * 1.6f * ascent + 0.06f;
    const bool followDone = firedAt_ >= 0.0 && now - firedAt_ > 2.5;
    if (oxygen < needed || followDone) {
        goUp(now, depth);
        return;
    }
    if (firedAt_ >= 0.0) return;  // the follow camera's turn

    // The nearest fish in sight, and where it is from the view.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    const Vec3 eye = view.position();
    const Vec3 forward = view.forward();
    FishAI* target = nullptr;
    float nearest = kSight;
    if (!FishManager::ins) return;
    for (const engine::Ref<FishAI>& ref : FishManager::ins->getAllFishes()) {
        FishAI* fish = ref.get();
        if (!fish || !fish->gameObject().activeInHierarchy()) continue;
        const Vec3 to = fish->transform().position() - eye;
        const float distance = engine::magnitude(to);
        if (distance < 0.1f || distance > nearest) continue;
        // Out of the picture a fish is seen only close by, from the corner of the eye or turning round.
        if (glm::dot(to / distance, forward) < 0.2f && distance > kReach * 1.5f) continue;
        target = fish;
        nearest = distance;
    }
    if (!target) {
        steer(Vec2(0.0f));
        return;
    }
    // Aimed where the fish will be when the shaft gets there, from how it moved since the last frame.
    const Vec3 at = target->transform().position();
    Vec3 velocity(0.0f);
    if (target == lastTarget_.get() && dt > 0.0f) velocity = (at - lastTargetAt_) / dt;
    lastTarget_ = engine::Ref<FishAI>(*target);
    lastTargetAt_ = at;
    const Vec3 to = at + velocity * (nearest / kShaftSpeed) - eye;
    const float yawError = engine::deltaAngle(glm::degrees(std::atan2(forward.x, forward.z)),
                                              glm::degrees(std::atan2(to.x, to.z)));
    const float horizontal = std::sqrt(to.x * to.x + to.z * to.z);
    const float fHorizontal = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    // Above the view wants the stick pushed up, which lifts it.
    const float pitchError =
        glm::degrees(std::atan2(to.y, horizontal)) - glm::degrees(std::atan2(forward.y, fHorizontal));
    if (nearest < kReach && std::abs(yawError) < kAimDegrees && std::abs(pitchError) < kAimDegrees) {
        steer(Vec2(0.0f));
        if (engine::GameObject* fire = control(paths::kFireButton); fire && now - lastTap_ > 0.25) {
            tap(centre(fire));
            lastTap_ = now;
            firedAt_ = now;
            current_.fired = true;
        }
        return;
    }
    // Only a fish close enough to shoot soon is worth turning for; the rest are watched until they come.
    if (nearest > kReach * 1.5f) {
        steer(Vec2(0.0f));
        return;
    }
    // A gentle turn, a little each frame, towards the fish.
    const float perSecond = kDegreesPerFullStick;
    auto axis = [&](float error) { return std::clamp(error / (perSecond * 0.3f), -kGentlest, kGentlest); };
    steer(Vec2(axis(yawError), axis(pitchError)));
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
            if (control(paths::kFishInfo)) {
                const std::string name = label(paths::kFishNameText);
                current_.fish = name.rfind("Name: ", 0) == 0 ? name.substr(6) : name;
                current_.weight = leadingNumber(label(paths::kFishWeightText));
            }
        } else {
            current_.breathLeft = 0.0f;
        }
        current_.seconds = now - diveStart_;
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
