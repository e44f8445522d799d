#include "platform/render/RenderSettings.h"

namespace engine {
namespace {
RenderSettings settings;
}

RenderSettings& renderSettings() {
    return settings;
}

void resetRenderSettings() {
    settings = RenderSettings{};
}

}  // namespace engine
