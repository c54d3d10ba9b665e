// The application controller on a headless window with streams on the null
// device. Targets, as fractions of a 16.7 ms frame: a quiet Tick under 2 us;
// NewProject through InitProject under 30 ms; the large project (16 channels,
// 100,000 notes) through OpenProjectInternal under 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/MainWindowFrame.h"
#include "app/OstraStudio.h"
#include "controls/window/ControlWindow.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/PlatformFile.h"
#include "platform/audio/AudioOutputBackend.h"

namespace {

using namespace ostra;

constexpr double kFrameMs = 16.7;

// Answers the platform's questions with fixed values, so no screen is needed. Its clock stands at
// 0, and time reaches the controller only through the argument of Tick.
class HeadlessWindow : public ControlWindow {
public:
    HeadlessWindow() : ControlWindow(context) {}
    Point Size() const override { return Point(1280, 720); }
    Point ScreenToWindow(Point p) const override { return p; }
    Point WindowToScreen(Point p) const override { return p; }
    Point PlatformCursorPosition() const override { return Point(); }
    void ApplyCursor(CursorHandle) override {}
    double Now() const override { return 0.0; }
    double DoubleClickTime() const override { return 0.5; }
    int HeldButtons() const override { return 0; }
    bool IsQuitting() const override { return false; }

private:
    // Static because the base class is constructed before this class's members, and a plain member
    // would not exist yet when it is passed on. All windows share it.
    static inline ControlContext context;
};

class SilentFrame : public MainWindowFrame {
public:
    void SetTitle(const std::string&) override {}
    void RenderFrameNow() override {}
};

struct Controller {
    // Each benchmark builds its own controller, but the function's static runs the global set-up
    // only once per process.
    Controller()
    {
        static const bool ready = [] {
            OstraCore::Initialize();
            RegisterGeneratorKinds();
            AudioOutputBackend::SetUseNullDevice(true);
            return true;
        }();
        (void)ready;
        app.SetSettingsWriter([] {});
        app.Initialize(window, frame, "");
    }

    // The application is declared last and so destroyed first, while the window and frame it was
    // given still exist.
    HeadlessWindow window;
    SilentFrame frame;
    OstraStudio app;
};

// 16 channels of 25 patterns with 250 notes each make the 100,000 notes.
std::string LargeProjectBytes()
{
    Project project(true);
    Song& song = *project.Songs()[0];
    song.SetLengthInBars(125);
    for (int c = 0; c < 16; ++c) {
        Instrument* instrument = project.CreateInstrument("Voice " + std::to_string(c));
        auto* channel = static_cast<InstrumentChannel*>(
            song.CreateChannel(ChannelType::Instrument, "Channel " + std::to_string(c), instrument));
        PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
        for (int p = 0; p < 25; ++p) {
            PianoRollPattern* pattern = track->CreatePianoRollPattern();
            // Start ticks step by 3 and wrap at 384, so note 128 starts at tick 0 again like note
            // 0. Its pitch is then 62 instead of 24 in the first pattern, so no two notes of a
            // pattern coincide.
            for (int n = 0; n < 250; ++n)
                pattern->CreateNote(24 + (n + p) % 90, (n * 3) % 384, 12);
            // Pattern 3 lands on bars 3, 28, 53, 78 and 103. Together the 25 patterns fill each of
            // the 125 bars once.
            for (int bar = p; bar < 125; bar += 25)
                track->CreatePatternInstance(pattern, bar, 1);
        }
    }
    std::ostringstream out;
    ProjectFile::Save(project, out, "/bench/large.osp", "large.osp");
    return out.str();
}

// The measured time per iteration and the target, both as shares of a frame.
void ReportFrameShare(benchmark::State& state, std::chrono::steady_clock::duration measured, double targetMs)
{
    // Averages over the iterations. A share above 1 means more than one frame: the 30 ms target
    // comes out at about 1.8.
    const double ms = std::chrono::duration<double, std::milli>(measured).count() / double(state.iterations());
    state.counters["frame_share"] = ms / kFrameMs;
    state.counters["target_frame_share"] = targetMs / kFrameMs;
}

// Clocks the body alone, so the caller can leave preparation out of the total it adds up.
template <typename Body>
std::chrono::steady_clock::duration Timed(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::steady_clock::now() - start;
}

void BM_QuietTick(benchmark::State& state)
{
    Controller controller;
    // One tick before the loop takes up work left from start-up, so that it does not count as a
    // quiet tick.
    controller.app.Tick(0.016f);
    std::chrono::steady_clock::duration total{};
    for (auto _ : state)
        total += Timed([&] { controller.app.Tick(0.016f); });
    ReportFrameShare(state, total, 0.002);
}
BENCHMARK(BM_QuietTick);

// Each iteration replaces the project left by the one before, and that replacement is part of the
// measured time.
void BM_NewProject(benchmark::State& state)
{
    Controller controller;
    std::chrono::steady_clock::duration total{};
    for (auto _ : state)
        total += Timed([&] { controller.app.NewProject(false); });
    ReportFrameShare(state, total, 30.0);
}
BENCHMARK(BM_NewProject)->Unit(benchmark::kMillisecond);

void BM_OpenLargeProject(benchmark::State& state)
{
    // Static, so the project is built and saved once even if the library runs this function
    // several times to settle on an iteration count.
    static const std::string bytes = LargeProjectBytes();
    Controller controller;
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        // A new stream for each iteration, because PlatformFile takes over its ownership below.
        auto stream = std::make_unique<std::fstream>();
        state.PauseTiming();
        const std::string path = "/tmp/ostra-bench-large.osp";
        {
            // The temporary stream closes at the end of the statement, so the bytes are written
            // out before the file is opened for reading.
            std::ofstream(path, std::ios::binary) << bytes;
        }
        stream->open(path, std::ios::in | std::ios::binary);
        PlatformFile file("large.osp", path, std::move(stream));
        state.ResumeTiming();
        total += Timed([&] {
            // Unloading is timed too, so from the second iteration on the figure includes dropping
            // the large project opened before.
            controller.app.UnloadProject();
            controller.app.OpenProjectInternal(file);
        });
    }
    state.counters["file_bytes"] = double(bytes.size());
    ReportFrameShare(state, total, 100.0);
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
