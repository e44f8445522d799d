#pragma once
// What a user-interface element draws: a colour and whether it catches touches. Images and labels are
// graphics; a widget's tint (pressed, disabled) multiplies the colour without changing it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::ui {

// What the renderer draws for a graphic; asked through a virtual call, which a walk over hundreds of
// widgets every frame prefers to trying casts.
enum class GraphicKind { Image, Text, RichText, Polyline, Other };

class Graphic : public Behaviour {
public:
    virtual GraphicKind kind() const { return GraphicKind::Other; }

    Color color = Color::white();
    // Whether a touch on it stops here. A fully transparent graphic still catches touches, which is how
    // an invisible touch area (the joystick's) is made.
    bool raycastTarget = true;

    // The tint its widget sets for the widget's state; white unless a widget drives this graphic.
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    // The colour as drawn.
    Color drawColor() const { return color * tint_; }

private:
    Color tint_ = Color::white();
};

}  // namespace engine::ui
