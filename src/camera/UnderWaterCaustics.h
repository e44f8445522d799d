#pragma once
// Caustic light on the sea floor: a projector on a child object looks straight down from the surface and
// paints the caustics material, fading with depth, onto whatever it reaches.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Projector.h"

class UnderWaterCaustics : public engine::Behaviour {
public:
    // The material properties the caustics shader reads.
    static constexpr const char* kHeight = "_Height";
    static constexpr const char* kEdgeBlend = "_EdgeBlend";
    static constexpr const char* kDepthBlend = "_DepthBlend";
    static constexpr const char* kDepthFade = "_DepthFade";
    static constexpr const char* kMultiply = "_Multiply";
    static constexpr const char* kDiffraction = "_Diffraction";

    float heightOfWaterSurface = 0.0f;
    std::uint32_t _ignoreLayers = 0u;
    engine::Color causticsColor{0.8f, 0.8f, 0.8f, 0.4f};
    float projectorSize = 200.0f;  // 1 to 1000
    float causticScale = 1.0f;     // 0.1 to 5
    float depth = 100.0f;          // 1 to 200
    float intensity = 2.0f;        // 1 to 5
    float diffraction = 0.0f;      // 0 to 1
    engine::MaterialPtr causticMaterial;

    engine::Projector* getProjector() const { return _projector.get(); }

protected:
    void start() override;

private:
    engine::Ref<engine::Projector> _projector;
};
