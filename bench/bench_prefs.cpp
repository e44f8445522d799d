/*
 * Times writing 200 mixed int and float settings to a file store with a save, and reading 200 ints
 * back from a memory store. Both benchmarks build the same key names before their timed loops, so
 * string building stays out of the figures. Each counts iterations times keys as items, which
 * makes the reported rates per key.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {

namespace fs = std::filesystem;

// About the size of the store the options menu writes when the player leaves it.
constexpr int kKeys = 200;

std::vector<std::string> makeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back("options.setting." + std::to_string(i));
    return keys;
}

// Each iteration includes two fsyncs, so the figure mostly measures the filesystem under the temp dir.
void BM_FilePrefsSet200AndSave(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "apnea-bench-prefs-XXXXXX").string();
    // mkdtemp replaces the six X's inside `pattern` itself, so the directory's path can only be
    // taken from it after this call succeeds.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const fs::path dir = pattern;
    const auto keys = makeKeys();
    {
        // The inner scope ends the store's life before its directory is removed.
        engine::FilePrefs store(dir / "prefs.json");
        int value = 0;
        for (auto _ : state) {
            // Changes what each save holds: key 1 is set to 1.37 in the first pass and 1.74 in the
            // second.
            ++value;
            for (int i = 0; i < kKeys; ++i) {
                if (i % 2 == 0) {
                    store.setInt(keys[i], value + i);
                } else {
                    store.setFloat(keys[i], static_cast<float>(value) * 0.37f + static_cast<float>(i));
                }
            }
            store.save();
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
    std::error_code ec;
    // With the error code this does not throw, so a failed clean-up leaves the timing result
    // standing.
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_FilePrefsSet200AndSave)->Unit(benchmark::kMicrosecond);

void BM_MemoryPrefsGetInt200(benchmark::State& state) {
    const auto keys = makeKeys();
    engine::MemoryPrefs store;
    for (int i = 0; i < kKeys; ++i)
        store.setInt(keys[i], i);
    for (auto _ : state) {
        int sum = 0;
        for (const auto& k : keys)
            sum += store.getInt(k, -1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_MemoryPrefsGetInt200);

}  // namespace

BENCHMARK_MAIN();
