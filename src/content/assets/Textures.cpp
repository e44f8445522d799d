#include "content/assets/Textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/render/TextureLibrary.h"

namespace content::textures {

using engine::Color;
using engine::Texture;
using engine::TexturePtr;
using engine::Vec2;

std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// [0, 1) for a cell and a seed.
float hash01(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) >> 8) / static_cast<float>(1u << 24);
}

int wrap(int v, int n) {
    return ((v % n) + n) % n;
}

namespace {

constexpr float kTau = 6.2831853f;

float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Value noise in [0, 1] on a lattice of `period` cells that wraps, so a texture that repeats shows no seam.
float tileNoise(float x, float y, int period, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    auto at = [&](int i, int j) { return hash01(wrap(ix + i, period), wrap(iy + j, period), seed); };
    const float a = at(0, 0), b = at(1, 0), c = at(0, 1), d = at(1, 1);
    return (a + (b - a) * tx) * (1.0f - ty) + (c + (d - c) * tx) * ty;
}

// Octaves of tiling noise over texture coordinates in [0, 1): the coarsest has `period` cells a side.
float fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        const int p = period << o;
        sum += amplitude * tileNoise(u * static_cast<float>(p), v * static_cast<float>(p), p,
                                     seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amplitude;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

// How much of a pixel `width` wide lies inside a shape whose signed distance (negative inside) is `d`.
float cover(float d, float width) {
    return std::clamp(0.5f - d / width, 0.0f, 1.0f);
}

float grey(float l) {
    return std::clamp(l, 0.0f, 1.0f);
}

// Calls `at(u, v, x, y)` for the centre of every pixel (u, v in [0, 1), row 0 at the bottom).
// The picture is painted when its pixels are first read (a backend uploading it, a test), not now.
template <class At>
TexturePtr paint(const char* name, int width, int height, bool repeat, At at) {
    auto t = std::make_shared<Texture>(name, width, height, [at](Texture& t) {
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(t.width);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height);
                t.setPixel(x, y, at(u, v, x, y));
            }
    });
    t->repeat = repeat;
    return t;
}

// A round picture: `at(p, r, px)` gets the point in [-1, 1]² (y up), its distance from the centre and
// the size of a pixel in those units.
template <class At>
TexturePtr paintRound(const char* name, int size, At at) {
    const float px = 2.0f / static_cast<float>(size);
    return paint(name, size, size, false, [at, px](float u, float v, int, int) {
        const Vec2 p{u * 2.0f - 1.0f, v * 2.0f - 1.0f};
        return at(p, std::sqrt(p.x * p.x + p.y * p.y), px);
    });
}

// Rippled sand with darker grains, a warm near-white that the level's sand colour tints.
TexturePtr sand() {
    return paint("Sand", 256, 256, true, [](float u, float v, int x, int y) {
        const float n = fbm(u, v, 4, 4, 11u);
        const float ripple = std::sin(kTau * (v * 5.0f + 0.8f * fbm(u, v, 2, 2, 12u)));
        const float grain = hash01(x, y, 13u) - 0.5f;
        const float speck = hash01(x, y, 14u) > 0.985f ? -0.18f : 0.0f;
        const float l = 0.86f + 0.16f * (n - 0.5f) + 0.035f * ripple + 0.07f * grain + speck;
        return Color{grey(l), grey(l * 0.98f), grey(l * 0.93f), 1.0f};
    });
}

// The sand's grain up close, around neutral grey.
TexturePtr sandDetail() {
    return paint("SandDetail", 128, 128, true, [](float u, float v, int x, int y) {
        const float l = 0.5f + 0.16f * (hash01(x, y, 15u) - 0.5f) + 0.16f * (fbm(u, v, 8, 3, 16u) - 0.5f);
        return Color{grey(l), grey(l), grey(l), 1.0f};
    });
}

