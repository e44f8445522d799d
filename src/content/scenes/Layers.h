#pragma once
// Every layer the content puts objects on, in one place, so two kinds of object never share one by
// accident (the cameras and the caustics pick what they draw by layer).

namespace content {

// The water volume the diver's camera detects.
inline constexpr int kWaterLayer = 4;
// The speargun models: only the speargun camera draws them, over the scene.
inline constexpr int kSpeargunLayer = 8;
// What the diver wears (suit, fins, mask, belt): the diver's own camera looks out through the mask and
// never sees them; a camera that looks at the diver from outside may.
inline constexpr int kWornLayer = 9;
// The ambient schools' fish: drawn by the diver's camera, left out by the caustics.
inline constexpr int kSchoolLayer = 10;
// The fish of the hunt, every part of them: the physics keeps them apart from the water volume they swim
// in, which they want nothing from.
inline constexpr int kFishLayer = 11;
// Fired spear shafts: they strike fish and stop on the floor and rocks, and pass through the water
// volume, the schools and the diver's own gear.
inline constexpr int kShaftLayer = 12;

}  // namespace content
