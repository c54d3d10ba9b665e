// Costs of editing notes in the piano roll, as shares of a 16.7 ms frame
// ("frame_%"), on 1,000 selected notes. Targets: one update of a move drag
// across 8 patterns (a Track step: the track restored, the notes removed and
// put back one bar on) under 3 ms (18 %); one update inside one 1,000-note
// pattern (a Pattern step) under 1.5 ms (9 %); a copy and a paste of the
// 1,000 notes under 5 ms (30 %); in the per-note parameter lane, one paint
// step across 1,000 visible notes under 1 ms (6 %) and the lane drawn with
// 1,000 notes, half of them with 8-vertex curves, under 0.5 ms (3 %). The
// note editor is the application
// controller's own, so that every undo step restores its selection too.
#include <benchmark/benchmark.h>

#include <string>

#include "app/MainWindowFrame.h"
#include "app/OstraStudio.h"
#include "app/root/OstraContainer.h"
#include "bench/support/BenchContext.h"
#include "bench/support/BenchWindow.h"
#include "bench/support/LeftDrag.h"
#include "bench/support/PianoRollBench.h"
#include "bench/support/TimeShare.h"
#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollRegistration.h"
#include "editors/pianoroll/PianoRollParamEditor.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Clipboard.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/ChannelType.h"
#include "model/song/Note.h"
#include "model/song/NoteParameterCurve.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/audio/AudioOutputBackend.h"
#include "platform/settings/Settings.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

constexpr int kNotes = 1000;
constexpr int kSongBars = 24;

// A piano-roll track whose notes lie in `patterns` one-bar instances from
// bar 0 (or, with one pattern, in the first 8 bars of one 9-bar instance,
// so that a move stays inside it).
struct Arrangement {
    ostra::bench::PianoRollReady ready;
    ostra::bench::BenchContext ctx;
    ostra::bench::BenchWindow window{ctx.context};
    OstraContainer root{window};
    ostra::bench::SilentFrame frame;
    OstraStudio app;
    PianoRoll* roll = nullptr;
    PianoRollTrack* track = nullptr;
    std::vector<uint8_t> clipboard;

    explicit Arrangement(int patterns)
    {
        window.SetRoot(&root);
        root.Resize(1920, 1080);
        window.SetApp(&app);
        Clipboard::SetStore({[this](const std::vector<uint8_t>& bytes) { clipboard = bytes; },
                             [this](size_t) { return clipboard; }});
        app.SetSettingsWriter([] {});
        app.Initialize(window, frame, "");
        Project& project = *app.Project();
        Song& song = *project.Songs().front();
        song.SetLengthInBars(kSongBars);
        Instrument* instrument = project.CreateInstrument("Lead");
        track = song.CreateChannel(ChannelType::Instrument, "Lead", instrument)->AsInstrument()->CreatePianoRollTrack();
        const int perPattern = kNotes / patterns;
        const int ticksPerNote = (patterns == 1 ? 8 * 384 : 384) / perPattern;
        for (int p = 0; p < patterns; ++p) {
            PianoRollPattern* pattern = track->CreatePianoRollPattern();
            for (int n = 0; n < perPattern; ++n)
                pattern->CreateNote(36 + (n * 7) % 48, n * ticksPerNote, ticksPerNote);
            track->CreatePatternInstance(pattern, p, patterns == 1 ? 9 : 1);
        }
        app.UndoRedoManager()->Clear();
        // The application's own editor: undo steps restore its selection.
        roll = dynamic_cast<PianoRoll*>(&app.Root()->PianoRoll());
        app.StartEditPianoRollTrack(track, 0, 0);
        roll->SetScrollX(0);
        roll->SelectAll();
    }
    ~Arrangement() { Clipboard::SetStore({}); }

    PianoRoll::Viewport& Grid() const { return roll->GetViewport(); }
    Point NoteBody(int tick, int value) const
    {
        return Point(int(Grid().TickToPixelX(tick, true)) + 1, int(Grid().NoteValueToPixelY(value, true, true)));
    }
    void StartMove(Point p) { ostra::bench::StartLeftDrag(window, Grid(), p, Grid().MoveNoteOperation()); }
    void PointerTo(Point p) { ostra::bench::LeftDragTo(window, Grid(), p); }
};

