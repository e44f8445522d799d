#include "content/scenes/SiteFish.h"

#include <cctype>
#include <string>
#include <tuple>

#include "content/data/FishKinds.h"
#include "content/models/FishModels.h"
#include "content/scenes/Layers.h"
#include "fish/AIPath.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace content {

using namespace engine;

FishManager& addSiteFish(GameObject& siteRoot, const LevelEntry& site,
                         const std::array<fish::FishTemplate, 4>& species) {
    Scene& scene = siteRoot.scene();
    // Fish swim inside the water's trigger volume and want nothing from it; left to report it, every
    // fish's overlap with that one big box would cost the physics more than all the fish together.
    physics::ignoreLayerCollision(kFishLayer, kWaterLayer);
    GameObject& paths = scene.createObject("FishPaths", &siteRoot.transform());
    auto& manager = scene.createObject("FishManager", &siteRoot.transform()).addComponent<FishManager>();
    // The spawner's own fields per species, in the order the data lists them.
    const std::array<std::tuple<fish::FishTemplate*, int*, Ref<AIPath>*>, 4> slots{{
        {&manager.seaBassTemplate, &manager.seaBassCount, &manager.seaBassAIPath},
        {&manager.orataTemplate, &manager.orataCount, &manager.orataAIPath},
        {&manager.barracudaTemplate, &manager.barracudaCount, &manager.barracudaAIPath},
        {&manager.amberjackTemplate, &manager.amberjackCount, &manager.amberjackAIPath},
    }};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::string name = kSpeciesKeys[i];
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        const auto [model, count, path] = slots[i];
        *model = species[i];
        *count = site.siteFish[i].count;
        *path = &fish::buildPath(scene, name + "Path", site.siteFish[i].path, &paths.transform());
    }
    return manager;
}

}  // namespace content
