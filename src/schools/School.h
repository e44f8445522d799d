#pragma once
// Builds an ambient school from its settings: the school object with its GlobalFlock, the folder its
// fish go in, the target they swim around and whatever moves it. Every school draws the one mesh it is
// handed, with a material of its own in the look's colour.

#include <string>

#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "schools/SchoolSettings.h"

class GlobalFlock;

namespace schools {

// The school's own copy of the shared material, in the look's colour.
engine::MaterialPtr schoolMaterial(const engine::Material& shared, const SchoolSettings& settings);

// One fish on `layer`: the flocking component and the swimming wave on the root, the mesh on a child
// "Body" scaled to the look (the root's own scale is the school's to set).
engine::Prefab fishTemplate(const SchoolSettings& settings, engine::MeshPtr mesh,
                            engine::MaterialPtr material, int layer = 0);

// Under `parent`, every object and fish on its layer:
//   <name>            GlobalFlock, at settings.position
//     Fish            the fish, made when the school starts
//     Target          what they swim around (the random mover's first child, with that mover)
//     Mover / Waypoints
GlobalFlock& buildSchool(engine::Transform& parent, const SchoolSettings& settings, engine::MeshPtr mesh,
                         const engine::Material& sharedMaterial);

}  // namespace schools
