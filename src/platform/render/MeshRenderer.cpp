/*
 * Makes a renderer's material its own on first request, starting from a default one when none was
 * shared.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ =
            sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

}  // namespace engine
