// Costs of the wave-table editor, as shares of a 16.7 ms frame ("frame_%").
// Targets: recording the viewport of a 240 x 1024 Namco 163 table (245,760
// frames) at best fit under 2 ms (12 %); one update of a drawing stroke on
// it under 20 us (0.12 %). The editor stands alone, outside a window and
// without an undo history.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "controls/events/PointerEventArgs.h"
#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"
#include "platform/settings/Settings.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

// Times drawing a very large wave table and changing it with a pen stroke. WaveTableScene sizes
// and fills the table, then attaches it to a set editor; both benchmarks reach the viewport
// through the editor at index 0. One records whole frames of that viewport, the other calls the
// stroke's delegate directly with made-up pointer events, so no window or input handling is
// involved.
constexpr int kWaveSize = 240;
constexpr int kWaveCount = 1024;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct WaveTableScene {
    ostra::bench::BenchContext bench;
    Project project{true};
    WaveTableSet* set = nullptr;
    std::unique_ptr<WaveTableSetEditor> setEditor;

    WaveTableScene()
    {
        static const bool settings = [] {
            Settings::InitEditorSettings();
            RegisterGeneratorKinds();
            return true;
        }();
        (void)settings;
        Instrument* instrument = project.CreateInstrument("Waves");
        Generator* generator = instrument->CreateGenerator(GeneratorType::NesNamco163);
        // Casting to a reference throws if the generator has no wave tables, so the scene never
        // goes on with a null set.
        set = dynamic_cast<IWaveTableGenerator&>(*generator).WaveTableSet();
        set->SetWaveSize(kWaveSize);
        set->SetWaveCount(0, kWaveCount);
        // Taken only after size and count are set, so that it covers all 240 x 1,024 values.
        const std::span<int16_t> data = set->Table0()->Span();
        for (size_t i = 0; i < data.size(); i++)
            data[i] = int16_t((i * 7 + i / kWaveSize) % 16);
        setEditor = std::make_unique<WaveTableSetEditor>(bench.context);
        setEditor->Move(0, 0, kWidth, kHeight);
        setEditor->StartEditWaveTableSet(set, false);
    }

    WaveTableEditor& Editor() const { return setEditor->Editor(0); }

    void RecordViewport()
    {
        bench.graphics.BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color(0, 0, 0));
        // Renders the viewport alone, without the editor around it.
        Editor().GetViewport().Render(bench.graphics);
        bench.graphics.EndDrawFrame(false);
    }
};

void BM_ViewportOfNamco163TableAtBestFit(benchmark::State& state)
{
    WaveTableScene s;
    s.RecordViewport();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        s.RecordViewport();
    state.counters["frames"] = double(s.set->Table0()->WaveSizeTimesCount());
    state.counters["zoom"] = double(s.Editor().ZoomX());
}
BENCHMARK(BM_ViewportOfNamco163TableAtBestFit)->Unit(benchmark::kMicrosecond);

void BM_StrokeUpdateOnNamco163Table(benchmark::State& state)
{
    WaveTableScene s;
    WaveTableEditor::Viewport& view = s.Editor().GetViewport();
    CaptureOperation& stroke = view.DrawValuesOperation();
    const Point start(view.Width() / 3, view.Height() / 2);
    // The operation is announced to the viewport and then given its Starting call, both before the
    // timing, so the loop contains updates only.
    view.OnCaptureOperationStarting(start, &stroke);
    PointerEventArgs press(PointerEventArgs::ButtonLeft, start, false);
    stroke.Delegate()(press, CaptureOperationState::Starting, 0.0f);
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        // A few columns back and forth, so every update fills a span of frames.
        const int dx = (++step % 2) ? 4 : -4;
        // Step 1 goes to (+4, +20) from the start, step 2 to (-4, +40), step 3 to (+4, 0), so
        // successive updates lie 8 columns apart; the pattern repeats after six steps.
        PointerEventArgs move(PointerEventArgs::ButtonLeft, Point(start.x + dx, start.y + 20 * (step % 3)), false);
        stroke.Delegate()(move, CaptureOperationState::Updating, 0.0f);
    }
}
BENCHMARK(BM_StrokeUpdateOnNamco163Table)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