// Mottled stone with dark cracks and a hint of growth on the lighter patches.
TexturePtr rock() {
    return paint("Rock", 128, 128, true, [](float u, float v, int x, int y) {
        const float n = fbm(u, v, 4, 5, 21u);
        const float ridge = 1.0f - std::fabs(2.0f * fbm(u, v, 3, 4, 22u) - 1.0f);
        const float crack = std::clamp((ridge - 0.9f) / 0.07f, 0.0f, 1.0f);
        const float l = 0.72f + 0.5f * (n - 0.5f) - 0.35f * crack + 0.06f * (hash01(x, y, 23u) - 0.5f);
        const float moss = 0.12f * std::max(0.0f, n - 0.58f);
        return Color{grey(l - moss), grey(l + moss), grey(l * 1.02f - moss), 1.0f};
    });
}

// Soft light and dark patches on the water, nearly white: the level's surface colour does the rest.
TexturePtr water() {
    return paint("Water", 128, 128, true, [](float u, float v, int, int) {
        const float l = 0.88f + 0.24f * (fbm(u, v, 4, 4, 31u) - 0.5f);
        return Color{grey(l * 0.97f), grey(l), grey(l), 1.0f};
    });
}

// Crossing ripples around neutral grey; whole wave numbers keep them seamless when tiled and scrolled.
TexturePtr waterDetail() {
    return paint("WaterDetail", 128, 128, true, [](float u, float v, int, int) {
        const float warp = kTau * 0.6f * fbm(u, v, 4, 3, 32u);
        const float s = 0.45f * std::sin(kTau * (3.0f * u + 2.0f * v) + warp) +
                        0.35f * std::sin(kTau * (-2.0f * u + 5.0f * v) + warp * 1.3f) +
                        0.2f * std::sin(kTau * (7.0f * u - 3.0f * v) + warp * 0.7f);
        const float l = 0.5f + 0.13f * s;
        return Color{grey(l), grey(l), grey(l), 1.0f};
    });
}

// A painted wooden hull: planks along the length (u), dark seams between them, worn patches.
TexturePtr boat() {
    constexpr int kPlanks = 7;
    return paint("Boat", 128, 128, false, [](float u, float v, int x, int y) {
        const float across = v * kPlanks;
        const int plank = static_cast<int>(std::floor(across));
        const float edge =
            std::min(across - static_cast<float>(plank), 1.0f - (across - static_cast<float>(plank)));
        const float seam = edge < 0.06f ? 0.7f : 1.0f;
        const float shade = 0.03f * (hash01(plank, 0, 41u) - 0.5f) * 2.0f;
        const float grain = 0.04f * (tileNoise(u * 32.0f, v * 4.0f, 32, 42u) - 0.5f);
        const float wear = fbm(u, v, 4, 3, 43u) > 0.68f ? -0.12f : 0.0f;
        const float l = (0.93f + shade + grain + wear + 0.02f * (hash01(x, y, 44u) - 0.5f)) * seam;
        return Color{grey(l), grey(l * 0.99f), grey(l * 0.96f), 1.0f};
    });
}

// A blade of sea grass: u across, v from root to tip; a light midrib, fine streaks, a paler tip.
TexturePtr seaGrass() {
    return paint("SeaGrass", 64, 128, false, [](float u, float v, int, int) {
        const float midrib = 1.0f - std::fabs(u - 0.5f) * 2.0f;
        const float streak = std::sin(kTau * (u * 6.0f + 0.5f * fbm(u, v, 2, 2, 51u)));
        const float l = 0.76f + 0.15f * midrib * midrib + 0.05f * streak + 0.1f * v;
        return Color{grey(l * (0.95f + 0.12f * v)), grey(l), grey(l * (1.0f - 0.12f * v)), 1.0f};
    });
}

// A fine weave for the diver's gear: neoprene, straps, the gun's stock.
TexturePtr gear() {
    return paint("Gear", 64, 64, true, [](float, float, int x, int y) {
        const bool over = ((x / 4) + (y / 4)) % 2 == 0;
        const float thread = over ? 0.04f * std::sin(kTau * static_cast<float>(x % 4) / 4.0f)
                                  : 0.04f * std::sin(kTau * static_cast<float>(y % 4) / 4.0f);
        const float l = 0.86f + (over ? 0.03f : -0.03f) + thread + 0.04f * (hash01(x, y, 61u) - 0.5f);
        return Color{grey(l), grey(l), grey(l), 1.0f};
    });
}

