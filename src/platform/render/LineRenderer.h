#pragma once
// A line through world points, drawn as a camera-facing strip that tapers from start to end width.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace engine {

class LineRenderer : public Behaviour {
public:
    using ListedAs = LineRenderer;  // the scene keeps the live ones at hand: Scene::live<LineRenderer>()

    std::vector<Vec3> positions;
    float startWidth = 0.01f;
    float endWidth = 0.01f;
    Color color = Color::black();
    MaterialPtr material;

    void setPositionCount(std::size_t n) { positions.resize(n, Vec3(0.0f)); }
    std::size_t positionCount() const { return positions.size(); }
    void setPosition(std::size_t i, Vec3 p) {
        if (i < positions.size()) positions[i] = p;
    }
};

}  // namespace engine
