#include "flow/Level.h"

#include "camera/UnderWaterEffect.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {

// The underwater view of the diver's camera ("Player/Camera"), if the scene has one.
UnderWaterEffect* diverView() {
    GameObject* player = engine::find("Player");
    Transform* eye = player ? player->transform().find("Camera") : nullptr;
    Camera* camera = eye ? eye->gameObject().getComponent<Camera>() : nullptr;
    return camera ? camera->getComponent<UnderWaterEffect>() : nullptr;
}

}  // namespace

void Level::start() {
    // The underwater wash takes the fog's colour, so looking through the water matches the fog in it.
    view_ = diverView();
    if (view_ && !view_->waters.empty()) {
        view_->waters.front().waterColor = fogColor;
        view_->waters.front().visibility = visibility;
    }
    if (waterSurface) {
        if (auto* renderer = waterSurface->getComponent<MeshRenderer>())
            renderer->material().setColor(waterSurfaceColor);
    }
    renderSettings().fogColor = fogColor;
    renderSettings().fogDensity = fogDensity * murkiness;
    renderSettings().waterAbsorption = absorptionFor(fogColor, kAbsorption);
    renderSettings().waterLevel = waterSurfaceLevel;
}

void Level::lateUpdate() {
    if (!view_ || view_->waters.empty()) return;
    view_->waters.front().waterColor = waterColorSeenAt(renderSettings(), view_->transform().position().y);
}
