#include "flow/Level.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

void Level::start() {
    if (waterSurface) {
        if (auto* renderer = waterSurface->getComponent<MeshRenderer>()) renderer->material().setColor(waterSurfaceColor);
    }
    renderSettings().fogColor = fogColor;
    renderSettings().fogDensity = fogDensity * murkiness;
}
