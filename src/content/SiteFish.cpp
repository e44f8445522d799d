#include "content/SiteFish.h"

#include <cctype>
#include <string>

#include "content/FishModels.h"
#include "content/LevelTemplates.h"
#include "content/data/Species.h"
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
    physics::ignoreLayerCollision(fishModels::kFishLayer, kWaterLayer);
    GameObject& paths = scene.createObject("FishPaths", &siteRoot.transform());
    std::array<AIPath*, 4> path{};
    for (std::size_t i = 0; i < path.size(); ++i) {
        std::string name = kSpeciesKeys[i];
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        path[i] = &fish::buildPath(scene, name + "Path", site.siteFish[i].path, &paths.transform());
    }
    auto& manager = scene.createObject("FishManager", &siteRoot.transform()).addComponent<FishManager>();
    manager.seaBassTemplate = species[0];
    manager.seaBassCount = site.siteFish[0].count;
    manager.seaBassAIPath = path[0];
    manager.orataTemplate = species[1];
    manager.orataCount = site.siteFish[1].count;
    manager.orataAIPath = path[1];
    manager.barracudaTemplate = species[2];
    manager.barracudaCount = site.siteFish[2].count;
    manager.barracudaAIPath = path[2];
    manager.amberjackTemplate = species[3];
    manager.amberjackCount = site.siteFish[3].count;
    manager.amberjackAIPath = path[3];
    return manager;
}

}  // namespace content
