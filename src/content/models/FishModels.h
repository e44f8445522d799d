#pragma once
// The four species' models, built by code from data/fish.json: a body bent by the swimming wave, its
// fins, two eyes, a painted skin, the colliders the shot reads, and the level-end window's picture of
// it. Everything is a pure function of the species' data, so a fish looks the same on every run.

#include <array>
#include <string>

#include "content/data/FishKinds.h"
#include "fish/FishManager.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace content::fishModels {

// Where a fish's parts are, in its own space (snout towards +z, centred on the origin along z), at scale
// factor 1.
struct Anatomy {
    float length = 0.0f;
    engine::Vec3 head{0.0f};  // the middle of the head, behind the eyes
    float headRadius = 0.0f;
    engine::Vec3 spine{0.0f};  // the middle of the back's muscle, above the backbone
    float spineRadius = 0.0f;
    float spineLength = 0.0f;
    engine::Vec3 bodyCenter{0.0f};
    float bodyRadius = 0.0f;  // of the capsule around the body
    float bodyLength = 0.0f;  // tip to tip of that capsule
    engine::Vec3 tail{0.0f};  // the root of the tail fin
    engine::Vec3 rightEye{0.0f};
    float eyeRadius = 0.0f;
};
Anatomy anatomy(const FishShape& shape);

// The body and fins as one mesh, so the swimming wave bends them together. The uvs are the skin's: u
// along the body (0 at the snout), v the rise around it from the belly up (fins sample a strip of their
// own colour at the top of the skin).
engine::MeshPtr body(const FishShape& shape);
// One eye, its pupil looking along +x, and its picture: the pupil and the iris round it.
engine::MeshPtr eye(const FishShape& shape);
engine::TexturePtr eyePicture(const FishShape& shape, std::string name);
// The skin: the colours from belly to back, scales, the gill cover and the species' markings. Painted
// when its pixels are first read.
engine::TexturePtr skin(const FishShape& shape, std::string name);

// A species as the spawner makes it: the model (a kinematic rigid body that only serves for contacts,
// the body's capsule with the "Head" and "Spine" zones beside it, "Tail", the "Blood" anchor, two eyes
// with their twitch, the swimming animation) and its fish's settings, the picture among them: a side view
// of the model, registered under the picture's name and drawn only when first shown.
fish::FishTemplate speciesTemplate(const SpeciesEntry& species);
std::array<fish::FishTemplate, 4> speciesTemplates(const SpeciesData& species);

}  // namespace content::fishModels
