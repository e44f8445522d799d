#pragma once
// Every picture the scenes use, painted by code: no image files ship with the game. Each is a pure
// function of its seed, so the same bytes come out on every run, and each is painted only when its pixels
// are first read (the window's backend uploading it), so a headless run paints none.
//
// Where they go, and the material properties the renderer's shaders read them from:
//   "_MainTex"    the surface's picture, multiplied by the material's "_Color". Kept light and nearly
//                 grey, so the authored colours (a level's sand and water, an item's colour) still decide
//                 the look: sand, rock, water, boat, sea grass, gear.
//   "_DetailTex"  a finer pattern around mid grey (0.5 is neutral: the shader doubles it), tiled on top:
//                 the sand's grain on the floor, the ripples on the water surface. The renderer scrolls
//                 the water's textures by their offsets.
//   ParticleSystem::texture   a soft round dot for bubbles, blood and dust (white, shape in alpha).
//   Sprites (engine::textures(), by name)   the crosshair ring, the joystick's base and knob, the coin,
//                 the tutorial's pointer; the menu's backdrop, the chart of the coast, the lock of a
//                 closed site and the ring round the chosen one.
//
// Sizes stay at 64 to 256 pixels a side so that painting all of them takes a few milliseconds.

#include <cstdint>
#include <span>

#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace content::textures {

struct Library {
    engine::TexturePtr sand, sandDetail, rock, water, waterDetail, boat, seaGrass, gear;
    engine::TexturePtr softDot;
    engine::TexturePtr schoolFish;
    engine::TexturePtr crosshair, joystickBase, joystickKnob, coin, pointer;
    engine::TexturePtr menuBackdrop, coastMap, lock, ring;
    engine::TexturePtr maskRim;
};

// The painters' building blocks, shared by every procedural picture: a hash of a cell and a seed (the
// same cell always gets the same value), the same in [0, 1), and a cell index wrapped into [0, n).
std::uint32_t hash(int x, int y, std::uint32_t seed);
float hash01(int x, int y, std::uint32_t seed);
int wrap(int v, int n);

// Made once, on first use; each picture is painted when first drawn.
const Library& library();

// The mask rim is clear in its middle: this part of it, as [min u, min v, max u, max v], a texel inside
// its clear lens all round (so filtering reads nothing but clear there either). The canvas draws only the
// frame around it: over a phone's whole screen, a blended picture that is mostly clear costs more than
// the 3D view's copies.
inline constexpr engine::Vec4 kMaskRimClear{25.0f / 160.0f, 19.0f / 90.0f, 135.0f / 160.0f, 71.0f / 90.0f};

// A sprite showing the whole of `texture`, which is registered under its name in engine::textures() so
// the user-interface renderer finds it.
engine::ui::Sprite sprite(const engine::TexturePtr& texture);

// Every painter with the name of what it paints, for tests and benchmarks; library() calls each once.
// Each call gives a fresh texture, painted when its pixels are read.
struct Painter {
    const char* name;
    engine::TexturePtr (*paint)();
};
std::span<const Painter> painters();

}  // namespace content::textures
