#pragma once
// The menu scene's user interface: the home screen, the shop's category and item panels, the level map,
// the two dialogs and the loading image. Every path the game looks up in it is named here once, under
// the canvas; the builder names its objects with the same constants. This header stays free of game
// includes so that every game folder may include it.

#include <string>
#include <string_view>

#include "content/ui/DiveCanvas.h"

namespace content {

struct Content;
engine::GameObject& buildMenuCanvas(engine::Scene& scene, const Content& content);

namespace menuPaths {

using divePaths::leaf;

inline constexpr const char* kCanvas = "Canvas";

// The home screen under the panels: the player's coins and experience and the three ways on.
inline constexpr const char* kHome = "Home";
inline constexpr const char* kHomeCoinsText = "Home/Header/Coins/Text";
inline constexpr const char* kHomeXpText = "Home/Header/XP/Text";
inline constexpr const char* kHomeShopButton = "Home/ShopButton";
inline constexpr const char* kHomeMapButton = "Home/MapButton";
inline constexpr const char* kHomeDiveButton = "Home/DiveButton";
inline constexpr const char* kHomeSiteText = "Home/DiveButton/SiteText";

// The shop: the categories, then the items of one category.
inline constexpr const char* kCategoryPanel = "CategoryPanel";
inline constexpr const char* kCategoryCoinsText = "CategoryPanel/Header/Coins/Text";
inline constexpr const char* kCategoryCloseButton = "CategoryPanel/Header/CloseButton";
inline constexpr const char* kCategoryRoot = "CategoryPanel/Categories";

inline constexpr const char* kItemPanel = "ItemPanel";
inline constexpr const char* kItemCoinsText = "ItemPanel/Header/Coins/Text";
inline constexpr const char* kItemCloseButton = "ItemPanel/Header/CloseButton";
inline constexpr const char* kItemTitleText = "ItemPanel/Header/Text";
inline constexpr const char* kItemRoot = "ItemPanel/Items";

// The level map: the picture with a marker per site, and the button that starts the chosen one.
inline constexpr const char* kMapPanel = "MapPanel";
inline constexpr const char* kMapCoinsText = "MapPanel/Header/Coins/Text";
inline constexpr const char* kMapCloseButton = "MapPanel/Header/CloseButton";
inline constexpr const char* kMap = "MapPanel/Map";
inline constexpr const char* kMapXpText = "MapPanel/Map/XPText";
inline constexpr const char* kPlayButton = "MapPanel/PlayButton";
// A site's missions, over the map picture once its marker is tapped: the site and its stars, a line a
// mission ("Line0" ..), and the word that they are all done.
inline constexpr const char* kMissionsList = "MapPanel/Missions";
inline constexpr const char* kMissionsTitleText = "MapPanel/Missions/TitleText";
inline constexpr const char* kMissionsCloseButton = "MapPanel/Missions/CloseButton";
inline constexpr const char* kMissionsDoneText = "MapPanel/Missions/DoneText";
inline constexpr int kMissionLines = 6;
inline std::string missionLineName(int i) {
    return "Line" + std::to_string(i);
}
inline std::string missionLinePath(int i) {
    return std::string(kMissionsList).append("/").append(missionLineName(i));
}

inline constexpr const char* kConfirmationPanel = "ConfirmationPanel";
inline constexpr const char* kConfirmationDialog = "ConfirmationPanel/ConfirmationDialog";
inline constexpr const char* kConfirmationText = "ConfirmationPanel/ConfirmationDialog/Text";
inline constexpr const char* kYesButton = "ConfirmationPanel/ConfirmationDialog/YesButton";
inline constexpr const char* kNoButton = "ConfirmationPanel/ConfirmationDialog/NoButton";

inline constexpr const char* kMessagePanel = "MessagePanel";
inline constexpr const char* kMessageDialog = "MessagePanel/MessageDialog";
inline constexpr const char* kMessageText = "MessagePanel/MessageDialog/Text";
inline constexpr const char* kOkButton = "MessagePanel/MessageDialog/OkButton";

inline constexpr const char* kLoadingImage = "LoadingImage";

// The home screen's ways to the dive log and the fish guide.
inline constexpr const char* kHomeLogButton = "Home/LogButton";
inline constexpr const char* kHomeGuideButton = "Home/GuideButton";
inline constexpr const char* kHomeUpdateButton = "Home/UpdateButton";  // shown while a new build waits

// The dive log: the list of dives on the left, the chosen dive's chart and figures on the right, the
// personal bests under them.
inline constexpr const char* kLogPanel = "LogPanel";
inline constexpr const char* kLogCloseButton = "LogPanel/Header/CloseButton";
inline constexpr const char* kLogCoinsText = "LogPanel/Header/Coins/Text";
inline constexpr const char* kLogList = "LogPanel/List";
inline constexpr const char* kLogEmptyText = "LogPanel/EmptyText";
inline constexpr const char* kLogDetail = "LogPanel/Detail";
inline constexpr const char* kLogDetailTitle = "LogPanel/Detail/TitleText";
inline constexpr const char* kLogChart = "LogPanel/Detail/ProfileChart";
inline constexpr const char* kLogFiguresText = "LogPanel/Detail/FiguresText";
inline constexpr const char* kLogDetailText = "LogPanel/Detail/DetailText";
inline constexpr const char* kLogBestsText = "LogPanel/Bests/Text";
// The list shows this many rows at once, from one more slot than that (a row half scrolled out hides),
// each filled with whichever dive scrolls into it; a row's parts are "DateText", "SiteText", "DepthText" and
// "ResultText".
inline constexpr int kLogRows = 5;
inline constexpr float kLogRowHeight = 160.0f;
inline std::string logRowPath(int slot) {
    return std::string(kLogList).append("/Row").append(std::to_string(slot));
}

// The fish guide: a card a species, "GuidePanel/Cards/Card0" .., each with "Picture", "NameText",
// "StateText", "HeaviestText", "AboutText" and "TrophyText" (shown once a trophy of it is landed).
inline constexpr const char* kGuidePanel = "GuidePanel";
inline constexpr const char* kGuideCloseButton = "GuidePanel/Header/CloseButton";
inline constexpr const char* kGuideCoinsText = "GuidePanel/Header/Coins/Text";
inline constexpr const char* kGuideCards = "GuidePanel/Cards";
// Under a card: the player's newest picture of a catch of the species, in the drawing's place.
inline constexpr const char* kGuideCatchPhoto = "PictureWell/CatchPhoto";
inline std::string guideCardPath(int i) {
    return std::string(kGuideCards).append("/Card").append(std::to_string(i));
}

// The album: a grid of the pictures, newest first, that the finger scrolls by rows; a tap shows one full
// size over it with its caption, and the ways to delete or share it. The grid shows this many rows of
// cells at once, from one more row of slots than that (a row half scrolled out hides), each cell
// "Grid/Cell<k>" with its "Picture" and "Text" (a line on the picture that cannot be shown).
inline constexpr const char* kHomeAlbumButton = "Home/AlbumButton";
inline constexpr const char* kAlbumPanel = "AlbumPanel";
inline constexpr const char* kAlbumCloseButton = "AlbumPanel/Header/CloseButton";
inline constexpr const char* kAlbumCoinsText = "AlbumPanel/Header/Coins/Text";
inline constexpr const char* kAlbumGrid = "AlbumPanel/Grid";
inline constexpr const char* kAlbumEmptyText = "AlbumPanel/EmptyText";
inline constexpr const char* kAlbumViewer = "AlbumPanel/Viewer";
inline constexpr const char* kAlbumViewerCloseButton = "AlbumPanel/Viewer/Header/CloseButton";
inline constexpr const char* kAlbumViewerCoinsText = "AlbumPanel/Viewer/Header/Coins/Text";
inline constexpr const char* kAlbumPicture = "AlbumPanel/Viewer/Picture";
inline constexpr const char* kAlbumProblemText = "AlbumPanel/Viewer/ProblemText";
inline constexpr const char* kAlbumCaptionText = "AlbumPanel/Viewer/CaptionText";
inline constexpr const char* kAlbumDeleteButton = "AlbumPanel/Viewer/DeleteButton";
inline constexpr const char* kAlbumShareButton = "AlbumPanel/Viewer/ShareButton";
inline constexpr int kAlbumColumns = 4;
inline constexpr int kAlbumRows = 3;
inline constexpr float kAlbumCellWidth = 420.0f;
inline constexpr float kAlbumCellHeight = 250.0f;
inline std::string albumCellPath(int slot) {
    return std::string(kAlbumGrid).append("/Cell").append(std::to_string(slot));
}

// The chosen dive's pictures, in the personal bests' place while it has some:
// "LogPanel/Bests/Photos/Photo<k>".
inline constexpr const char* kLogBestsTitle = "LogPanel/Bests/Title";
inline constexpr const char* kLogPhotos = "LogPanel/Bests/Photos";
inline constexpr int kLogPhotoSlots = 4;
inline std::string logPhotoPath(int slot) {
    return std::string(kLogPhotos).append("/Photo").append(std::to_string(slot));
}

// The parts of one entry, under the entry itself.
inline constexpr const char* kNameText = "NameText";
inline constexpr const char* kPurchaseButton = "PurchaseButton";
inline constexpr const char* kPriceText = "PurchaseButton/PriceText";
inline constexpr const char* kEquipButton = "EquipButton";
inline constexpr const char* kEquippedImage = "EquippedImage";
inline constexpr const char* kSelectedImage = "SelectedImage";
inline constexpr const char* kReqText = "ReqText";
inline constexpr const char* kMissionsText = "MissionsText";  // a marker's stars, shown while it is open

// The entries, named after what they stand for.
inline std::string categoryPath(std::string_view categoryName) {
    return std::string(kCategoryRoot).append("/").append(categoryName);
}
inline std::string itemPath(std::string_view itemCode) {
    return std::string(kItemRoot).append("/").append(itemCode);
}
inline std::string markerName(int levelIndex) {
    return "Marker" + std::to_string(levelIndex);
}
inline std::string markerPath(int levelIndex) {
    return std::string(kMap).append("/").append(markerName(levelIndex));
}

// Every fixed path above, for the check that the canvas builds each one.
inline constexpr const char* kAll[] = {
    kHome,
    kHomeCoinsText,
    kHomeXpText,
    kHomeShopButton,
    kHomeMapButton,
    kHomeDiveButton,
    kHomeSiteText,
    kHomeUpdateButton,
    kCategoryPanel,
    kCategoryCoinsText,
    kCategoryCloseButton,
    kCategoryRoot,
    kItemPanel,
    kItemCoinsText,
    kItemCloseButton,
    kItemTitleText,
    kItemRoot,
    kMapPanel,
    kMapCoinsText,
    kMapCloseButton,
    kMap,
    kMapXpText,
    kPlayButton,
    kMissionsList,
    kMissionsTitleText,
    kMissionsCloseButton,
    kMissionsDoneText,
    kConfirmationPanel,
    kConfirmationDialog,
    kConfirmationText,
    kYesButton,
    kNoButton,
    kMessagePanel,
    kMessageDialog,
    kMessageText,
    kOkButton,
    kLoadingImage,
    kHomeLogButton,
    kHomeGuideButton,
    kLogPanel,
    kLogCloseButton,
    kLogList,
    kLogEmptyText,
    kLogDetail,
    kLogDetailTitle,
    kLogChart,
    kLogFiguresText,
    kLogDetailText,
    kLogBestsText,
    kGuidePanel,
    kGuideCloseButton,
    kGuideCards,
    kHomeAlbumButton,
    kAlbumPanel,
    kAlbumCloseButton,
    kAlbumCoinsText,
    kAlbumGrid,
    kAlbumEmptyText,
    kAlbumViewer,
    kAlbumViewerCloseButton,
    kAlbumViewerCoinsText,
    kAlbumPicture,
    kAlbumProblemText,
    kAlbumCaptionText,
    kAlbumDeleteButton,
    kAlbumShareButton,
    kLogPhotos,
};

}  // namespace menuPaths
}  // namespace content
