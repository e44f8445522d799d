#pragma once
// The settings window's "Graphics" choice (the "Graphics" key): its names, its order on the button and
// the hand-over to the renderer, which owns the render scale.

#include <string>

namespace graphicsSetting {

inline constexpr int kAuto = 0;
inline constexpr int kSharp = 1;
inline constexpr int kFast = 2;

// "AUTO", "SHARP" or "FAST"; a value out of range reads as AUTO, the key's default.
const char* name(int setting);
// The button's caption for a setting: "Graphics: AUTO".
std::string caption(int setting);
// The next choice a press on the button gives: AUTO, SHARP, FAST, AUTO ...
int next(int setting);
// Tells the renderer.
void apply(int setting);
// The stored setting, told to the renderer: every scene does this as it is created.
void applySaved();

}  // namespace graphicsSetting
