#pragma once
// The ambient schools of a dive site, part of its level template: every school of the site's data under
// a "Schools" object of the level, all drawing one shared fish mesh, each with a material of its own.

#include "content/data/Levels.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"

namespace content {

// The one mesh every school fish of every site draws.
const engine::MeshPtr& schoolFishMesh();

void addSchools(engine::GameObject& levelRoot, const LevelEntry& level);

}  // namespace content
