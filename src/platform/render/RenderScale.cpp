/*
 * Follows measured frame times to a render scale, and holds the settings that decide whether that
 * scale is used. RenderScaleRule gathers times into a window of at least a second, judges their
 * mean and moves the scale by at most one step. The functions in graphics share one static state:
 * the quality, the fixed scale and the scale last drawn at. The rule never reads that state; its
 * caller checks autoScaling() first.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderScaleRule::guess(int width, int height) {
    const double pixels = static_cast<double>(std::max(width, 1)) * static_cast<double>(std::max(height, 1));
    // A 1920×1080 screen gives sqrt(921600 / 2073600), about 0.667; one of 1280×720 or fewer
    // pixels gives 1.
    return std::clamp(static_cast<float>(std::sqrt(kGuessPixels / pixels)), kMin, kMax);
}

RenderScaleRule::RenderScaleRule(float start) : scale_(std::clamp(start, kMin, kMax)) {}

// scale_, upSeconds_ and lastStepUp_ are kept, so a new scene goes on from what the device has
// already shown.
void RenderScaleRule::restart() {
    startWindow(kWarmUpFrames);
    goodSeconds_ = 0;
}

void RenderScaleRule::startWindow(int skipFrames) {
    skip_ = skipFrames;
    windowMs_ = 0.0;
    windowFrames_ = 0;
}

float RenderScaleRule::frame(double ms) {
    if (!std::isfinite(ms) || ms < 0.0) return scale_;  // a clock that went wrong tells nothing
    if (skip_ > 0) {
        --skip_;
        return scale_;
    }
    windowMs_ += ms;
    ++windowFrames_;
    if (windowMs_ < kWindowMs) return scale_;
    const double mean = windowMs_ / windowFrames_;
    startWindow(0);
    if (mean > kSlowMs) {
        goodSeconds_ = 0;
        if (scale_ > kMin) {
            // A step up that proved too slow doubles the wait: 3 good windows, then 6, 12, 24 and
            // at most 48.
            if (lastStepUp_) upSeconds_ = std::min(upSeconds_ * 2, kMaxUpSeconds);
            scale_ = std::max(scale_ - kStep, kMin);
            lastStepUp_ = false;
            startWindow(kSettleFrames);
        }
    } else if (mean < kWellWithinMs) {
        if (++goodSeconds_ >= upSeconds_ && scale_ < kMax) {
            goodSeconds_ = 0;
            scale_ = std::min(scale_ + kStep, kMax);
            lastStepUp_ = true;
            startWindow(kSettleFrames);
        }
    } else {
        // At the budget but not well within it: where it should stay.
        goodSeconds_ = 0;
        lastStepUp_ = false;
    }
    return scale_;
}

namespace graphics {
namespace {
struct State {
    GraphicsQuality quality = GraphicsQuality::Sharp;
    std::optional<float> fixed;
    float scale = 1.0f;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void setQuality(GraphicsQuality quality) {
    state().quality = quality;
}

GraphicsQuality quality() {
    return state().quality;
}

void fixRenderScale(std::optional<float> scale) {
    if (scale) scale = std::clamp(*scale, kMinFixedScale, kMaxFixedScale);
    state().fixed = scale;
}

std::optional<float> fixedRenderScale() {
    return state().fixed;
}

bool autoScaling() {
    return !fixedRenderScale() && quality() == GraphicsQuality::Auto;
}

float renderScale() {
    return state().scale;
}

namespace detail {
void setRenderScale(float scale) {
    state().scale = scale;
}
}  // namespace detail

}  // namespace graphics
}  // namespace engine
