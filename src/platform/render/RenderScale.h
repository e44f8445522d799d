#pragma once
// The render scale: the 3D view is drawn at this fraction of the screen's pixels in each direction and
// brought up to the screen with one filtered copy; the user interface is always drawn at full pixels.
//
// The player picks a quality (the game stores it); AUTO leaves the scale to RenderScaleRule, which starts
// from a guess made from the screen and follows the frame times the loop measures. A fixed scale (the
// command line's --render-scale, for benchmarks and screenshots) beats both.

#include <optional>

namespace engine {

enum class GraphicsQuality { Auto = 0, Sharp = 1, Fast = 2 };

// AUTO: frame times in, a scale out. Down a step after a second of frames slower than 60 a second, up
// a step after some seconds well within it; the gap between the two thresholds and the waits keep it
// from see-sawing, and every failed step up doubles the wait before the next one. The first frames of
// a scene (and of a new scale) load shaders and build targets, so they are not counted.
class RenderScaleRule {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 1.0f;
    static constexpr float kStep = 0.125f;
    // The guess brings the view to about the pixels of 1280×720.
    static constexpr double kGuessPixels = 1280.0 * 720.0;
    static constexpr double kBudgetMs = 1000.0 / 60.0;
    static constexpr double kSlowMs = kBudgetMs * 1.1;         // a second averaging this is too slow
    static constexpr double kWellWithinMs = kBudgetMs * 0.75;  // ... and this leaves room for more
    static constexpr double kWindowMs = 1000.0;
    static constexpr int kUpSeconds = 3;
    static constexpr int kMaxUpSeconds = 48;
    static constexpr int kWarmUpFrames = 30;  // a scene's first frames
    static constexpr int kSettleFrames = 10;  // the first frames at a new scale

    // The scale for a screen: kGuessPixels worth of view, within kMin and kMax.
    static float guess(int width, int height);

    explicit RenderScaleRule(float start = kMax);

    // A scene starts: its first frames are not counted.
    void restart();
    // One frame's time in milliseconds; returns the scale for the next frame.
    float frame(double ms);
    float scale() const { return scale_; }

private:
    void startWindow(int skipFrames);
    float scale_;
    int skip_ = kWarmUpFrames;
    double windowMs_ = 0.0;
    int windowFrames_ = 0;
    int goodSeconds_ = 0;
    int upSeconds_ = kUpSeconds;
    bool lastStepUp_ = false;  // a step down right after a step up: that one was too far
};

namespace graphics {

// The player's choice (the default is SHARP until the game says otherwise).
void setQuality(GraphicsQuality quality);
GraphicsQuality quality();
// The command line's fixed scale, kept within 0.25 and 1; nullopt gives the choice back to the quality.
void fixRenderScale(std::optional<float> scale);
std::optional<float> fixedRenderScale();
// AUTO picks the scale: chosen, and no fixed scale over it.
bool autoScaling();
// The scale FAST draws at.
inline constexpr float kFastScale = 0.5f;
// The smallest and largest fixed scale.
inline constexpr float kMinFixedScale = 0.25f;
inline constexpr float kMaxFixedScale = 1.0f;

// The scale the 3D view was drawn at by the last frame rendered.
float renderScale();

namespace detail {
// Render system side.
void setRenderScale(float scale);
}  // namespace detail

}  // namespace graphics
}  // namespace engine
