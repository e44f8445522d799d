/*
 * Turns one level's data into a prefab that builds the whole dive site: water, floor, rocks,
 * plants, boat, buoy, schools and fish. Scattered objects draw their places from one seeded
 * generator, passed along in a fixed order, and get their heights from the terrain function fed
 * with the same arguments as the floor mesh. The same data therefore gives the same layout, and
 * one more draw anywhere shifts whatever is placed after it. Water life takes only the seed and
 * leaves that sequence alone.
 */
#include "content/scenes/LevelTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "camera/BoatSwing.h"
#include "camera/Rotate.h"
#include "camera/Swing.h"
#include "content/assets/Textures.h"
#include "content/models/Meshes.h"
#include "content/scenes/AmbientSchools.h"
#include "content/scenes/SiteFish.h"
#include "content/scenes/UnderWater.h"
#include "flow/Level.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

// The site's own generator: placement depends only on the level's seed.
struct Placement {
    std::uint32_t state;
    // The arithmetic is unsigned and wraps modulo 2^32, so negative and large seeds are well
    // defined. Seed 1 starts at 1218345140. The added constant gives seed 0 a non-zero start; a
    // state of zero would stay zero through the shifts.
    explicit Placement(int seed) : state(static_cast<std::uint32_t>(seed) * 2246822519u + 3266489917u) {}
    // One xorshift step, then the top 24 bits as a fraction. A float holds 24 bits exactly, so the
    // result runs from 0 up to but not including 1: a state of 0x80000000 gives 8388608 / 16777216
    // = 0.5.
    float unit() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    // Each call uses up one draw. Keep two calls out of one argument list: C++ leaves the order of
    // arguments open, and the layout could then differ between compilers.
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

// The pictures go under the property names content/assets/Textures.h lists for the renderer.
MaterialPtr material(const std::string& shader, Color color, TexturePtr main, TexturePtr detail = nullptr) {
    auto m = std::make_shared<Material>(shader);
    m->setColor(color);
    m->setMainTexture(std::move(main));
    // The detail slot is left unset, not set to null, when no detail picture is given.
    if (detail) m->setTexture(Material::kDetailTex, std::move(detail));
    return m;
}

// The position is relative to the parent. The folders made with the default position sit at the
// site's origin, so coordinates inside them are the site's own.
GameObject& child(GameObject& parent, const std::string& name, Vec3 localPosition = Vec3(0.0f)) {
    GameObject& go = parent.scene().createObject(name);
    go.transform().setParent(&parent.transform(), false);
    go.transform().setLocalPosition(localPosition);
    return go;
}

// Kelp grows in stands out beyond the landing sand, swaying high over the diver; corals sit in bright
// clusters nearer in, where the diver lies and looks along the floor.
void addKelpAndCorals(GameObject& root, const LevelEntry& data, Placement& place) {
    const LevelGeometry& g = data.geometry;
    const auto seed = static_cast<std::uint32_t>(g.seed);
    const textures::Library& pictures = textures::library();
    // Measured to the base level of the floor, not to the hills at each spot. At a depth of 5 the
    // fronds draw heights from 2.25 to 4.25 and are cut at 3.5; from a depth of 10 on, the cut no
    // longer matters.
    const float depth = data.waterSurfaceLevel - data.waterBottomLevel;
    auto floorAt = [&](float x, float z) {
        return meshes::terrainHeight(x, z, g.terrainSize, data.waterBottomLevel, g.hillHeight, seed);
    };

    GameObject& kelp = child(root, "Kelp");
    Vec2 stand{0.0f};
    for (int i = 0; i < g.kelp; ++i) {
        // Six fronds share a stand: fronds 0 to 5 use the first centre, frond 6 draws the next. On
        // a 100 m floor the centres lie 9 to 30 m out, and with the offsets below a frond can come
        // to about 5.5 m from the middle. The draws used depend on the number of fronds, so
        // changing it moves the corals too.
        if (i % 6 == 0) {
            const float angle = place.range(0.0f, 6.2831853f), r = place.range(9.0f, g.terrainSize * 0.3f);
            stand = {std::cos(angle) * r, std::sin(angle) * r};
        }
        const float x = stand.x + place.range(-2.5f, 2.5f), z = stand.y + place.range(-2.5f, 2.5f);
        // Up to within a few metres of the surface, never out of it.
        const float height = std::min(place.range(0.45f, 0.85f) * depth, depth - 1.5f);
        GameObject& frond = child(kelp, "Kelp" + std::to_string(i + 1), {x, floorAt(x, z), z});
        frond.transform().setLocalEulerAngles({0, place.range(0.0f, 360.0f), 0});
        const float olive = place.range(0.0f, 0.12f);
        auto look = material("Plant", {0.5f + olive, 0.42f + olive, 0.16f, 1.0f}, pictures.seaGrass);
        // Divided by the height, so a tall frond gets a smaller factor: 0.02 at 6 m, and 0.12 at 1
        // m or less. The floor of 1 also keeps the division sound in water so shallow that the
        // height nears zero.
        look->setFloat("_Sway", 0.12f / std::max(height, 1.0f));
        // The shape's seed comes from the index, not from the generator, so it uses no draw and
        // differs from frond to frond.
        frond.addComponent<MeshRenderer>(meshes::kelp(height, seed + 31u * static_cast<std::uint32_t>(i)),
                                         look);
    }

    static constexpr Color kCoralColors[] = {{1.0f, 0.45f, 0.3f, 1.0f},
                                             {0.75f, 0.35f, 0.8f, 1.0f},
                                             {1.0f, 0.55f, 0.65f, 1.0f},
                                             {0.95f, 0.8f, 0.35f, 1.0f},
                                             {0.4f, 0.75f, 0.85f, 1.0f}};
    GameObject& corals = child(root, "Corals");
    Vec2 cluster{0.0f};
    for (int i = 0; i < g.corals; ++i) {
        // Five heads to a cluster. The ring of 4 to 26 m is fixed, where the kelp's grows with the
        // floor.
        if (i % 5 == 0) {
            const float angle = place.range(0.0f, 6.2831853f), r = place.range(4.0f, 26.0f);
            cluster = {std::cos(angle) * r, std::sin(angle) * r};
        }
        const float x = cluster.x + place.range(-1.8f, 1.8f), z = cluster.y + place.range(-1.8f, 1.8f);
        // Set 5 cm into the floor, so that a slope is less likely to show a gap under the base.
        GameObject& head = child(corals, "Coral" + std::to_string(i + 1), {x, floorAt(x, z) - 0.05f, z});
        head.transform().setLocalEulerAngles({0, place.range(0.0f, 360.0f), 0});
        // The cast truncates, so stopping at 4.999 keeps the index within 0 to 4 for the five
        // colours; a draw of 4.2 picks the last. Adding a colour means raising the limit as well.
        const Color colour = kCoralColors[static_cast<std::size_t>(place.range(0.0f, 4.999f))];
        head.addComponent<MeshRenderer>(
            meshes::coral(place.range(0.3f, 0.8f), seed + 977u * static_cast<std::uint32_t>(i)),
            material("Standard", colour, pictures.rock));
    }
}

// What the water itself holds: shafts of sunlight from the surface, bright where the water is clear,
// and marine snow, thicker where it is murky.
void addWaterLife(GameObject& root, const LevelEntry& data) {
    const auto seed = static_cast<std::uint32_t>(data.geometry.seed);
    // Visibility of 15 or more counts as fully clear. At 7.5 the clarity is 0.5 and the shafts'
    // alpha 0.1; it stays between 0.05 and 0.15.
    const float clarity = std::clamp(data.visibility / 15.0f, 0.0f, 1.0f);
    GameObject& shafts = child(root, "SunShafts");
    auto light =
        material("SunShafts", {0.9f, 1.0f, 0.95f, 0.05f + 0.1f * clarity}, textures::library().softDot);
    shafts.addComponent<MeshRenderer>(meshes::sunShafts(28, seed), light);

    GameObject& snow = child(root, "MarineSnow");
    auto specks = material("MarineSnow", {0.85f, 0.9f, 0.85f, 0.9f}, textures::library().softDot);
    // The product is capped at 0.1 before scaling, which bounds the mesh: 0.05 gives 900 specks,
    // and 0.1 or more gives 1300.
    const int count = 500 + static_cast<int>(std::min(data.fogDensity * data.murkiness, 0.1f) * 8000.0f);
    snow.addComponent<MeshRenderer>(meshes::marineSnow(count, seed), specks);
}

void buildSite(GameObject& root, const LevelEntry& data) {
    const LevelGeometry& g = data.geometry;
    const auto seed = static_cast<std::uint32_t>(g.seed);
    const textures::Library& pictures = textures::library();
    auto& level = root.addComponent<Level>();
    // Copies just the LevelSettings part of the entry into the component; the geometry used below
    // is read from the entry itself.
    static_cast<LevelSettings&>(level) = data;

    // The surface, seen from above and below; it reaches past the floor so its edge never shows.
    GameObject& surface = child(root, "WaterSurface", {0, data.waterSurfaceLevel, 0});
    surface.setLayer(kWaterLayer);
    // Three floor widths across with 0.3 repeats per metre of floor width, so a repeat spans 10 m
    // whatever the site's size: 300 m and 30 repeats for a 100 m floor.
    surface.addComponent<MeshRenderer>(
        meshes::plane(g.terrainSize * 3.0f, g.terrainSize * 0.3f),
        material("WaterSurface", data.waterSurfaceColor, pictures.water, pictures.waterDetail));
    level.waterSurface = &surface;

    // The water itself: a trigger volume from the surface down past the floor, which the camera's
    // detection uses to know when it is under water.
    const float floorLow = data.waterBottomLevel - g.hillHeight - 5.0f;
    // The box is centred on its object, hence the half height below. With the surface at 0, the
    // bottom at -10 and hills of 3, the volume runs from -18 to 0 and its centre is at -9.
    const float volumeHeight = data.waterSurfaceLevel - floorLow;
    GameObject& water = child(root, kWaterName, {0, floorLow + volumeHeight * 0.5f, 0});
    water.setTag(kWaterTag);
    water.setLayer(kWaterLayer);
    water.addComponent<BoxCollider>(Vec3(g.terrainSize * 3.0f, volumeHeight, g.terrainSize * 3.0f))
        .setTrigger(true);
    underwater::addCaustics(root, data);

    GameObject& floor = child(root, "SeaFloor");
    floor.setTag(kSeaFloorTag);
    // One mesh serves both drawing and collision, so the diver sees the floor that things land on.
    // The pointer is still read after the renderer has been given it, so don't move it there.
    MeshPtr terrain =
        meshes::terrain(g.terrainSize, g.terrainResolution, data.waterBottomLevel, g.hillHeight, seed);
    floor.addComponent<MeshRenderer>(terrain,
                                     material("Terrain", g.sandColor, pictures.sand, pictures.sandDetail));
    floor.addComponent<MeshCollider>(meshes::collisionMesh(*terrain));

    // Rocks, plants, kelp and corals draw from this one generator in that order. Changing the
    // number of rocks therefore replants the whole site, while a change to the corals leaves the
    // others where they were.
    Placement place(g.seed);
    GameObject& rocks = child(root, "Rocks");
    const Color rockColor{g.sandColor.r * 0.55f, g.sandColor.g * 0.55f, g.sandColor.b * 0.58f, 1.0f};
    for (int i = 0; i < g.rocks; ++i) {
        // Rocks keep clear of the middle, where the diver lands on sand.
        const float angle = place.range(0.0f, 6.2831853f);
        // The outer limit, 0.45 of the width, stays inside the floor's edge at 0.5. Drawing the
        // radius evenly, not the area, makes the rocks denser towards the inner ring.
        const float r = place.range(7.0f, g.terrainSize * 0.45f);
        const float x = std::cos(angle) * r, z = std::sin(angle) * r;
        const float size = place.range(g.rockSize.x, g.rockSize.y);
        // These arguments must match those of the floor mesh above, or the rocks would float or
        // sink.
        const float y = meshes::terrainHeight(x, z, g.terrainSize, data.waterBottomLevel, g.hillHeight, seed);
        GameObject& rock = child(rocks, "Rock" + std::to_string(i + 1), {x, y, z});
        rock.transform().setLocalEulerAngles({0, place.range(0.0f, 360.0f), 0});
        MeshPtr shape = meshes::rock(size, seed + static_cast<std::uint32_t>(i) * 7919u);
        rock.addComponent<MeshRenderer>(shape, material("Standard", rockColor, pictures.rock));
        rock.addComponent<MeshCollider>(meshes::collisionMesh(*shape));
    }

    GameObject& plants = child(root, "Plants");
    for (int i = 0; i < g.plants; ++i) {
        const float angle = place.range(0.0f, 6.2831853f);
        // Plants may grow as near as 2 m to the middle, unlike the rocks; they get no collider, so
        // nothing lands on them.
        const float r = place.range(2.0f, g.terrainSize * 0.4f);
        const float x = std::cos(angle) * r, z = std::sin(angle) * r;
        const float y = meshes::terrainHeight(x, z, g.terrainSize, data.waterBottomLevel, g.hillHeight, seed);
        const float height = place.range(0.6f, 2.2f);
        GameObject& plant = child(plants, "Seagrass" + std::to_string(i + 1), {x, y, z});
        plant.transform().setLocalEulerAngles({0, place.range(0.0f, 360.0f), 0});
        plant.addComponent<MeshRenderer>(
            meshes::blade(height, seed + static_cast<std::uint32_t>(i)),
            material("Plant", {0.25f, 0.55f + place.range(0.0f, 0.2f), 0.3f, 1.0f}, pictures.seaGrass));
        // A slow sway in the current.
        auto& sway = plant.addComponent<Swing>();
        sway.axis = "x";
        // Speed and duration are drawn for each plant, so that the blades don't swing in step.
        sway.speed = place.range(0.03f, 0.08f);
        sway.duration = place.range(1.5f, 3.0f);
    }

    addKelpAndCorals(root, data, place);
    addWaterLife(root, data);

    // The boat's data packs three things in one vector: x and y are its place on the water's
    // plane, and z is its heading in degrees, not a height.
    GameObject& boat = child(root, "Boat", {g.boat.x, data.waterSurfaceLevel, g.boat.y});
    boat.transform().setLocalEulerAngles({0, g.boat.z, 0});
    boat.addComponent<MeshRenderer>(meshes::boat(),
                                    material("Standard", {0.92f, 0.9f, 0.85f, 1.0f}, pictures.boat));
    boat.addComponent<BoatSwing>();

    // A marker buoy beside the boat, turning slowly on its line.
    GameObject& buoy = child(root, "Buoy", {g.boat.x + 4.0f, data.waterSurfaceLevel, g.boat.y - 3.0f});
    // A small rock mesh in orange; the changed seed gives it a shape of its own.
    buoy.addComponent<MeshRenderer>(meshes::rock(0.35f, seed ^ 0xb00du),
                                    material("Standard", {1.0f, 0.45f, 0.1f, 1.0f}, pictures.gear));
    auto& spin = buoy.addComponent<Rotate>();
    spin.speed = 0.2f;

    addSchools(root, data);
}

}  // namespace

// The number is used only for the name. The entry and the species are copied into the build
// function, so the prefab can be built after the caller's data has gone. The fish are added last,
// to a root that already has its Level and floor.
Prefab levelTemplate(const LevelEntry& level, int number, const std::array<fish::FishTemplate, 4>& species) {
    Prefab p;
    p.name = "Level" + std::to_string(number);
    p.build = [level, species](GameObject& root) {
        buildSite(root, level);
        addSiteFish(root, level, species);
    };
    return p;
}

}  // namespace content
