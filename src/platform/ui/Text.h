#pragma once
// A plain label: its text, size and alignment as data. Glyphs, line wrapping and measuring belong to the
// renderer, which has the font; a label's text, colour (opacity in its alpha) and visibility are what
// game code and tests read and write.

#include <string>

#include "platform/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class HorizontalAlign { Left, Center, Right };

inline HorizontalAlign horizontalAlign(TextAnchor anchor) {
    return static_cast<HorizontalAlign>(static_cast<int>(anchor) % 3);
}

class Text : public Graphic {
public:
    GraphicKind kind() const override { return GraphicKind::Text; }
    std::string text;
    float fontSize = 36.0f;  // reference units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool italic = false;

    // Opacity is the colour's alpha; faders set it without touching the colour.
    void setAlpha(float alpha) { color.a = alpha; }
    float alpha() const { return color.a; }
};

}  // namespace engine::ui
