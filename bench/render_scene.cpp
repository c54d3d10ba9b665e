// The drawing vocabulary of the controls on the recording back end, one core:
// - a busy scene (10,000 rectangles, 2,000 lines and polylines and 1,000
//   runs of 24 cached Latin characters in 100 clip regions) recorded and
//   handed over; target under 2.5 ms, 15 % of a 16.7 ms frame;
// - one cached 24-character run queued and laid out; target under 1 us;
// - 1,000 new CJK glyphs of the medium font rasterised, packed and handed to
//   the back end; target under 8 ms.
// Run pinned with repetitions, for example
//   taskset -c 2 build/bench/render_scene --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <chrono>

#include "render/RecordingBackend.h"
#include "render/text/Fonts.h"
#include "tests/render/BusyScene.h"

namespace {

using namespace ostra;

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr int kRunsPerIteration = 1000;
constexpr int kNewGlyphs = 1000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Renderer {
    DpiScaling dpi;
    RecordingBackend graphics{dpi, true};
    Fonts fonts{graphics};
};

void BM_BusySceneRecordedAndHandedOver(benchmark::State& state)
{
    Renderer r;
    for (int warm = 0; warm < 3; warm++) {
        r.graphics.BeginDrawFrame(Rectangle(0, 0, 1280, 720), true, Color::Black);
        testing::RecordBusyScene(r.graphics, r.fonts);
        r.graphics.EndDrawFrame();
    }
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        r.graphics.BeginDrawFrame(Rectangle(0, 0, 1280, 720), true, Color::Black);
        testing::RecordBusyScene(r.graphics, r.fonts);
        r.graphics.EndDrawFrame();
        spent += Clock::now() - start;
    }
    const double perFrame = Seconds(spent) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["draw_calls"] = r.graphics.DrawCalls();
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["frame_percent"] = 100.0 * perFrame / kFrameBudgetSeconds;
}
BENCHMARK(BM_BusySceneRecordedAndHandedOver)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_CachedRunQueuedAndLaidOut(benchmark::State& state)
{
    Renderer r;
    r.graphics.BeginDrawFrame(Rectangle(0, 0, 1280, 720), true, Color::Black);
    CommandList& list = r.graphics.DefaultCommandList();
    const std::string& text = testing::SceneTexts()[0];
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kRunsPerIteration; i++)
            list.DrawText(text, r.fonts.FontMedium, 10, float(i % 700), Color::White);
        for (TextDrawData& record : list.GetTextDrawData())
            record.Release(r.graphics);
        list.GetTextDrawData().clear();
        spent += Clock::now() - start;
    }
    const double perRun = Seconds(spent) / double(std::max<int64_t>(state.iterations(), 1)) / kRunsPerIteration;
    state.counters["run_ns"] = perRun * 1e9;
    state.counters["runs_frame_percent"] = 100.0 * perRun * kRunsPerIteration / kFrameBudgetSeconds;
    r.graphics.EndDrawFrame();
}
BENCHMARK(BM_CachedRunQueuedAndLaidOut)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_NewCjkGlyphsRasterisedPackedUploaded(benchmark::State& state)
{
    Renderer r;
    const Font& font = *r.fonts.FontMedium;
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        r.fonts.ClearGlyphCache(r.graphics);
        font.GetCharInfo(0x4E00 + kNewGlyphs); // the Chinese face loaded again
        r.graphics.ClearLog();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kNewGlyphs; i++)
            benchmark::DoNotOptimize(font.GetCharInfo(char32_t(0x4E00 + i)).texture);
        spent += Clock::now() - start;
    }
    const double perBatch = Seconds(spent) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["glyphs_ms"] = perBatch * 1e3;
    state.counters["frame_percent"] = 100.0 * perBatch / kFrameBudgetSeconds;
}
BENCHMARK(BM_NewCjkGlyphsRasterisedPackedUploaded)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
