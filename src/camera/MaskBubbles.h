#pragma once
// Now and then under water the diver breathes a little out through the nose, as divers do to ease the
// mask's squeeze: a puff of small bubbles rises past the glass, with its gurgle. The puffs come every
// `leastGap` to `mostGap` seconds from a generator of its own, so they leave the game's random draws as
// they are. On the diver's camera.

#include <cstdint>

#include "platform/core/Component.h"

class MaskBubbles : public engine::Behaviour {
public:
    float leastGap = 6.0f;
    float mostGap = 12.0f;
    float firstAfter = 4.0f;  // seconds under water before the first puff

protected:
    void update() override;

private:
    float untilPuff = 0.0f;
    bool wasUnder = false;
    std::uint32_t state = 0x2545f491u;
};