// Alternates the pointer between two places `shift` pixels apart, so that
// every update moves the whole selection.
void MoveDragSteps(benchmark::State& state, Arrangement& a, int shift)
{
    const Point press = a.NoteBody(0, 36);
    a.StartMove(press);
    a.PointerTo(press + Point(shift, 0));
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        a.PointerTo(press + Point(shift * (1 + step++ % 2), 0));
    state.counters["notes"] = double(a.roll->SelectedNotes().Size());
}

void BM_MoveDragStepAcrossEightPatterns(benchmark::State& state)
{
    Arrangement a(8);
    // A bar on: every note leaves its pattern for the next one.
    MoveDragSteps(state, a, 384);
}
BENCHMARK(BM_MoveDragStepAcrossEightPatterns)->Unit(benchmark::kMicrosecond);

void BM_MoveDragStepInsideOnePattern(benchmark::State& state)
{
    Arrangement a(1);
    MoveDragSteps(state, a, 48);
}
BENCHMARK(BM_MoveDragStepInsideOnePattern)->Unit(benchmark::kMicrosecond);

void BM_CopyAndPaste1000Notes(benchmark::State& state)
{
    Arrangement a(8);
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        a.roll->Copy();
        a.roll->Paste();
        // The steps would pile up; dropping them is part of the measure.
        a.app.UndoRedoManager()->Clear();
    }
    state.counters["notes"] = double(a.roll->SelectedNotes().Size());
}
BENCHMARK(BM_CopyAndPaste1000Notes)->Unit(benchmark::kMicrosecond);

// The lane under the grid on the square voice's per-note tune, every note
// in view and none selected, so that a stroke may paint any of them.
PianoRoll::ParamEditor& ShowLane(Arrangement& a)
{
    InstrumentChannel* channel = a.roll->Channel();
    Generator* square = channel->GetInstrument()->CreateGenerator(GeneratorType::Square);
    channel->CreateGeneratorMandatoryPerNoteparameters(*square);
    if (!channel->HasPerNoteParameter(ControllerParamId(square->Id(), GeneratorParameters::PerNoteTune)))
        channel->AddPerNoteParameter(*square, *square->Parameters().Find(GeneratorParameters::PerNoteTune));
    a.roll->UpdateNoteParameterList();
    a.roll->SetNoteParameterId(GeneratorParameters::PerNoteTune);
    a.roll->ShowNoteParameterEditor(true);
    a.roll->SetZoomX(0.5f);
    a.roll->SetScrollX(0);
    a.roll->ClearSelection();
    return a.roll->GetParamEditor();
}

void BM_LanePaintStepAcross1000Notes(benchmark::State& state)
{
    Arrangement a(8);
    PianoRoll::ParamEditor& lane = ShowLane(a);
    const int right = int(a.Grid().TickToPixelX(8 * 384 - 1, true));
    const Point low(1, lane.Height() - 20), high(right, 20);
    ostra::bench::StartLeftDrag(a.window, lane, low, lane.PaintValuesOperation());
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    // From one end of the notes to the other and back: each step spans all.
    for (auto _ : state)
        ostra::bench::LeftDragTo(a.window, lane, step++ % 2 ? low : high);
    state.counters["notes"] = kNotes;
}
BENCHMARK(BM_LanePaintStepAcross1000Notes)->Unit(benchmark::kMicrosecond);

void BM_LaneDrawnWith1000NotesHalfCurved(benchmark::State& state)
{
    Arrangement a(8);
    PianoRoll::ParamEditor& lane = ShowLane(a);
    int curved = 0;
    for (const auto& instance : a.track->PatternInstances())
        for (const auto& note : static_cast<PianoRollPattern*>(instance.Pattern)->Notes()) {
            if (curved % 2 == 0) {
                NoteParameterCurve* curve =
                    note->GetParameterCurve(GeneratorParameters::PerNoteTune, true, a.roll->Channel());
                curve->Vertices.clear();
                for (int v = 1; v <= 8; ++v)
                    curve->Vertices.push_back({uint16_t(note->Duration() * v / 8), v % 2 ? 0.5f : -0.5f});
            }
            curved++;
        }
    auto record = [&] {
        a.ctx.graphics.BeginDrawFrame(Rectangle(0, 0, 1920, 1080), true, Color(0, 0, 0));
        lane.Render(a.ctx.graphics);
        a.ctx.graphics.EndDrawFrame(false);
    };
    record();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        record();
    state.counters["notes"] = curved;
}
BENCHMARK(BM_LaneDrawnWith1000NotesHalfCurved)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
