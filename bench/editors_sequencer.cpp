// Costs of the sequencer, as shares of a 16.7 ms frame ("frame_%"), on 64
// channels with 2,048 one-bar instances all in view. Targets: recording the
// sequencer under 2 ms (12 %); rebuilding the headers with their sliders
// under 4 ms (24 %); a rectangle over everything under 0.3 ms (1.8 %); the
// view-state hash with everything selected under 0.1 ms (0.6 %). The
// sequencer stands alone, outside a window, so its caption is not drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/TimeShare.h"
#include "editors/sequencer/Sequencer.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "platform/settings/Settings.h"
#include "render/DpiScaling.h"
#include "render/RecordingBackend.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

// Times drawing, header rebuilding, selection and state hashing in a sequencer filled with a dense
// song. Arrangement builds its own rendering context on a recording backend, then the song, and
// only then the sequencer that shows it. Record draws one frame and serves the first benchmark
// alone; the other three call the sequencer directly, so no drawing enters their results.
constexpr int kChannels = 64;
constexpr int kBars = 32;

struct Arrangement {
    // Comes first because the theme and the backend are built from it, and the fonts in turn from
    // the backend.
    DpiScaling dpi;
    Theme theme{dpi};
    RecordingBackend graphics{dpi, true};
    Fonts fonts{graphics};
    ControlContext context;
    std::unique_ptr<Sequencer> sequencer;
    Project project{true};

    Arrangement()
    {
        // The context points into this object, so an Arrangement must stay where it was built. The
        // pointers are set before the sequencer receives the context.
        context.Graphics = &graphics;
        context.Fonts = &fonts;
        context.Dpi = &dpi;
        context.Theme = &theme;
        static const bool settings = [] {
            Settings::InitEditorSettings();
            return true;
        }();
        (void)settings;
        Song& song = *project.Songs().front();
        song.SetLengthInBars(kBars);
        Instrument* instrument = project.CreateInstrument("Lead");
        // Tops the song up to 64 channels, counting those the new project already has.
        while (int(song.Channels().size()) < kChannels)
            song.CreateChannel(ChannelType::Instrument, "", instrument);
        for (const auto& channel : song.Channels())
            for (const auto& track : channel->Tracks()) {
                // One pattern per track is shared by its 32 instances, so with one track per
                // channel there are 64 patterns behind the 64 x 32 = 2,048 instances.
                Pattern* pattern = track->CreatePattern();
                for (int bar = 0; bar < kBars; ++bar)
                    track->CreatePatternInstance(pattern, bar, 1);
            }
        sequencer = std::make_unique<Sequencer>(context);
        // Record opens its frame at this same size; change the two together.
        sequencer->Move(0, 0, 1920, 2400);
        sequencer->StartEditSong(&song);
        // Set after the song is attached, so attaching cannot replace it.
        sequencer->SetZoomX(0.125f);
    }

    void Record()
    {
        graphics.BeginDrawFrame(Rectangle(0, 0, 1920, 2400), true, Color(0, 0, 0));
        sequencer->Render(graphics);
        graphics.EndDrawFrame(false);
    }
};

void BM_SequencerRecorded(benchmark::State& state)
{
    Arrangement a;
    a.Record();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        a.Record();
}
BENCHMARK(BM_SequencerRecorded)->Unit(benchmark::kMicrosecond);

void BM_HeadersRebuiltWithSliders(benchmark::State& state)
{
    Arrangement a;
    // Switched on before the timing, so the loop measures only the repeated rebuilding.
    a.sequencer->ShowMixerView(true);
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        a.sequencer->RecreateControls(nullptr);
}
BENCHMARK(BM_HeadersRebuiltWithSliders)->Unit(benchmark::kMicrosecond);

void BM_FullRectangleSelection(benchmark::State& state)
{
    Arrangement a;
    const int rows = a.sequencer->RowCount();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    // The same rectangle is set again each time, so after the first pass the loop measures
    // replacing a full selection with an equal one.
    for (auto _ : state)
        a.sequencer->SetSelectionRect(0, kBars, 0, rows, true);
    state.counters["selected"] = double(a.sequencer->SelectedPatternInstances().Size());
}
BENCHMARK(BM_FullRectangleSelection)->Unit(benchmark::kMicrosecond);

void BM_ViewStateHash(benchmark::State& state)
{
    Arrangement a;
    a.sequencer->SelectAll();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        // A new buffer for each pass, so that one hash does not build on the last.
        ProjectHashBuffer hash;
        a.sequencer->Serialize(hash, true);
        benchmark::DoNotOptimize(hash.Hash());
    }
}
BENCHMARK(BM_ViewStateHash)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
