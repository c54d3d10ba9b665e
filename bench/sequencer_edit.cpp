// Costs of editing in the sequencer, as shares of a 16.7 ms frame
// ("frame_%"), on 63 instrument channels with 2,016 one-bar instances all in view,
// each its own pattern of 16 notes. Targets: a warm frame with thumbnails
// under 3 ms (18 %); a cold frame drawing and uploading every thumbnail
// under 16.7 ms (100 %); one step of a move drag with 200 selected (the
// pointer update and the redrawn frame with its preview) under 3.5 ms
// (21 %); one step of a resize drag on 63 instances (the model put back
// and resized under the lock, and the frame redrawn with the resized
// thumbnails) under 4 ms (24 %); the drop of a 200-instance
// independent copy under 8 ms (48 %). The sequencer stands in a window of
// its own beside the application controller, whose undo steps it takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindowFrame.h"
#include "app/OstraStudio.h"
#include "bench/support/BenchContext.h"
#include "bench/support/BenchWindow.h"
#include "bench/support/TimeShare.h"
#include "controls/ToolPanel.h"
#include "editors/sequencer/Sequencer.h"
#include "editors/sequencer/SequencerViewport.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/audio/AudioOutputBackend.h"
#include "platform/settings/Settings.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

constexpr int kChannels = 64;
constexpr int kFilledBars = 32;
// Room after the last instances for the resize drag to grow into.
constexpr int kSongBars = 36;
constexpr int kBarPixels = 48;

class SilentFrame : public MainWindowFrame {
public:
    void SetTitle(const std::string&) override {}
    void RenderFrameNow() override {}
};

class EditWindow : public ostra::bench::BenchWindow {
public:
    using BenchWindow::BenchWindow;
    Point Size() const override { return Point(1920, 2400); }
};

struct Arrangement {
    ostra::bench::BenchContext ctx;
    EditWindow window{ctx.context};
    SilentFrame frame;
    OstraStudio app;
    std::unique_ptr<Sequencer> sequencer;
    Song* song = nullptr;

    Arrangement()
    {
        static const bool ready = [] {
            OstraCore::Initialize();
            RegisterGeneratorKinds();
            AudioOutputBackend::SetUseNullDevice(true);
            Settings::InitEditorSettings();
            return true;
        }();
        (void)ready;
        app.SetSettingsWriter([] {});
        app.Initialize(window, frame, "");
        Project& project = *app.Project();
        song = project.Songs().front().get();
        song->SetLengthInBars(kSongBars);
        Instrument* instrument = project.CreateInstrument("Lead");
        while (int(song->Channels().size()) < kChannels)
            song->CreateChannel(ChannelType::Instrument, "", instrument);
        for (const auto& channel : song->Channels())
            for (const auto& track : channel->Tracks())
                for (int bar = 0; bar < kFilledBars; ++bar) {
                    PianoRollPattern* pattern = track->CreatePattern()->AsPianoRoll();
                    for (int n = 0; n < 16; ++n)
                        pattern->CreateNote(36 + (n * 7 + bar) % 48, n * 24, 20);
                    track->CreatePatternInstance(pattern, bar, 1);
                }
        app.UndoRedoManager()->Clear();
        sequencer = std::make_unique<Sequencer>(ctx.context);
        sequencer->Move(0, 0, 1920, 2400);
        sequencer->SetParentWindow(&window);
        sequencer->StartEditSong(song);
        sequencer->SetZoomX(0.125f); // 48 pixels a bar
        sequencer->Tools().SetVisible(false);
    }
    ~Arrangement() { sequencer->SetParentWindow(nullptr); }

    Sequencer::Viewport& View() const { return sequencer->GetViewport(); }
    // The rows that have a track (the master channel's has none).
    std::vector<Track*> Tracks() const
    {
        std::vector<Track*> tracks;
        for (int row = 0; row < sequencer->RowCount(); ++row)
            if (Track* track = sequencer->RowTrack(row))
                tracks.push_back(track);
        return tracks;
    }

