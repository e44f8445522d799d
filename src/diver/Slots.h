#pragma once
// Marks for the equipment slots: each equipment model carries its slot's mark beside its ItemInfo. The
// speargun slot is marked by the Speargun component itself.

#include "platform/core/Component.h"

class Wetsuit : public engine::Component {};
class Fins : public engine::Component {};
class Mask : public engine::Component {};
class Weights : public engine::Component {};
