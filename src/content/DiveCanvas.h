#pragma once
// The dive scene's user interface: the heads-up display, the dive controls, the joystick and every
// window, laid out for a landscape phone.

#include "platform/core/Scene.h"

namespace content {

engine::GameObject& buildDiveCanvas(engine::Scene& scene);

}  // namespace content
