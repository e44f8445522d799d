#pragma once
// The dive site controller: loads the current level from its list of templates, starts the dive,
// serves tips, and is the entry point through which the scene's controls reach the diver.

#include <string>
#include <vector>

#include "flow/Level.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Joystick.h"

class Game : public engine::Behaviour {
public:
    std::vector<const engine::Prefab*> levels;  // level 1 first; may be empty
    std::vector<std::string> tips;
    engine::Ref<engine::ui::FloatingJoystick> joystick;

    static Game* ins;

    int getLevelToLoad() const { return levelToLoad; }
    bool levelHasRain() const { return level && level->rain; }
    void closeConfirmationDialog();
    void resetGame();
    void OnOutOfWater();
    void OnUnderWater();
    void OnStartSwimUp();
    void OnStartDive();
    void fireSpeargun();
    Level* getLevel() const { return level.get(); }
    void onControlSensitivityChanged(float value) { controlSensitivity = value; }
    std::string getRamdomTip() const;
    float getControlSensitivity() const { return controlSensitivity; }
    engine::Vec3 getDragAmount() const { return dragAmount; }
    bool isStartupUIHidden() const { return startupUIHidden; }

    engine::Ref<Level> level;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void loadLevelTemplate();
    void checkInput();
    void rotateCamera(engine::Vec3 amount);
    void hideStartupUI();

    // Degrees up or down from level that turning the view never goes past.
    static constexpr float kSteepestPitch = 89.0f;

    int levelToLoad = 0;
    bool clicked = false;
    bool released = false;
    bool moved = false;
    engine::Vec3 clickPos{0.0f};
    engine::Vec3 releasePos{0.0f};
    engine::Vec3 movePos{0.0f};
    engine::Vec3 previousPos{0.0f};
    engine::Vec3 dragAmount{0.0f};
    bool startupUIHidden = false;
    float controlSensitivity = 1.0f;
};
