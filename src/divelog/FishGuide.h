#pragma once
// The menu's fish guide: a card for each species with its picture, its name, whether the player has met
// it and landed it, the heaviest landed, a trophy mark once one is landed, and a line about it. A species
// never met shows as a silhouette.

#include <string>
#include <vector>

#include "divelog/MenuPanel.h"

namespace divelog {

struct AlbumEntry;

class FishGuide : public MenuPanel {
public:
    static FishGuide* ins;
    std::vector<std::string> speciesNames;  // a card each, in the cards' order
    std::vector<float> trophyWeights;       // grams, likewise

    void open();

protected:
    void awake() override;
    void onDestroy() override;
    const char* closeButtonPath() const override;

private:
    void showCatchPicture(engine::GameObject* card, const AlbumEntry* entry);
};

}  // namespace divelog
