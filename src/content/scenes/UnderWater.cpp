#include "content/scenes/UnderWater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "camera/UnderWaterCaustics.h"
#include "camera/UnderWaterEffect.h"
#include "content/assets/Sounds.h"
#include "content/assets/Textures.h"
#include "content/scenes/LevelTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Layers.h"
#include "platform/render/Projector.h"
#include "platform/render/ScreenEffect.h"

namespace content::underwater {

using namespace engine;

namespace {

using textures::hash01;
using textures::wrap;

// Drops: a height field of round and slightly stretched bumps, wrapped at the edges, turned into
// normals (xy in red and green, height in alpha).
constexpr int kDropsWidth = 128, kDropsHeight = 256, kCausticsSize = 128;
void paintDrops(Texture& texture) {
    constexpr int kWidth = kDropsWidth, kHeight = kDropsHeight, kDrops = 70;
    std::vector<float> height(static_cast<std::size_t>(kWidth * kHeight), 0.0f);
    auto at = [&](int x, int y) -> float& {
        return height[static_cast<std::size_t>(wrap(y, kHeight) * kWidth + wrap(x, kWidth))];
    };
    for (int d = 0; d < kDrops; ++d) {
        const float cx = hash01(d, 0, 71u) * kWidth, cy = hash01(d, 1, 71u) * kHeight;
        const float rx = 1.5f + 5.0f * hash01(d, 2, 71u);
        const float ry = rx * (1.0f + 0.8f * hash01(d, 3, 71u));  // running drops are longer than wide
        for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
            for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
                const float u = (static_cast<float>(x) + 0.5f - cx) / rx,
                            v = (static_cast<float>(y) + 0.5f - cy) / ry;
                const float inside = 1.0f - u * u - v * v;
                if (inside > 0.0f) at(x, y) = std::max(at(x, y), std::sqrt(inside));
            }
        }
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f, dy = (at(x, y + 1) - at(x, y - 1)) * 0.5f;
            const Vec3 n = normalized(Vec3(-dx * 2.0f, -dy * 2.0f, 1.0f));
            texture.setPixel(x, y, {n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z, at(x, y)});
        }
    }
}

// Caustics: one jittered point per cell of an 8 × 8 grid that wraps; light gathers where the two nearest
// points are nearly as close, along the cell borders.
void paintCaustics(Texture& texture) {
    constexpr int kSize = kCausticsSize, kCells = 8;
    constexpr float kCell = static_cast<float>(kSize) / kCells;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int cx = x / static_cast<int>(kCell), cy = y / static_cast<int>(kCell);
            float nearest = 1e9f, second = 1e9f;
            for (int j = -1; j <= 1; ++j) {
                for (int i = -1; i <= 1; ++i) {
                    const int gx = cx + i, gy = cy + j;
                    const int wx = wrap(gx, kCells), wy = wrap(gy, kCells);
                    const float px = (static_cast<float>(gx) + 0.2f + 0.6f * hash01(wx, wy, 5u)) * kCell;
                    const float py = (static_cast<float>(gy) + 0.2f + 0.6f * hash01(wx, wy, 9u)) * kCell;
                    const float d = distance(
                        Vec2(px, py), Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                    if (d < nearest) {
                        second = nearest;
                        nearest = d;
                    } else if (d < second) {
                        second = d;
                    }
                }
            }
            const float edge = clamp01(1.0f - (second - nearest) / (kCell * 0.35f));
            const float light = edge * edge * edge;
            texture.setPixel(x, y, {light, light, light, 1.0f});
        }
    }
}

}  // namespace

const Shaders& shaders() {
    static const Shaders s{Shader::add("UnderWater/Blur"),    Shader::add("UnderWater/Edge"),
                           Shader::add("UnderWater/Fisheye"), Shader::add("UnderWater/Vortex"),
                           Shader::add("UnderWater/Drops"),   Shader::add("UnderWater/Caustics")};
    return s;
}

TexturePtr dropsTexture() {
    static const TexturePtr t =
        std::make_shared<Texture>("WaterDrops", kDropsWidth, kDropsHeight, paintDrops);
    return t;
}

TexturePtr causticsTexture() {
    static const TexturePtr t =
        std::make_shared<Texture>("Caustics", kCausticsSize, kCausticsSize, paintCaustics);
    return t;
}

void equipCamera(GameObject& eye) {
    // The camera carries a speck of a physics body for the water's trigger; off the default cast layers,
    // the diver's and the speargun's casts never meet it.
    eye.setLayer(layers::kIgnoreRaycast);

    auto& view = eye.addComponent<UnderWaterEffect>();
    // The level's trigger volume marks the water: it follows whichever site is loaded, reaches below the
    // deepest floor, and costs no cast a frame.
    view.detectionMode = UnderWaterEffect::WaterDetectionMode::Collision_Tag;
    WaterClass water;
    water.waterName = kWaterName;
    water.waterTag = kWaterTag;
    water.waterLayer = layers::maskOf(kWaterLayer);
    water.visibility = 12.0f;
    view.waters = {water};
    view.waterDropsTexture = dropsTexture();
    const sounds::Library& s = sounds::library();
    view.soundToEnter = s.enterWater;
    view.soundToExit = s.leaveWater;
    view.underWaterSound = s.underwaterLoop;
    const Shaders& programs = shaders();
    view.SrBlur = programs.blur;
    view.SrEdge = programs.edge;
    view.SrFisheye = programs.fisheye;
    view.SrVortex = programs.vortex;
    view.SrQuad = programs.drops;

    eye.addComponent<ScreenEffect>().vignette = false;
}

void addCaustics(GameObject& levelRoot, const LevelEntry& level) {
    Scene& scene = levelRoot.scene();
    GameObject& root = scene.createObject("Caustics", &levelRoot.transform());
    root.transform().setLocalPosition({0.0f, level.waterSurfaceLevel, 0.0f});
    auto& caustics = root.addComponent<UnderWaterCaustics>();
    caustics.heightOfWaterSurface = level.waterSurfaceLevel;
    // The light falls on the floor, the rocks and the fish, not on the surface it comes through, nor on
    // the schools' small fish, where it would not show and would only draw each of them twice.
    caustics._ignoreLayers = layers::maskOf(kWaterLayer) | layers::maskOf(kSchoolLayer);
    caustics.projectorSize = level.geometry.terrainSize * 0.5f;
    const float lowest = level.waterBottomLevel - level.geometry.hillHeight - 2.0f;
    caustics.depth = std::clamp(level.waterSurfaceLevel - lowest, 1.0f, 200.0f);
    auto material = std::make_shared<Material>(*shaders().caustics);
    material->name = "Caustics";
    material->setMainTexture(causticsTexture());
    caustics.causticMaterial = material;

    GameObject& lens = scene.createObject("Projector", &root.transform());
    lens.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // looking straight down
    lens.addComponent<Projector>();
}

}  // namespace content::underwater
