/*
 * Makes the templates and pictures once from the loaded data, then registers scene builders that
 * read them by reference each time a scene is built.
 */
#include "content/scenes/Scenes.h"

#include "platform/render/TextureLibrary.h"

#include "content/models/FishModels.h"
#include "content/models/SpearShaftModel.h"
#include "content/scenes/Effects.h"
#include "content/scenes/LevelTemplates.h"

namespace content {

// Members initialise in declaration order, data before species, so the species are made from the
// member and not from the moved-from parameter.
Content::Content(GameData data_)
    : data(std::move(data_)), species(fishModels::speciesTemplates(data.species)) {
    for (std::size_t i = 0; i < data.levels.size(); ++i)
        levelTemplates.push_back(levelTemplate(data.levels[i], static_cast<int>(i) + 1, species));
    for (std::size_t i = 0; i < species.size(); ++i)
        fishPictures[i] = engine::textures().find(species[i].settings.fishImage.name);
    blood = effects::blood();
    bubbles = effects::bubbles();
    dust = effects::dust();
    spearShaft = spearShaftTemplate();
}

// The menu and game builders keep a reference to the content, so it must live as long as the
// registry can call them.
void registerScenes(engine::SceneRegistry& registry, const Content& content) {
    registry.add("Boot", 0, [](engine::Scene& scene) { buildBootScene(scene); });
    registry.add("Main", 1, [&content](engine::Scene& scene) { buildMainScene(scene, content); });
    registry.add("Game", 2, [&content](engine::Scene& scene) { buildGameScene(scene, content); });
    // A scene with nothing in it, for smoke runs of the engine.
    registry.add("Empty", 3, [](engine::Scene& scene) { scene.createObject("Empty"); });
}

}  // namespace content
