/*
 * Maps the stored graphics number to a label, to the next choice and to the renderer's quality,
 * keeping no state itself.
 */
#include "flow/GraphicsSetting.h"

#include "flow/Saved.h"
#include "platform/render/RenderScale.h"

namespace graphicsSetting {

const char* name(int setting) {
    switch (setting) {
        case kSharp:
            return "SHARP";
        case kFast:
            return "FAST";
        default:
            return "AUTO";
    }
}

std::string caption(int setting) {
    return std::string("Graphics: ") + name(setting);
}

// A number outside 0 to 2 falls through to kAuto, so 7 gives 0.
int next(int setting) {
    return setting == kAuto ? kSharp : setting == kSharp ? kFast : kAuto;
}

void apply(int setting) {
    using engine::GraphicsQuality;
    engine::graphics::setQuality(setting == kSharp  ? GraphicsQuality::Sharp
                                 : setting == kFast ? GraphicsQuality::Fast
                                                    : GraphicsQuality::Auto);
}

void applySaved() {
    // The read clamps first, so a stored 9 becomes 2 and applies as Fast, not Auto.
    apply(saved::graphics.read());
}

}  // namespace graphicsSetting
