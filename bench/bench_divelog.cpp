// The dive log at its fullest: 200 dives of two minutes, five samples a second. What the end of a dive
// pays (the log read, the dive added, the log written through the temporary and its flushes), what the
// menu's log screen pays to read it, and a dive's chart filled and batched for the painter.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "content/ui/DiveChartLayout.h"
#include "divelog/DiveChart.h"
#include "divelog/DiveLog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBatch.h"

namespace {

namespace fs = std::filesystem;
using namespace divelog;

// Makes 600 samples 0.2 s apart, which is the 120 s given as the dive time. Depth follows half a
// sine wave while breath falls in a straight line: at k = 300, t is 0.5, so the sample is 20 m
// plus the offset, with 0.65 breath left. The offset is 0.01 m times i, so the records of a full
// log differ from one another.
DiveRecord twoMinuteDive(int i) {
    DiveRecord d;
    d.site = "Kelp Wall";
    d.date = "2026-12-24 10:00";
    d.gear = {"Sparrow 60", "Shorty 3 mm", "Plastic Fins", "Classic Mask", "Belt 1 kg"};
    d.floorDepth = 26.0f;
    d.sampleInterval = 0.2f;
    for (int k = 0; k < 600; ++k) {
        const float t = static_cast<float>(k) / 600.0f;
        d.profile.push_back(
            {20.0f * std::sin(3.14159f * t) + 0.01f * static_cast<float>(i), 1.0f - 0.7f * t});
    }
    // These totals are set by hand, not worked out from the samples, so a change to the sample
    // count or interval must be carried over to the dive time here.
    d.maxDepth = 20.0f;
    d.diveTime = 120.0f;
    d.bottomTime = 40.0f;
    d.lowestBreath = 0.3f;
    d.shot = Shot{60.0f, 3.2f};
    d.fish = Catch{"Amberjack", 6500.0f, HitZone::Head, true};
    return d;
}

DiveLog fullLog() {
    DiveLog log;
    for (int i = 0; i < static_cast<int>(DiveLog::kKept); ++i)
        log.add(twoMinuteDive(i));
    return log;
}

// mkdtemp writes the chosen name over the X's in place, hence the writable buffer. On failure the
// path stays empty, which the user of this type must check. Removal takes an error code so that
// the destructor does not throw.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "apnea-bench-divelog-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Each iteration includes two fsyncs, so the figure depends on the filesystem under the temp dir.
void BM_EndOfDive(benchmark::State& state) {
    TempDir dir;
    if (dir.path.empty()) return state.SkipWithError("mkdtemp failed");
    engine::log::Capture quiet;
    // The log is saved in the folder of the preferences, so this must come before the first save
    // to keep the benchmark's log in the temporary folder.
    engine::setPrefs(std::make_unique<engine::FilePrefs>(dir.path / "prefs.json"));
    // Without this the first timed load would find no log; after that, each iteration loads what
    // the one before it saved.
    fullLog().save();
    const DiveRecord dive = twoMinuteDive(7);
    for (auto _ : state) {
        DiveLog log = DiveLog::load();
        log.add(dive);
        log.save();
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(dir.path / DiveLog::kFileName));
    engine::setPrefs(nullptr);
}
BENCHMARK(BM_EndOfDive)->Unit(benchmark::kMillisecond);

void BM_ReadTheLog(benchmark::State& state) {
    // The text is built once, off the clock, so the loop times parsing alone, with no file access.
    const std::string text = fullLog().toText();
    for (auto _ : state) {
        std::string problem;
        benchmark::DoNotOptimize(DiveLog::fromText(text, problem));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadTheLog)->Unit(benchmark::kMillisecond);

void BM_WriteTheLog(benchmark::State& state) {
    const DiveLog log = fullLog();
    for (auto _ : state)
        benchmark::DoNotOptimize(log.toText());
}
BENCHMARK(BM_WriteTheLog)->Unit(benchmark::kMillisecond);

// No engine frame is run: the loop calls the chart, the draw list and the batch directly, so only
// those are timed. The item list and batch are kept across iterations.
void BM_ChartOfADive(benchmark::State& state) {
    engine::Engine engine;
    engine::GameObject& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    canvas.addComponent<engine::ui::RectTransform>();
    engine::GameObject& chart = content::buildDiveChart(canvas, "Chart", {0.5f, 0.5f}, {0, 0}, {1040, 420});
    const DiveRecord dive = twoMinuteDive(1);
    engine::ui::UiBatch batch;
    std::vector<engine::ui::DrawItem> items;
    for (auto _ : state) {
        chart.getComponent<DiveChart>()->show(dive);
        engine::ui::buildDrawList(engine.scene(), items);
        batch.build(items, engine::ui::glyphAtlas());
        benchmark::DoNotOptimize(batch.quadCount());
    }
}
BENCHMARK(BM_ChartOfADive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
