// Costs of the note editor's drawing and pointer, as shares of a 16.7 ms
// frame ("frame_%"). Targets: the grid recorded with 10,000 visible notes
// and 10,000 ghost notes of two other channels under 3 ms (18 %); the whole
// editor with 2,000 visible notes under 1 ms (6 %); one pointer move over
// 6,250 notes in 125 instances (hover, hit test, tooltip, cursor) under
// 20 us (0.12 %); one update of a note creation in a 250-note pattern under
// 0.5 ms (3 %). The editor is the application controller's own, on the
// recording back end.
#include <benchmark/benchmark.h>

#include <string>

#include "app/OstraStudio.h"
#include "app/root/OstraContainer.h"
#include "bench/support/BenchContext.h"
#include "bench/support/BenchWindow.h"
#include "bench/support/LeftDrag.h"
#include "bench/support/PianoRollBench.h"
#include "bench/support/TimeShare.h"
#include "controls/window/WindowInput.h"
#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

struct Editor {
    ostra::bench::PianoRollReady ready;
    ostra::bench::BenchContext ctx;
    ostra::bench::BenchWindow window{ctx.context};
    WindowInput input{window};
    OstraContainer root{window};
    ostra::bench::SilentFrame frame;
    OstraStudio app;
    PianoRoll* roll = nullptr;
    Song* song = nullptr;
    PianoRollTrack* track = nullptr;

    explicit Editor(int bars)
    {
        window.SetRoot(&root);
        root.Resize(1920, 1080);
        window.SetApp(&app);
        app.SetSettingsWriter([] {});
        app.Initialize(window, frame, "");
        song = app.Project()->Songs().front().get();
        song->SetLengthInBars(bars);
        track = AddChannel("Lead");
        roll = dynamic_cast<PianoRoll*>(&app.Root()->PianoRoll());
    }
    PianoRollTrack* AddChannel(const std::string& name)
    {
        Instrument* instrument = app.Project()->CreateInstrument(name);
        return song->CreateChannel(ChannelType::Instrument, name, instrument)->AsInstrument()->Tracks()[0]->AsPianoRoll();
    }
    // `perBar` notes in each of `bars` one-bar instances, over `rows` note rows from 12.
    static void Fill(PianoRollTrack& into, int bars, int perBar, int rows, int shift = 0)
    {
        const int length = std::max(1, 384 / perBar);
        for (int bar = 0; bar < bars; ++bar) {
            PianoRollPattern* pattern = into.CreatePianoRollPattern();
            for (int n = 0; n < perBar; ++n)
                pattern->CreateNote(12 + (n * 7 + shift + bar) % rows, n * length, length);
            into.CreatePatternInstance(pattern, bar, 1);
        }
    }
    void Open()
    {
        app.UndoRedoManager()->Clear();
        app.StartEditPianoRollTrack(track, 0, 0);
        roll->SetScrollX(0);
        roll->SetScrollY(0);
    }
    PianoRoll::Viewport& Grid() const { return roll->GetViewport(); }
    void Record(Control& control)
    {
        ctx.graphics.BeginDrawFrame(Rectangle(0, 0, 1920, 1080), true, Color(0, 0, 0));
        control.Render(ctx.graphics);
        ctx.graphics.EndDrawFrame(false);
    }
};

void BM_GridWith10000NotesAnd10000Ghosts(benchmark::State& state)
{
    Editor e(16);
    Editor::Fill(*e.track, 16, 625, 100);
    PianoRollTrack* bass = e.AddChannel("Bass");
    PianoRollTrack* pad = e.AddChannel("Pad");
    Editor::Fill(*bass, 16, 313, 100, 3);
    Editor::Fill(*pad, 16, 313, 100, 5);
    e.Open();
    // Every row and all 16 bars in view.
    e.roll->SetZoomY(0.5f);
    e.roll->SetZoomX(0.25f);
    e.roll->SetScrollX(0);
    e.roll->SetScrollY(0);
    e.roll->UpdateGhostNoteChannelList();
    e.roll->SetAllGhostChannelsVisible(true);
    e.Record(e.Grid());
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        e.Record(e.Grid());
    state.counters["ghost_channels"] = double(e.roll->GhostVisibleChannelIds().size() - 1);
    state.counters["rows_in_view"] = double(e.Grid().Height() / e.roll->NoteSizeY());
}
BENCHMARK(BM_GridWith10000NotesAnd10000Ghosts)->Unit(benchmark::kMicrosecond);

void BM_WholeEditorWith2000Notes(benchmark::State& state)
{
    Editor e(8);
    Editor::Fill(*e.track, 8, 250, 100);
    e.Open();
    e.roll->SetZoomY(0.5f);
    e.roll->SetZoomX(0.5f);
    e.roll->SetScrollX(0);
    e.roll->SetScrollY(0);
    e.Record(*e.roll);
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        e.Record(*e.roll);
}
BENCHMARK(BM_WholeEditorWith2000Notes)->Unit(benchmark::kMicrosecond);

void BM_PointerMoveOver6250Notes(benchmark::State& state)
{
    Editor e(125);
    Editor::Fill(*e.track, 125, 50, 48, 24);
    e.Open();
    // Far into the song, over the notes, so every hit test searches.
    e.roll->SetScrollX(int(e.Grid().TickToPixelX(100 * 384, false)));
    const Point a = e.Grid().ControlToWindow(Point(200, e.Grid().Height() / 2));
    const Point b = a + Point(7, 13);
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        const Point p = step++ % 2 ? a : b;
        e.input.OnCursorPos(p.x, p.y);
    }
    state.counters["notes"] = 6250;
    // The pointer reached the grid: its cell is the hover cell.
    state.counters["hover_tick"] = double(e.roll->HoverTick());
}
BENCHMARK(BM_PointerMoveOver6250Notes)->Unit(benchmark::kMicrosecond);

void BM_CreationUpdateIn250NotePattern(benchmark::State& state)
{
    Editor e(4);
    PianoRollPattern* pattern = e.track->CreatePianoRollPattern();
    for (int n = 0; n < 250; ++n)
        pattern->CreateNote(24 + n % 20, n * 6, 6);
    e.track->CreatePatternInstance(pattern, 0, 4);
    e.Open();
    PianoRoll::Viewport& grid = e.Grid();
    // On empty rows above the notes.
    const Point press(int(grid.TickToPixelX(96, true)) + 1, int(grid.NoteValueToPixelY(90, true, true)));
    ostra::bench::StartLeftDrag(e.window, grid, press, grid.CreateNoteOperation());
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        ostra::bench::LeftDragTo(e.window, grid, press + Point(step++ % 2 ? 48 : 96, 0));
    state.counters["notes"] = double(pattern->Notes().size());
}
BENCHMARK(BM_CreationUpdateIn250NotePattern)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
