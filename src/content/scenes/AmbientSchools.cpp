#include "content/scenes/AmbientSchools.h"

#include "content/assets/Textures.h"
#include "content/models/Meshes.h"
#include "content/scenes/LevelTemplates.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "schools/School.h"

namespace content {

using namespace engine;

const MeshPtr& schoolFishMesh() {
    static const MeshPtr mesh = meshes::schoolFish();
    return mesh;
}

void addSchools(GameObject& levelRoot, const LevelEntry& level) {
    if (level.schools.empty()) return;
    GameObject& folder = levelRoot.scene().createObject("Schools", &levelRoot.transform());
    folder.setLayer(kSchoolLayer);
    // Lit and fogged like the rest of the site; the vertex colours shade each fish, a school's own
    // material tints it.
    Material shared("Standard");
    shared.setMainTexture(textures::library().schoolFish);
    for (const schools::SchoolSettings& school : level.schools)
        schools::buildSchool(folder.transform(), school, schoolFishMesh(), shared);
}

}  // namespace content