    void Record()
    {
        ctx.graphics.BeginDrawFrame(Rectangle(0, 0, 1920, 2400), true, Color(0, 0, 0));
        sequencer->Render(ctx.graphics);
        ctx.graphics.EndDrawFrame(false);
    }
    // A point of the grid (viewport pixels) in a bar of a row.
    Point At(int row, int bar, int pixels = kBarPixels / 2) const
    {
        return Point(bar * kBarPixels + pixels, View().RowToPixelY(row, true, true));
    }
    // Moves the window's pointer there and feeds the running drag.
    void PointerTo(Point p)
    {
        window.lastCursorPos = View().ControlToWindow(p);
        PointerEventArgs e(PointerEventArgs::ButtonLeft, p, false);
        View().UpdateCaptureOperation(e, 0.0f);
    }
    void StartDrag(CaptureOperation& op, Point p)
    {
        window.lastCursorPos = View().ControlToWindow(p);
        PointerEventArgs e(PointerEventArgs::ButtonLeft, p, false);
        View().StartCaptureOperation(e, &op);
    }
    void EndDrag(Point p)
    {
        window.lastCursorPos = View().ControlToWindow(p);
        PointerEventArgs e(PointerEventArgs::ButtonLeft, p, false);
        View().EndCaptureOperation(e);
    }
    // The first `count` instances, row by row.
    void Select(int count)
    {
        sequencer->ClearSelection(true);
        const std::vector<Track*> tracks = Tracks();
        for (int i = 0; i < count; ++i)
            sequencer->AddPatternInstanceToSelection(MakeInstanceKey(tracks[size_t(i / kFilledBars)]->Id(), i % kFilledBars));
    }
};

void BM_WarmFrameWithThumbnails(benchmark::State& state)
{
    Arrangement a;
    a.Record();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        a.Record();
}
BENCHMARK(BM_WarmFrameWithThumbnails)->Unit(benchmark::kMicrosecond);

void BM_ColdFrameUploadingEveryThumbnail(benchmark::State& state)
{
    Arrangement a;
    a.Record();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        a.sequencer->InvalidatePatternCaches();
        a.Record();
    }
    state.counters["thumbnails"] = double(a.Tracks().size() * kFilledBars);
}
BENCHMARK(BM_ColdFrameUploadingEveryThumbnail)->Unit(benchmark::kMillisecond);

void BM_MoveDragStepWith200Selected(benchmark::State& state)
{
    Arrangement a;
    a.Select(200);
    const int row = a.sequencer->GetRowForTrack(a.Tracks()[0]);
    a.StartDrag(a.View().MovePatternOperation(), a.At(row, 0));
    a.PointerTo(a.At(row + 1, 2));
    a.Record();
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        a.PointerTo(a.At(row + 1 + step % 2, 2 + step % 3, 10 + step % 20));
        a.Record();
        step++;
    }
}
BENCHMARK(BM_MoveDragStepWith200Selected)->Unit(benchmark::kMicrosecond);

void BM_ResizeDragStepOn63Instances(benchmark::State& state)
{
    Arrangement a;
    // The last instance of every row, grown from its end.
    a.sequencer->ClearSelection(true);
    const std::vector<Track*> tracks = a.Tracks();
    for (size_t i = 0; i < 64 && i < tracks.size(); ++i)
        a.sequencer->AddPatternInstanceToSelection(MakeInstanceKey(tracks[i]->Id(), kFilledBars - 1));
    const int row = a.sequencer->GetRowForTrack(tracks[0]);
    a.StartDrag(a.View().ResizePatternOperation(), a.At(row, kFilledBars - 1, kBarPixels - 3));
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        a.PointerTo(a.At(row, kFilledBars + 1 + step % 3, kBarPixels - 3));
        a.Record();
        step++;
    }
    a.EndDrag(a.At(row, kFilledBars + 1, kBarPixels - 3));
    state.counters["selected"] = double(a.sequencer->SelectedPatternInstances().Size());
}
BENCHMARK(BM_ResizeDragStepOn63Instances)->Unit(benchmark::kMicrosecond);

void BM_IndependentCopyDropOf200(benchmark::State& state)
{
    Arrangement a;
    UndoRedoManager& undo = *a.app.UndoRedoManager();
    const int row = a.sequencer->GetRowForTrack(a.Tracks()[0]);
    // Only the drop is timed: the undo and the new drag before it are not.
    std::chrono::steady_clock::duration dropped{};
    for (auto _ : state) {
        state.PauseTiming();
        if (undo.CanUndo())
            undo.Undo();
        a.Select(200);
        a.window.modifiers = int(ModifierKeys::Shift);
        a.StartDrag(a.View().MovePatternOperation(), a.At(row, 0));
        a.PointerTo(a.At(row, 3));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        a.EndDrag(a.At(row, 3));
        dropped += std::chrono::steady_clock::now() - start;
    }
    a.window.modifiers = 0;
    if (state.iterations() > 0)
        state.counters["frame_%"] =
            std::chrono::duration<double>(dropped).count() / double(state.iterations()) / kFrameSeconds * 100.0;
    state.counters["steps"] = double(undo.StepCount());
}
BENCHMARK(BM_IndependentCopyDropOf200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