// White with a soft round falloff in alpha, reaching nothing at the edge: bubbles, blood and dust.
TexturePtr softDot() {
    return paintRound("SoftDot", 64, [](Vec2, float r, float) {
        const float k = std::max(0.0f, 1.0f - r * r);
        return Color{1.0f, 1.0f, 1.0f, k * k};
    });
}

// The mask's rim at the edge of the view, stretched over the screen: clear inside the lens's rounded
// shape, shading softly to a dark, faintly blue frame at the edges and darkest in the corners.
TexturePtr maskRim() {
    return paint("MaskRim", 160, 90, false, [](float u, float v, int, int) {
        // Distance outside a rounded rectangle a little inside the picture, in its height's units.
        const float aspect = 16.0f / 9.0f;
        const float x = std::fabs(u - 0.5f) * 2.0f * aspect, y = std::fabs(v - 0.5f) * 2.0f;
        const float hx = aspect - 0.34f, hy = 0.66f, corner = 0.3f;
        const float dx = std::max(x - (hx - corner), 0.0f), dy = std::max(y - (hy - corner), 0.0f);
        const float outside = std::sqrt(dx * dx + dy * dy) - corner;
        const float t = std::clamp(outside / 0.34f + 0.15f, 0.0f, 1.0f);
        const float shade = t * t * (3.0f - 2.0f * t);
        return Color{0.02f, 0.05f, 0.08f, 0.55f * shade};
    });
}

// The skin of a school fish: u from the tail to the snout, v from the belly to the back. Rows of small
// bright-edged scales and a faint line along the flank, near white: the mesh's colours shade it.
TexturePtr schoolFish() {
    return paint("SchoolFish", 64, 32, false, [](float u, float v, int x, int y) {
        const float row = v * 10.0f;
        const float shift = static_cast<int>(std::floor(row)) % 2 == 0 ? 0.0f : 0.5f;
        const float cu = u * 28.0f + shift - std::floor(u * 28.0f + shift) - 0.5f;
        const float cv = row - std::floor(row) - 0.5f;
        const float rim =
            std::clamp(1.0f - std::fabs(std::sqrt(cu * cu + cv * cv) - 0.45f) * 8.0f, 0.0f, 1.0f);
        const float line = std::clamp(1.0f - std::fabs(v - 0.55f) * 40.0f, 0.0f, 1.0f);
        const float l = 0.9f + 0.1f * rim - 0.2f * line + 0.03f * (hash01(x, y, 71u) - 0.5f);
        return Color{grey(l), grey(l), grey(l * 1.02f), 1.0f};
    });
}

// A ring with four short ticks pointing in; the red dot in the middle is an image of its own.
TexturePtr crosshair() {
    return paintRound("CrosshairRing", 128, [](Vec2 p, float r, float px) {
        const float ring = cover(std::fabs(r - 0.8f) - 0.05f, px);
        const float along = std::max(std::fabs(p.x), std::fabs(p.y));
        const float sideways = std::min(std::fabs(p.x), std::fabs(p.y));
        const float tick = cover(std::max(sideways - 0.045f, std::fabs(along - 0.56f) - 0.13f), px);
        return Color{1.0f, 1.0f, 1.0f, std::max(ring, tick)};
    });
}

// The joystick's base: a faint disc inside a bright rim.
TexturePtr joystickBase() {
    return paintRound("JoystickBase", 256, [](Vec2, float r, float px) {
        const float disc = cover(r - 0.97f, px);
        const float rim = cover(std::fabs(r - 0.925f) - 0.045f, px);
        const float fill = 0.45f + 0.2f * r;
        return Color{1.0f, 1.0f, 1.0f, std::max(disc * fill, rim)};
    });
}

