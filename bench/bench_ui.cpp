// The user interface's per-frame and per-touch costs: the draw list and hit tests of a busy canvas, a tap,
// the number formats the labels use every frame, and parsing a rich-text label.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A shop-sized canvas: 50 panels, each an image, a title and 3 buttons with labels (400 graphics, 150
// buttons), a full-screen backdrop and 40 heads-up bars: 441 graphics on 491 objects.
struct BusyCanvas {
    // Must stay above `events`, which is constructed from it and destroyed before it.
    Engine engine;
    EventSystem events{engine};
    // Shared by the listeners of all the buttons, so it shows that a tap reached one of them, not
    // which.
    int clicks = 0;

    BusyCanvas() {
        Scene& scene = engine.scene();
        GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto rect = [&](const char* name, GameObject& parent, float x, float y, float w,
                        float h) -> GameObject& {
            GameObject& go = scene.createObject(name, &parent.transform());
            go.addComponent<RectTransform>().place({0, 0}, {x, y}, {w, h});
            return go;
        };
        rect("Backdrop", canvas, 0, 0, 1920, 1080).addComponent<Image>();
        for (int p = 0; p < 50; ++p) {
            // The integer division picks the row before the cast: panel 49 is column 9, row 4, at
            // (1710, 800). A 190 by 200 pitch leaves 10 units between panels and ends the grid at
            // (1890, 990), inside the backdrop.
            GameObject& panel = rect("Panel", canvas, static_cast<float>(p % 10) * 190.0f,
                                     static_cast<float>(p / 10) * 200.0f, 180, 190);
            panel.addComponent<Image>().cornerRadius = 12;
            rect("Title", panel, 10, 150, 160, 30).addComponent<Text>().text = "Speargun";
            for (int b = 0; b < 3; ++b) {
                // Buttons start at 10, 55 and 100 within the panel, 40 high, so they clear each
                // other and the title at 150.
                GameObject& go = rect("Button", panel, 10, 10 + static_cast<float>(b) * 45.0f, 160, 40);
                go.addComponent<Image>();
                // The listener keeps `this`, so the canvas must not be copied or moved once built.
                go.addComponent<Button>().onClick.addListener([this] { ++clicks; });
                rect("Text", go, 0, 0, 160, 40).addComponent<Text>().text = "1,250";
            }
        }
        for (int i = 0; i < 40; ++i) {
            GameObject& bar = rect("Bar", canvas, 20, 1000 - static_cast<float>(i), 400, 30);
            Image& fill = bar.addComponent<Image>();
            fill.fillMethod = FillMethod::Horizontal;
            // Keeps the bars, which overlap the first panels of the last row, from taking hits
            // meant for what lies under them.
            fill.raycastTarget = false;
        }
    }
};

void BuildDrawList500Widgets(benchmark::State& state) {
    BusyCanvas ui;
    // Lives outside the loop so that its storage can be reused from one build to the next.
    std::vector<DrawItem> items;
    for (auto _ : state) {
        buildDrawList(ui.engine.scene(), items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BuildDrawList500Widgets)->Unit(benchmark::kMicrosecond);

// A point over the last panel's top button finds it near the start of the reversed walk; a point over
// nothing but the backdrop walks every graphic.
void HitTest500Widgets(benchmark::State& state) {
    BusyCanvas ui;
    // Panel 49's third button covers x 1720 to 1880 from y 900 up, so the first point sits on its
    // edge. The second is beyond the grid's end at (1890, 990) but still within the 1920 by 1080
    // backdrop.
    Vec2 point = state.range(0) == 0 ? Vec2(1800, 900) : Vec2(1915, 1075);
    for (auto _ : state)
        benchmark::DoNotOptimize(raycast(ui.engine.scene(), point));
}
BENCHMARK(HitTest500Widgets)->Arg(0)->Arg(1)->ArgName("worst")->Unit(benchmark::kMicrosecond);

void TapAButton500Widgets(benchmark::State& state) {
    BusyCanvas ui;
    for (auto _ : state)
        ui.events.tap({100, 30});
    // Without this check a layout change could leave the benchmark timing taps that press nothing.
    if (ui.clicks == 0) state.SkipWithError("the tap missed its button");
}
BENCHMARK(TapAButton500Widgets)->Unit(benchmark::kMicrosecond);

void FormatNumbers(benchmark::State& state) {
    const char* patterns[] = {"N0", "N1", "F1", "F2", "f0"};
    // The argument is an index here, so the range registered below must match the number of
    // patterns.
    const char* pattern = patterns[state.range(0)];
    // Starts near -41.01 and rises by 1.25, so the sign turns positive after 33 steps and both
    // signs get formatted.
    double value = -12.5 / 0.3048;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format(value, pattern));
        value += 1.25;
    }
    state.SetLabel(pattern);
}
BENCHMARK(FormatNumbers)->DenseRange(0, 4);

void FormatGeneralFloat(benchmark::State& state) {
    float value = 12.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(general(value));
        value += 0.01f;
    }
}
BENCHMARK(FormatGeneralFloat);

void FormatMinutesSeconds(benchmark::State& state) {
    int s = 0;
    for (auto _ : state) {
        // Splits a running count of seconds: 75 becomes 1 and 15, and 3600 becomes 60 and 0, since
        // minutes are not wrapped into hours.
        benchmark::DoNotOptimize(minutesSeconds(s / 60, s % 60));
        ++s;
    }
}
BENCHMARK(FormatMinutesSeconds);

void ParseRichText(benchmark::State& state) {
    const std::string text =
        "<b>SPINE SHOT!</b>\n<color=#FFD700>+0.1 XP</color> <size=28>Weight: 2.5 kg / 5.5 lbs</size>";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseRichText(text));
    // Counts the whole source string, tags included, so the rate is markup read rather than text
    // shown.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseRichText);

}  // namespace

BENCHMARK_MAIN();
