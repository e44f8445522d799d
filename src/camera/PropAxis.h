#pragma once
// The axis names props are configured with: exactly "x", "y" or "z". Anything else is reported on
// every call, so a mistyped prop is easy to spot in the log.

#include <optional>
#include <string>

#include "platform/core/Math.h"

std::optional<engine::Vec3> propAxis(const std::string& name);
