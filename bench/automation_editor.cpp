// Costs of the automation editor, as shares of a 16.7 ms frame ("frame_%").
// Targets: recording the viewport with 10,000 visible vertices in 100
// instances under 1.5 ms (9 %); one update of a move drag of 1,000 vertices
// under 2 ms (12 %); a pointer move with its hover test and tooltip over
// those vertices under 20 us (0.12 %). The editor stands alone, outside a
// window, with an undo history of its own.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "controls/events/PointerEventArgs.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "platform/settings/Settings.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

constexpr int kInstances = 100;
constexpr int kVerticesPerInstance = 100;
// A quarter zoom shows a 4/4 bar in 96 pixels: all 100 bars fit this width.
constexpr int kWidth = 9800;
constexpr int kHeight = 1080;

struct AutomationScene {
    ostra::bench::BenchContext bench;
    Project project{true};
    UndoRedoManager undo{&project, nullptr};
    AutomationTrack* track = nullptr;
    std::unique_ptr<AutomationEditor> editor;

    AutomationScene()
    {
        static const bool settings = [] {
            Settings::InitEditorSettings();
            return true;
        }();
        (void)settings;
        Song& song = *project.Songs().front();
        song.SetLengthInBars(kInstances);
        Instrument* instrument = project.CreateInstrument("Lead");
        auto* lead = song.CreateChannel(ChannelType::Instrument, "Lead", instrument)->AsInstrument();
        track = lead->CreateAutomationTrack(*lead, *lead->Parameters().Find(ChannelParameters::Volume, true));
        for (int bar = 0; bar < kInstances; ++bar) {
            AutomationPattern* pattern = track->CreateAutomationPattern();
            for (int j = 0; j < kVerticesPerInstance; ++j)
                pattern->AddVertex(j * 3, float((j * 7 + bar) % 20) / 10.0f);
            track->CreatePatternInstance(pattern, bar, 1);
        }
        editor = std::make_unique<AutomationEditor>(bench.context);
        editor->SetStandaloneUndo(&undo);
        editor->Move(0, 0, kWidth, kHeight);
        editor->StartEditTrack(track, -1);
        editor->SetZoomX(0.25f);
    }

    void RecordViewport()
    {
        bench.graphics.BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color(0, 0, 0));
        editor->GetViewport().Render(bench.graphics);
        bench.graphics.EndDrawFrame(false);
    }

    // Where a vertex of an instance is drawn.
    Point VertexPoint(int instance, int vertex) const
    {
        const auto& v = static_cast<const AutomationPattern*>(track->PatternInstances()[size_t(instance)].Pattern)
                            ->Vertices()[size_t(vertex)];
        const AutomationEditor::Viewport& view = editor->GetViewport();
        return Point(int(view.TickToPixelX(track->GetPatternInstanceStartTick(instance) + v.Tick, true)),
                     int(view.ParameterValueToPixelY(v.Value)));
    }
};

void BM_ViewportWithTenThousandVertices(benchmark::State& state)
{
    AutomationScene s;
    s.RecordViewport();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        s.RecordViewport();
}
BENCHMARK(BM_ViewportWithTenThousandVertices)->Unit(benchmark::kMicrosecond);

void BM_MoveDragUpdateOfThousandVertices(benchmark::State& state)
{
    AutomationScene s;
    // Ten instances' worth of vertices, all selected; the first one grabbed.
    AutomationEditor::VertexSelection selection;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < kVerticesPerInstance; ++j)
            selection.Add(MakeVertexKey(i, j));
    s.editor->SetSelection(selection);
    AutomationEditor::Viewport& view = s.editor->GetViewport();
    CaptureOperation& drag = view.MoveVerticesOperation();
    const Point grab = s.VertexPoint(0, 0);
    view.OnCaptureOperationStarting(grab, &drag);
    PointerEventArgs press(PointerEventArgs::ButtonLeft, grab, false);
    drag.Delegate()(press, CaptureOperationState::Starting, 0.0f);
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        // Back and forth by a quarter beat, so every update really moves.
        PointerEventArgs move(PointerEventArgs::ButtonLeft, Point(grab.x + 6 * (++step % 2), grab.y), false);
        drag.Delegate()(move, CaptureOperationState::Updating, 0.0f);
    }
    state.counters["selected"] = double(s.editor->SelectedVertices().Size());
}
BENCHMARK(BM_MoveDragUpdateOfThousandVertices)->Unit(benchmark::kMicrosecond);

void BM_PointerMoveWithHoverAndTooltip(benchmark::State& state)
{
    AutomationScene s;
    AutomationEditor::Viewport& view = s.editor->GetViewport();
    const Point over[] = {s.VertexPoint(50, 10), s.VertexPoint(50, 11) + Point(0, 30)};
    int i = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        PointerEventArgs move(0, over[++i % 2], false);
        view.SendPointerMove(move);
    }
}
BENCHMARK(BM_PointerMoveWithHoverAndTooltip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
