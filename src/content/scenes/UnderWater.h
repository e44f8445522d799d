#pragma once
// The underwater look of the dive: the programs of the diver's underwater view, its lens drops, the
// equipment of the diver's camera and the caustic light on each site's floor.

#include "content/data/Levels.h"
#include "platform/core/GameObject.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace content::underwater {

// The shader programs, known to the renderer from the first call on. The GLSL behind each name comes
// with the window's backend.
struct Shaders {
    engine::ShaderPtr blur, edge, fisheye, vortex, drops, caustics;
};
const Shaders& shaders();

// A bump map of water drops on the lens, tall and repeating upwards so it can run down the screen. The
// same pixels on every run.
engine::TexturePtr dropsTexture();
// Bright wavy cells of caustic light, repeating both ways.
engine::TexturePtr causticsTexture();

// The diver's camera gets its underwater view (the water surface found by the level's "Water" trigger
// volume) and its screen effect.
void equipCamera(engine::GameObject& eye);

// A site's caustics: a projector looking down from the surface over the whole floor.
void addCaustics(engine::GameObject& levelRoot, const LevelEntry& level);

}  // namespace content::underwater
