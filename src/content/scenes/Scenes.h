#pragma once
// The authored scenes, built by code from the content read at start-up.

#include <array>
#include <deque>
#include <map>
#include <string>

#include "content/data/GameData.h"
#include "fish/FishManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/render/Texture.h"

namespace content {

// Everything the scenes are built from: the data files and the templates made from them. It must
// outlive every scene built from it.
struct Content {
    GameData data;
    std::array<fish::FishTemplate, 4> species;  // in the spawner's order
    std::deque<engine::Prefab> levelTemplates;  // level 1 first
    engine::Prefab blood, bubbles, dust;
    engine::Prefab spearShaft;  // what every speargun fires
    // The shop's pictures of the items, by code: made on the menu's first visit and kept, so that the
    // window draws each once in the program's life.
    mutable std::map<std::string, engine::TexturePtr> itemPictures;
    // The species' side views, in the spawner's order, for the fish guide.
    std::array<engine::TexturePtr, 4> fishPictures;

    explicit Content(GameData data);
};

// Every authored scene, by name and build index ("Boot" 0, "Main" 1, "Game" 2).
void registerScenes(engine::SceneRegistry& registry, const Content& content);

void buildGameScene(engine::Scene& scene, const Content& content);
void buildBootScene(engine::Scene& scene);
void buildMainScene(engine::Scene& scene, const Content& content);

}  // namespace content