// The knob: a solid disc, lit from the upper left, with a slightly darker rim.
TexturePtr joystickKnob() {
    return paintRound("JoystickKnob", 128, [](Vec2 p, float r, float px) {
        const float dx = p.x + 0.3f, dy = p.y - 0.3f;
        const float highlight = 0.15f * std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 0.6f);
        const float rim = r > 0.85f ? 0.88f : 1.0f;
        const float l = (0.9f - 0.15f * r * r + highlight) * rim;
        return Color{grey(l), grey(l), grey(l), cover(r - 0.97f, px)};
    });
}

// A coin in light grey relief that the icon's gold colour tints: a bevelled rim, an inner ring and a wave.
TexturePtr coin() {
    return paintRound("Coin", 128, [](Vec2 p, float r, float px) {
        float l = 0.86f + 0.12f * (p.y - p.x) * 0.5f;
        if (r > 0.8f) l *= 0.86f + 0.1f * (p.y - p.x) * 0.5f;  // the rim catches the light from above left
        l *= 1.0f - 0.3f * cover(std::fabs(r - 0.7f) - 0.025f, px);
        const float wave = std::fabs(p.y - 0.14f * std::sin(p.x * 7.0f)) - 0.07f;
        l *= 1.0f - 0.25f * cover(std::max(wave, r - 0.55f), px);
        return Color{grey(l), grey(l), grey(l), cover(r - 0.97f, px)};
    });
}

// The tutorial's pointer: a bold arrow pointing right, at the button it draws the eye to.
TexturePtr pointer() {
    return paintRound("Pointer", 128, [](Vec2 p, float, float px) {
        const float shaft = std::max({-0.85f - p.x, p.x - 0.3f, std::fabs(p.y) - 0.2f});
        // The head's slanted sides, as distances (the slope 0.55 / 0.7 normalised).
        const float side = (std::fabs(p.y) - 0.7857f * (0.9f - p.x)) * 0.786f;
        const float head = std::max(0.2f - p.x, side);
        return Color{1.0f, 1.0f, 1.0f, cover(std::min(shaft, head), px)};
    });
}

// The menu's backdrop: open water, bright under the surface and deep blue below, with shafts of light.
TexturePtr menuBackdrop() {
    return paint("MenuBackdrop", 256, 256, false, [](float u, float v, int x, int y) {
        const float depth = 1.0f - v;
        const Color top{0.13f, 0.58f, 0.74f, 1.0f}, bottom{0.02f, 0.11f, 0.24f, 1.0f};
        const float t = std::pow(depth, 0.8f);
        // Rays fan out from above the top middle and fade with depth.
        const float angle = std::atan2(u - 0.5f, 1.35f - v);
        const float rays =
            std::pow(std::max(0.0f, std::sin(angle * 23.0f + 3.0f * fbm(u, 0.0f, 4, 2, 71u))), 6.0f);
        const float light = 0.12f * rays * (1.0f - t) + 0.01f * (hash01(x, y, 72u) - 0.5f);
        const Color c = engine::lerp(top, bottom, t);
        return Color{grey(c.r + light), grey(c.g + light), grey(c.b + light), 1.0f};
    });
}

