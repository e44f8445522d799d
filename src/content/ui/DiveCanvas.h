#pragma once
// The dive scene's user interface: the heads-up display, the dive controls, the joystick and every
// window, laid out for a landscape phone. Every path the game looks up in it is named here once, under
// the canvas; the builder names its objects with the same constants. This header stays free of game
// includes so that every game folder may include it.

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace content {

engine::GameObject& buildDiveCanvas(engine::Scene& scene);

// The shade behind the heads-up display's top panel.
inline constexpr engine::Color kTopPanelShade{0.0f, 0.04f, 0.08f, 0.62f};

namespace divePaths {

// The last part of a path: the name of the object it ends at.
constexpr const char* leaf(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/') name = c + 1;
    return name;
}

// The canvas itself, a root object of the scene; every path below is under it.
inline constexpr const char* kCanvas = "Canvas";

// The heads-up display along the top.
inline constexpr const char* kTopPanel = "TopPanel";
inline constexpr const char* kCoins = "TopPanel/Coins";
inline constexpr const char* kCoinsText = "TopPanel/Coins/Text";
inline constexpr const char* kOxygenBar = "TopPanel/OxygenBar";
inline constexpr const char* kOxygenFill = "TopPanel/OxygenBar/Fill";
inline constexpr const char* kTimeBar = "TopPanel/TimeBar";
inline constexpr const char* kBottomTimeText = "TopPanel/TimeBar/BottomTimeText";
inline constexpr const char* kDepthBar = "TopPanel/DepthBar";
inline constexpr const char* kDepthText = "TopPanel/DepthBar/DepthText";
inline constexpr const char* kXpBar = "TopPanel/XPBar";
inline constexpr const char* kXpFill = "TopPanel/XPBar/Fill";
inline constexpr const char* kXpAmountText = "TopPanel/XPBar/AmountText";

// The dive controls and the labels over the view.
inline constexpr const char* kJoystickArea = "JoystickArea";
inline constexpr const char* kCrosshair = "Crosshair";
inline constexpr const char* kMaskRim = "MaskRim";
inline constexpr const char* kLevelText = "LevelText";
inline constexpr const char* kStartText = "StartText";
inline constexpr const char* kFeedbackText = "FeedbackText";
inline constexpr const char* kDiveButton = "DiveButton";
inline constexpr const char* kUpButton = "UpButton";
inline constexpr const char* kFireButton = "FireButton";
// The camera: a picture of the view for the album, and the white flash over the screen that follows it.
inline constexpr const char* kCameraButton = "CameraButton";
inline constexpr const char* kCameraFlash = "CameraFlash";
inline constexpr const char* kPauseButton = "PauseButton";
inline constexpr const char* kRestartButton = "RestartButton";
inline constexpr const char* kTutorialHand = "Hand1";
// The sound cues' captions at the left edge: "Captions/Line0" (the newest, lowest) to "Line3", each with
// its "Text".
inline constexpr const char* kCaptions = "Captions";
inline constexpr int kCaptionLines = 4;

inline constexpr const char* kPauseMenu = "PauseMenu";
inline constexpr const char* kPauseResumeButton = "PauseMenu/ResumeButton";
inline constexpr const char* kPauseSettingsButton = "PauseMenu/SettingsButton";
inline constexpr const char* kPauseShopButton = "PauseMenu/ShopButton";
inline constexpr const char* kPauseMainMenuButton = "PauseMenu/MainMenuButton";

inline constexpr const char* kSettingsWindow = "SettingsWindow";
inline constexpr const char* kSensitivitySlider = "SettingsWindow/SensitivitySlider";
inline constexpr const char* kSensitivityText = "SettingsWindow/SensitivitySlider/Text";
inline constexpr const char* kVibrationToggle = "SettingsWindow/VibrationToggle";
inline constexpr const char* kSoundsToggle = "SettingsWindow/SoundsToggle";
inline constexpr const char* kCaptionsToggle = "SettingsWindow/CaptionsToggle";
// Each press shows the next "Graphics" choice on its caption; SAVE keeps it.
inline constexpr const char* kGraphicsButton = "SettingsWindow/GraphicsButton";
inline constexpr const char* kGraphicsText = "SettingsWindow/GraphicsButton/Label";
inline constexpr const char* kSettingsSaveButton = "SettingsWindow/SaveButton";
inline constexpr const char* kSettingsCancelButton = "SettingsWindow/CancelButton";

inline constexpr const char* kShopWindow = "ShopWindow";
inline constexpr const char* kShopCoins = "ShopWindow/Coins";
inline constexpr const char* kShopCoinsText = "ShopWindow/Coins/Text";
inline constexpr const char* kShopCloseButton = "ShopWindow/CloseButton";

// The dialogs hold their message and buttons on a panel named "Image".
inline constexpr const char* kConfirmationDialog = "ConfirmationDialog";
inline constexpr const char* kConfirmationPanel = "ConfirmationDialog/Image";
inline constexpr const char* kConfirmationText = "ConfirmationDialog/Image/Text";
inline constexpr const char* kConfirmationYesButton = "ConfirmationDialog/Image/YesButton";
inline constexpr const char* kConfirmationNoButton = "ConfirmationDialog/Image/NoButton";

inline constexpr const char* kMessageDialog = "MessageDialog";
inline constexpr const char* kMessagePanel = "MessageDialog/Image";
inline constexpr const char* kMessageText = "MessageDialog/Image/Text";
inline constexpr const char* kMessageCloseButton = "MessageDialog/Image/CloseButton";

inline constexpr const char* kLevelEndWindow = "LevelEndWindow";
inline constexpr const char* kLevelEndTitleText = "LevelEndWindow/TitleText";
inline constexpr const char* kLevelEndSubText = "LevelEndWindow/SubText";
inline constexpr const char* kFishInfo = "LevelEndWindow/FishInfo";
inline constexpr const char* kFishImage = "LevelEndWindow/FishInfo/Image";
inline constexpr const char* kFishNameText = "LevelEndWindow/FishInfo/NameText";
inline constexpr const char* kFishWeightText = "LevelEndWindow/FishInfo/WeightText";
inline constexpr const char* kLevelEndCoins = "LevelEndWindow/Coins";
inline constexpr const char* kLevelEndCoinsText = "LevelEndWindow/Coins/Text";
inline constexpr const char* kEarnedCoins = "LevelEndWindow/EarnedCoins";
inline constexpr const char* kEarnedCoinsText = "LevelEndWindow/EarnedCoins/AmountText";
inline constexpr const char* kLevelEndXp = "LevelEndWindow/XP";
inline constexpr const char* kLevelEndXpText = "LevelEndWindow/XP/AmountText";
inline constexpr const char* kLevelEndRestartButton = "LevelEndWindow/RestartButton";
inline constexpr const char* kNextLevelButton = "LevelEndWindow/NextLevelButton";
inline constexpr const char* kRateButton = "LevelEndWindow/RateButton";
inline constexpr const char* kRewardedButton = "LevelEndWindow/RewardedButton";
// The dive's profile under the texts, its figures under it, and the personal bests it made followed by the
// missions it completed, a line each (at most kNoteLines).
inline constexpr const char* kProfileChart = "LevelEndWindow/ProfileChart";
inline constexpr const char* kDiveFiguresText = "LevelEndWindow/FiguresText";
inline constexpr const char* kBestsText = "LevelEndWindow/BestsText";
inline constexpr int kNoteLines = 5;

// Every path above, for the check that the canvas builds each one.
inline constexpr const char* kAll[] = {
    kTopPanel,
    kCoins,
    kCoinsText,
    kOxygenBar,
    kOxygenFill,
    kTimeBar,
    kBottomTimeText,
    kDepthBar,
    kDepthText,
    kXpBar,
    kXpFill,
    kXpAmountText,
    kJoystickArea,
    kCrosshair,
    kMaskRim,
    kLevelText,
    kStartText,
    kFeedbackText,
    kDiveButton,
    kUpButton,
    kFireButton,
    kCameraButton,
    kCameraFlash,
    kPauseButton,
    kRestartButton,
    kTutorialHand,
    kPauseMenu,
    kPauseResumeButton,
    kPauseSettingsButton,
    kPauseShopButton,
    kPauseMainMenuButton,
    kSettingsWindow,
    kSensitivitySlider,
    kSensitivityText,
    kVibrationToggle,
    kSoundsToggle,
    kCaptionsToggle,
    kGraphicsButton,
    kGraphicsText,
    kCaptions,
    kSettingsSaveButton,
    kSettingsCancelButton,
    kShopWindow,
    kShopCoins,
    kShopCoinsText,
    kShopCloseButton,
    kConfirmationDialog,
    kConfirmationPanel,
    kConfirmationText,
    kConfirmationYesButton,
    kConfirmationNoButton,
    kMessageDialog,
    kMessagePanel,
    kMessageText,
    kMessageCloseButton,
    kLevelEndWindow,
    kLevelEndTitleText,
    kLevelEndSubText,
    kFishInfo,
    kFishImage,
    kFishNameText,
    kFishWeightText,
    kLevelEndCoins,
    kLevelEndCoinsText,
    kEarnedCoins,
    kEarnedCoinsText,
    kLevelEndXp,
    kLevelEndXpText,
    kLevelEndRestartButton,
    kNextLevelButton,
    kRateButton,
    kRewardedButton,
    kProfileChart,
    kDiveFiguresText,
    kBestsText,
};

}  // namespace divePaths
}  // namespace content
