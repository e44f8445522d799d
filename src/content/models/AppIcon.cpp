#include "content/models/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "content/assets/Textures.h"
#include "content/models/Meshes.h"
#include "platform/render/Snapshot.h"

namespace content {
namespace {

using engine::Color;

// `picture` tiled over the icon, its detail kept at the same size whatever the icon's.
Color sampleTiled(const engine::Texture& picture, int x, int y, int size) {
    const int tx = textures::wrap(x * 256 / size, picture.width);
    const int ty = textures::wrap(y * 256 / size, picture.height);
    return picture.pixel(tx, ty);
}

float luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// `top` over `under` by its alpha.
Color over(Color under, Color top) {
    return {under.r + (top.r - under.r) * top.a, under.g + (top.g - under.g) * top.a,
            under.b + (top.b - under.b) * top.a, 1.0f};
}

engine::TexturePtr subject(engine::MeshPtr mesh, const engine::TexturePtr& texture, Color color, int width,
                           int height, engine::Vec3 viewDirection, const char* name) {
    engine::SnapshotPart part;
    part.mesh = std::move(mesh);
    part.texture = texture;
    part.color = color;
    engine::SnapshotView view;
    view.width = width;
    view.height = height;
    view.viewDirection = viewDirection;
    view.margin = 0.02f;
    return engine::snapshot({part}, view, name);
}

}  // namespace

engine::TexturePtr appIcon(int size, IconShape shape) {
    size = std::max(size, 16);
    const textures::Library& pictures = textures::library();
    auto icon = std::make_shared<engine::Texture>("AppIcon", size, size);
    icon->repeat = false;

    // Cut to a shape, only the middle circle (radius 40% of the side) is sure to show: the boat and the
    // rock are drawn smaller and nearer the middle, their corners inside it.
    const bool maskable = shape == IconShape::Maskable;
    const int boatWidth = maskable ? size / 2 : size * 3 / 4, boatHeight = maskable ? size / 6 : size / 4;
    const engine::TexturePtr boat = subject(meshes::boat(), pictures.boat, Color(0.93f, 0.94f, 0.96f),
                                            boatWidth, boatHeight, engine::axis::left, "AppIconBoat");
    const int rockSize = maskable ? size / 5 : size * 3 / 10;
    const engine::TexturePtr rock = subject(meshes::rock(1.0f, 7), pictures.rock, Color(0.55f, 0.55f, 0.58f),
                                            rockSize, rockSize * 3 / 4, engine::axis::forward, "AppIconRock");

    const Color deep = Color::rgba8(6, 44, 78), shallow = Color::rgba8(38, 150, 190);
    const Color sandColour = Color::rgba8(214, 190, 140);
    const float s = static_cast<float>(size);
    const int boatX = (size - boatWidth) / 2,
              boatY = maskable ? size * 6 / 10 : size - boatHeight - size / 16;
    const int rockX = maskable ? size * 27 / 100 : size / 8, rockY = maskable ? size * 23 / 100 : size / 7;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / s, v = static_cast<float>(y) / s;  // v: 0 at the bottom
            // The water brightens towards the surface and its ripples show through.
            const float ripple = luma(sampleTiled(*pictures.water, x, y, size));
            Color c = lerp(deep, shallow, v * v) * (0.8f + 0.35f * ripple);
            // Light falls through in slanted shafts.
            const float shaft = 0.5f + 0.5f * std::sin((u * 5.0f + v * 1.7f) * 3.14159f);
            c = c + Color(0.05f, 0.08f, 0.09f, 0.0f) * (shaft * shaft * v);
            // The sand floor, in gentle hills along the bottom.
            const float floor = 0.17f + 0.035f * std::sin(u * 6.0f + 1.0f);
            if (v < floor) c = sandColour * (0.7f + 0.45f * luma(sampleTiled(*pictures.sand, x, y, size)));
            c.a = 1.0f;
            if (x >= boatX && x < boatX + boatWidth && y >= boatY && y < boatY + boatHeight)
                c = over(c, boat->pixel(x - boatX, y - boatY));
            if (x >= rockX && x < rockX + rock->width && y >= rockY && y < rockY + rock->height)
                c = over(c, rock->pixel(x - rockX, y - rockY));
            icon->setPixel(x, y, c);
        }
    }
    return icon;
}

}  // namespace content