// A chart of the coast: land along the top and the left, a bay, a headland, the water lighter in the
// shallows with depth lines offshore, a beach and surf along the shore.
TexturePtr coastMap() {
    return paint("CoastMap", 512, 256, false, [](float u, float v, int x, int y) {
        auto bump = [](float at, float centre, float width) {
            const float d = (at - centre) / width;
            return std::exp(-d * d);
        };
        const float coast = 0.8f + 0.08f * bump(u, 0.43f, 0.1f) - 0.16f * bump(u, 0.7f, 0.08f) -
                            0.5f * bump(u, 0.0f, 0.1f) + 0.05f * (fbm(u, 0.3f, 4, 3, 81u) - 0.5f);
        const float d = v - coast + 0.03f * (fbm(u, v, 8, 3, 82u) - 0.5f);  // above 0: land
        Color c;
        if (d > 0.02f) {
            const float n = fbm(u, v, 6, 4, 83u);
            const float hill = std::clamp((d - 0.02f) * 6.0f, 0.0f, 1.0f);
            c = {0.36f + 0.25f * hill * n, 0.55f - 0.1f * hill + 0.1f * n, 0.3f, 1.0f};
        } else if (d > 0.0f) {
            c = {0.93f, 0.86f, 0.64f, 1.0f};
        } else {
            const float off = std::clamp(-d / 0.75f, 0.0f, 1.0f);
            const float t = std::sqrt(off);
            const Color shallow{0.27f, 0.74f, 0.8f, 1.0f}, deep{0.05f, 0.24f, 0.45f, 1.0f};
            c = engine::lerp(shallow, deep, t);
            const float line = std::fabs(std::fmod(off * 7.0f, 1.0f) - 0.5f);
            if (off > 0.08f && off < 0.98f && line > 0.47f) c = engine::lerp(c, Color::white(), 0.12f);
            if (d > -0.008f) c = engine::lerp(c, Color{0.92f, 0.97f, 1.0f, 1.0f}, 0.6f);  // surf
        }
        // A fine grid, as on a chart, and a little grain.
        const bool grid = x % 64 == 0 || y % 64 == 0;
        const float l = (grid ? 1.08f : 1.0f) + 0.03f * (hash01(x, y, 84u) - 0.5f);
        return Color{grey(c.r * l), grey(c.g * l), grey(c.b * l), 1.0f};
    });
}

// A padlock, white for the image's colour to tint: a shackle over a solid body with a keyhole.
TexturePtr lock() {
    return paintRound("Lock", 64, [](Vec2 p, float, float px) {
        const float body = std::max(std::fabs(p.x) - 0.62f, std::fabs(p.y + 0.32f) - 0.5f);
        const float dy = std::max(p.y - 0.2f, 0.0f);
        const float arc = std::fabs(std::sqrt(p.x * p.x + dy * dy) - 0.4f) - 0.12f;
        const float shackle = p.y > 0.2f ? arc : std::max(arc, -p.y);
        const float hole = std::sqrt(p.x * p.x + (p.y + 0.28f) * (p.y + 0.28f)) - 0.13f;
        return Color{1.0f, 1.0f, 1.0f, cover(std::max(std::min(body, shackle), -hole), px)};
    });
}

// A bold ring with a soft glow outside it, the mark of a chosen site.
TexturePtr ring() {
    return paintRound("Ring", 128, [](Vec2, float r, float px) {
        const float band = cover(std::fabs(r - 0.8f) - 0.08f, px);
        const float glow = 0.35f * std::max(0.0f, 1.0f - std::fabs(r - 0.8f) / 0.2f);
        return Color{1.0f, 1.0f, 1.0f, std::max(band, glow * cover(r - 0.99f, px))};
    });
}

constexpr std::array<Painter, 20> kPainters{{
    {"Sand", sand},
    {"SandDetail", sandDetail},
    {"Rock", rock},
    {"Water", water},
    {"WaterDetail", waterDetail},
    {"Boat", boat},
    {"SeaGrass", seaGrass},
    {"Gear", gear},
    {"SoftDot", softDot},
    {"SchoolFish", schoolFish},
    {"CrosshairRing", crosshair},
    {"JoystickBase", joystickBase},
    {"JoystickKnob", joystickKnob},
    {"Coin", coin},
    {"Pointer", pointer},
    {"MenuBackdrop", menuBackdrop},
    {"CoastMap", coastMap},
    {"Lock", lock},
    {"Ring", ring},
    {"MaskRim", maskRim},
}};

Library build() {
    return {sand(),    sandDetail(),   rock(),       water(),     waterDetail(),  boat(),         seaGrass(),
            gear(),    softDot(),      schoolFish(), crosshair(), joystickBase(), joystickKnob(), coin(),
            pointer(), menuBackdrop(), coastMap(),   lock(),      ring(),         maskRim()};
}

}  // namespace

std::span<const Painter> painters() {
    return kPainters;
}

const Library& library() {
    static const Library l = build();
    return l;
}

engine::ui::Sprite sprite(const TexturePtr& texture) {
    if (!texture) return {};
    engine::textures().add(texture);
    engine::ui::Sprite s;
    s.name = texture->name;
    s.size = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    return s;
}

}  // namespace content::textures
