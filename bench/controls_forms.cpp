// Costs of the forms, as shares of a 16.7 ms frame ("frame_%") or of the
// 667 us audio frame ("audio_frame_%"). Targets: adding 100 mixed rows to a
// property page and building it under 1 ms (6 %); recording a 16-row grid
// under 0.1 ms whether it holds 16 or 1000 rows (within 10 % of each other);
// a worker's SetProgress under 20 ns (0.003 % of an audio frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "app/root/OstraContainer.h"
#include "bench/support/BenchWindow.h"
#include "controls/Container.h"
#include "controls/dialogs/ProgressDialog.h"
#include "controls/forms/PropertyPage.h"
#include "controls/grid/Grid.h"
#include "render/DpiScaling.h"
#include "render/RecordingBackend.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;
using ostra::bench::BenchContext;

constexpr double kAudioFrameSeconds = 32.0 / 48000.0;

struct Screen {
    BenchContext ctx;
    bench::BenchWindow window{ctx.context};
    OstraContainer root{window};
    Screen()
    {
        window.SetRoot(&root);
        root.Resize(1920, 1080);
    }
};

void AddMixedRow(PropertyPage& page, int i)
{
    static const std::vector<std::string> items{"One", "Two", "Three", "Four"};
    const std::string label = "Row " + std::to_string(i);
    switch (i % 6) {
    case 0: page.AddTextBox(label, "Some text", 64, "A tooltip"); break;
    case 1: page.AddCheckBox(label, i % 12 == 1); break;
    case 2: page.AddDropDownList(label, items, items[size_t(i) % items.size()]); break;
    case 3: page.AddNumericUpDown(label, 4.0f, 0.0f, 10.0f, 1.0f); break;
    case 4: page.AddSlider(label, 0.5, 0.0, 1.0); break;
    default: page.AddLabel(label, "A value"); break;
    }
}

void BM_HundredMixedRowsAddedAndBuilt(benchmark::State& state)
{
    Screen screen;
    Container host(screen.ctx.context);
    host.Move(0, 0, 600, 1000);
    screen.root.AddControl(&host);
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        PropertyPage page(&host, 600);
        for (int i = 0; i < 100; i++)
            AddMixedRow(page, i);
        benchmark::DoNotOptimize(page.Build());
    }
    screen.root.RemoveControl(&host);
}
BENCHMARK(BM_HundredMixedRowsAddedAndBuilt)->Unit(benchmark::kMicrosecond);

std::vector<ColumnDesc> MixedColumns()
{
    return {ColumnDesc("On", 0.0f, ColumnType::CheckBox),
            ColumnDesc("Name", 0.25f, ColumnType::Label),
            ColumnDesc("File", 0.2f, ColumnType::Button),
            ColumnDesc("Mode", 0.15f, std::vector<std::string>{"Loop", "Once"}),
            ColumnDesc("Level", 0.2f, 0, 100, DefaultFormat),
            ColumnDesc("Octave", 0.0f, -4, 4)};
}

// Only the visible rows are recorded, so the item count should not matter.
void BM_SixteenRowGridRecorded(benchmark::State& state)
{
    Screen screen;
    Grid grid(screen.ctx.context, MixedColumns(), 16, true);
    grid.Move(0, 0, 800, grid.Height());
    screen.root.AddControl(&grid);
    GridTable data;
    for (int i = 0; i < state.range(0); i++)
        data.push_back({i % 3 == 0, "Instrument " + std::to_string(i), std::string("a.wav"),
                        std::string(i % 2 ? "Once" : "Loop"), int32_t(i % 101), int32_t(i % 9 - 4)});
    grid.UpdateData(std::move(data));
    grid.SetScrollY(grid.RowHeight() * 4);
    RecordingBackend& g = screen.ctx.graphics;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        g.BeginDrawFrame(Rectangle(0, 0, 1920, 1080), true, Color(0, 0, 0));
        grid.Render(g);
        g.EndDrawFrame(false);
    }
    screen.root.RemoveControl(&grid);
}
BENCHMARK(BM_SixteenRowGridRecorded)->Arg(16)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The worker's side of the progress dialog: what an export pays per frame.
void BM_SetProgressFromAWorker(benchmark::State& state)
{
    Screen screen;
    ProgressDialog dialog(screen.window, "Exporting", "Rendering");
    float progress = 0.0f;
    const TimeShare share(state, "audio_frame_%", kAudioFrameSeconds);
    for (auto _ : state) {
        progress = progress >= 1.0f ? 0.0f : progress + 1e-6f;
        dialog.SetProgress(progress);
        benchmark::DoNotOptimize(dialog.ShouldAbort());
    }
}
BENCHMARK(BM_SetProgressFromAWorker)->Unit(benchmark::kNanosecond);

// With a step text: the small lock and a string copy (not per frame).
void BM_SetProgressWithAStepText(benchmark::State& state)
{
    Screen screen;
    ProgressDialog dialog(screen.window, "Exporting", "Rendering");
    const std::optional<std::string> step = std::string("Encoding");
    for (auto _ : state)
        dialog.SetProgress(step, 0.5f);
}
BENCHMARK(BM_SetProgressWithAStepText)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
