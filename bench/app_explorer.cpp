// The project explorer rebuilding its whole view (RecreateControls), as
// shares of a 16.7 ms frame: wall time, this thread's processor time, and
// apart from both the teardown of the old rows on the next tick. Targets: the project view of 100 instruments,
// 50 samples and 10 songs under 12 %; an instrument of 16 generators, each
// with its parameter panel, under 25 %; one of 64 generators under 100 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support/BenchContext.h"
#include "bench/support/ThreadCpuClock.h"
#include "app/MainWindowFrame.h"
#include "app/OstraStudio.h"
#include "app/explorer/ProjectExplorer.h"
#include "app/root/OstraContainer.h"
#include "bench/support/BenchWindow.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/audio/AudioOutputBackend.h"
#include "platform/localization/Localization.h"
#include "render/DpiScaling.h"
#include "render/RecordingBackend.h"
#include "render/Theme.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace {

using namespace ostra;

using BenchContext = ostra::bench::FixedFontBenchContext;

constexpr double kFrameMs = 16.7;

class SilentFrame : public MainWindowFrame {
public:
    void SetTitle(const std::string&) override {}
    void RenderFrameNow() override {}
};

// The controller on a screenless window, with the explorer in a 480-pixel pane.
struct Scene {
    Scene()
    {
        static const bool ready = [] {
            OstraCore::Initialize();
            // The shipped English texts, so rows measure real labels.
            const auto root = std::filesystem::path(__FILE__).parent_path().parent_path();
            Localization::InitializeWith((root / "Localization").string(), "ENG", "");
            RegisterGeneratorKinds();
            ParameterInfo::Initialize();
            AudioOutputBackend::SetUseNullDevice(true);
            return true;
        }();
        (void)ready;
        window.SetRoot(&root);
        root.Resize(1920, 1080);
        app.SetSettingsWriter([] {});
        app.Initialize(window, frame, "");
        explorer.Resize(480, 1000);
        root.AddControl(&explorer);
    }
    ~Scene() { root.RemoveControl(&explorer); }

    Project& P() { return *app.Project(); }

    BenchContext ctx;
    bench::BenchWindow window{ctx.context};
    OstraContainer root{window};
    SilentFrame frame;
    OstraStudio app;
    ProjectExplorer explorer{ctx.context};
};

// This thread's processor time, which a loaded machine does not inflate.
double ThreadCpuMs() { return ostra::bench::ThreadCpuSeconds() * 1e3; }

double Share(double totalMs, const benchmark::State& state) { return totalMs / double(state.iterations()) / kFrameMs * 100.0; }

template <typename Setup>
void Rebuilds(benchmark::State& state, double targetShare, Setup setup)
{
    Scene scene;
    setup(scene);
    scene.explorer.RecreateControls(true, nullptr);
    double wallMs = 0.0, cpuMs = 0.0, teardownMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        scene.explorer.RecreateControls(true, nullptr);
        cpuMs += ThreadCpuMs() - cpuStart;
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The rows of the view before go on the next tick, a frame later.
        const double teardownStart = ThreadCpuMs();
        scene.explorer.Tick(0.0f);
        teardownMs += ThreadCpuMs() - teardownStart;
    }
    state.counters["frame_%"] = Share(wallMs, state);
    state.counters["cpu_frame_%"] = Share(cpuMs, state);
    state.counters["teardown_cpu_%"] = Share(teardownMs, state);
    state.counters["target_%"] = targetShare * 100.0;
}

void BM_ProjectView(benchmark::State& state)
{
    Rebuilds(state, 0.12, [](Scene& s) {
        for (int i = 0; i < 100; i++)
            s.P().CreateInstrument("Instrument " + std::to_string(i))->CreateGenerator(GeneratorType::Square);
        for (int i = 0; i < 50; i++)
            s.P().CreateSample("Sample " + std::to_string(i));
        while (s.P().Songs().size() < 10)
            s.P().CreateSong();
        s.explorer.StartEditProject();
    });
}
BENCHMARK(BM_ProjectView)->Unit(benchmark::kMillisecond);

void BM_InstrumentView(benchmark::State& state, int generators, double targetShare)
{
    Rebuilds(state, targetShare, [generators](Scene& s) {
        Instrument* instrument = s.P().CreateInstrument("Stack");
        for (int i = 0; i < generators; i++)
            instrument->CreateGenerator(i % 2 ? GeneratorType::Square : GeneratorType::Saw);
        s.explorer.StartEditInstrument(instrument);
    });
}
BENCHMARK_CAPTURE(BM_InstrumentView, 16_generators, 16, 0.25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InstrumentView, 64_generators, 64, 1.0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
