#pragma once
// Small builders for the authored user interface: panels, labels and buttons in one call each, in the
// canvas's 1920×1080 reference units (origin bottom-left, y up).

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace content::ui {

namespace palette {
inline constexpr engine::Color panel{0.03f, 0.12f, 0.2f, 0.85f};
inline constexpr engine::Color window{0.05f, 0.18f, 0.28f, 0.96f};
inline constexpr engine::Color dimmer{0.0f, 0.02f, 0.05f, 0.55f};
inline constexpr engine::Color button{0.1f, 0.55f, 0.72f, 1.0f};
inline constexpr engine::Color accent{0.98f, 0.72f, 0.2f, 1.0f};
inline constexpr engine::Color danger{0.85f, 0.25f, 0.2f, 1.0f};
inline constexpr engine::Color text{0.95f, 0.97f, 1.0f, 1.0f};
inline constexpr engine::Color oxygen{0.3f, 0.85f, 1.0f, 1.0f};
inline constexpr engine::Color xp{0.55f, 0.9f, 0.35f, 1.0f};
}  // namespace palette

// An empty element placed at `anchor` (fractions of the parent) with its pivot there, offset by `pos`.
engine::GameObject& element(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                            engine::Vec2 pos, engine::Vec2 size);
// An element filling its parent.
engine::GameObject& stretched(engine::GameObject& parent, const std::string& name);

engine::ui::Image& image(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 pos, engine::Vec2 size, engine::Color color, float cornerRadius = 0.0f);
// Labels never catch touches, so a label on a button leaves the press to the button.
engine::ui::Text& label(engine::GameObject& parent, const std::string& name, const std::string& text,
                        engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, float fontSize,
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
engine::ui::RichText& richLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                                engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, float fontSize,
                                engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// A rounded button with a centred caption (child "Label").
engine::ui::Button& button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                           engine::Color color = palette::button, float fontSize = 40.0f);
// A switch with its caption to the left and a check mark (child "Checkmark").
engine::ui::Toggle& toggle(engine::GameObject& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 anchor, engine::Vec2 pos);
// A horizontal slider with a track, a fill ("Fill Area"/"Fill") and a handle ("Handle Slide Area"/"Handle").
engine::ui::Slider& slider(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size, float minValue, float maxValue);
// A hidden full-screen window (returned): a dimmer that swallows touches, with a centred panel of
// `size` as its first child. The window's controls go beside the panel, centred on the screen, so that
// they sit directly under the window by name.
engine::GameObject& window(engine::GameObject& canvas, const std::string& name, engine::Vec2 size,
                           const std::string& panelName = "Background");

}  // namespace content::ui
