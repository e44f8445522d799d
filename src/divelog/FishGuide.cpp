/*
 * Fills the guide's cards afresh from the saved log and album each time it opens, so a card shows
 * what was stored at that moment. A species' index ties the parts together: its name is the key
 * into both stores, and the same index picks its card and its trophy weight. open() goes through
 * the cards in that order and passes each one's newest catch to showCatchPicture(), which chooses
 * between the photograph and the drawing.
 */
#include "divelog/FishGuide.h"

#include "content/ui/MenuCanvas.h"
#include "divelog/Album.h"
#include "divelog/AlbumScreen.h"
#include "divelog/DiveLog.h"
#include "flow/Saved.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"

using namespace engine;
namespace paths = content::menuPaths;

namespace divelog {
namespace {

// The picture drawn in one dark colour: the shape of a fish not yet met.
constexpr Color kSilhouette{0.01f, 0.05f, 0.09f, 0.92f};

}  // namespace

FishGuide* FishGuide::ins = nullptr;

void FishGuide::awake() {
    ins = this;
}

void FishGuide::onDestroy() {
    // A guide destroyed after another has taken its place must not clear the newer one's pointer.
    if (ins == this) ins = nullptr;
}

void FishGuide::showCatchPicture(GameObject* card, const AlbumEntry* entry) {
    // The player's own picture of a catch of the species, in the place of the drawing.
    const TexturePtr thumb = entry ? AlbumScreen::thumbnail(entry->file, 192, 108) : nullptr;
    auto* photo = ui::component<ui::Image>(card, paths::kGuideCatchPhoto);
    // Both pictures are switched before the early return, so a card whose photograph is gone goes
    // back to its drawing.
    ui::show(card, paths::kGuideCatchPhoto, thumb != nullptr);
    ui::show(card, "PictureWell/Picture", thumb == nullptr);
    if (!photo || !thumb) return;
    engine::textures().add(thumb);
    photo->sprite = {thumb->name, Vec2(static_cast<float>(thumb->width), static_cast<float>(thumb->height))};
}

const char* FishGuide::closeButtonPath() const {
    return paths::kGuideCloseButton;
}

void FishGuide::open() {
    const DiveLog log = DiveLog::load();
    const Album album = Album::load();
    gameObject().setActive(true);
    GameObject* root = canvas();
    ui::setText(root, paths::kGuideCoinsText, std::to_string(saved::coins.read()));
    for (std::size_t i = 0; i < speciesNames.size(); ++i) {
        GameObject* card = ui::child(root, paths::guideCardPath(static_cast<int>(i)));
        const SpeciesState state = log.species(speciesNames[i]);
        if (auto* picture = ui::component<ui::Image>(card, "PictureWell/Picture"))
            picture->color = state.seen ? Color::white() : kSilhouette;
        // Landed outranks seen for the text, while the silhouette above depends on seen alone.
        std::string line = "Not seen yet";
        if (state.landed > 0)
            line = "Landed " + std::to_string(state.landed) + (state.landed == 1 ? " time" : " times");
        else if (state.seen)
            line = "Seen, not landed yet";
        ui::setText(card, "StateText", line);
        showCatchPicture(card, album.newestCatch(speciesNames[i]));
        const auto best = log.bests().heaviest.find(speciesNames[i]);
        const bool any = best != log.bests().heaviest.end();
        // A best of 2500 grams reads "Heaviest 2.50 kg"; with none the text is written empty,
        // which clears what an earlier opening left.
        ui::setText(
            card, "HeaviestText",
            any ? "Heaviest " + ui::format(best->second.value / 1000.0f, "F2") + " kg" : std::string());
        // A heaviest logged before trophies were weighed is one still, when over the weight.
        const bool trophy = any && (best->second.trophy ||
                                    (i < trophyWeights.size() && best->second.value > trophyWeights[i]));
        // A species without an entry in trophyWeights can get the mark only from the logged flag.
        // A weight equal to the limit is not over it.
        ui::show(card, "TrophyText", trophy);
    }
}

}  // namespace divelog
