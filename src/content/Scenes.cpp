#include "content/Scenes.h"

namespace content {

void registerScenes(engine::SceneRegistry& registry) {
    // A scene with nothing in it, for smoke runs of the engine until the game's scenes exist.
    registry.add("Empty", 3, [](engine::Scene& scene) { scene.createObject("Empty"); });
}

}  // namespace content
