#pragma once
// The authored scenes, built by code from the content read at start-up.

#include <deque>

#include "content/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"

namespace content {

// Everything the scenes are built from: the data files and the templates made from them. It must
// outlive every scene built from it.
struct Content {
    GameData data;
    std::deque<engine::Prefab> levelTemplates;  // level 1 first
    engine::Prefab blood, bubbles, dust;

    explicit Content(GameData data);
};

// Every authored scene, by name and build index ("Boot" 0, "Main" 1, "Game" 2).
void registerScenes(engine::SceneRegistry& registry, const Content& content);

void buildGameScene(engine::Scene& scene, const Content& content);
void buildBootScene(engine::Scene& scene);
void buildMainScene(engine::Scene& scene, const Content& content);

}  // namespace content
