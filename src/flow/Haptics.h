#pragma once
// The phone buzzes at the moments a diver feels in the hand and the chest: the shot leaving the gun, the
// shaft striking a fish, and the empty breath that starts the blackout's closing in. Only while the
// player's vibration setting is on; the platform does the buzzing, or records it where nothing can.

namespace haptics {

// Milliseconds of each: a tap for the shot, a thump for the hit, a long warning for the blackout.
inline constexpr int kShot = 30;
inline constexpr int kHit = 70;
inline constexpr int kBlackoutWarning = 400;

// Buzzes for `milliseconds` when the dive's vibration setting is on; does nothing outside a dive.
void buzz(int milliseconds);

}  // namespace haptics
