// Costs of the sample editors, as shares of a 16.7 ms frame ("frame_%").
// Targets: the viewports of a 10-minute stereo 48 kHz float sample (made in
// code: importing stops at 60 s) recorded at best fit, at one second per
// width and at the top zoom, each under 1 ms (6 %), and at best fit with
// every band found anew each frame, as after a change of view; its PCM
// cache with the min/max pyramid built once under 150 ms; the grid of a
// 108-entry sample map under 0.5 ms (3 %). The editors stand alone, outside
// a window.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "editors/frame/SamplePcmDataCache.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "editors/instrument/samples/SampleEditorViewport.h"
#include "editors/instrument/samples/SampleMapEditor.h"
#include "editors/instrument/samples/SampleMapEditorViewport.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "platform/settings/Settings.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

constexpr int kRate = 48000;
constexpr int kSeconds = 600;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void InitOnce()
{
    static const bool done = [] {
        Settings::InitEditorSettings();
        RegisterGeneratorKinds();
        return true;
    }();
    (void)done;
}

std::vector<float> Tone(double hz, float level)
{
    std::vector<float> pcm(size_t(kRate) * kSeconds);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = level * float(std::sin(6.283185307179586 * hz * double(i) / kRate)) * float((i / 4800) % 7) / 6.0f;
    return pcm;
}

struct LongSampleScene {
    ostra::bench::BenchContext bench;
    Project project{true};
    Sample* sample = nullptr;
    std::unique_ptr<SampleEditor> editor;

    LongSampleScene()
    {
        InitOnce();
        sample = project.CreateSample(
            "Ten minutes", std::make_unique<PcmFloatSampleData>(true, kRate, Tone(440.0, 0.8f), Tone(660.0, 0.5f)),
            "", "");
        editor = std::make_unique<SampleEditor>(bench.context);
        editor->Move(0, 0, kWidth, kHeight);
        editor->StartEditSample(sample);
    }

    void ForgetWaveformBands()
    {
        for (int channel = 0; channel < editor->NumChannels(); ++channel)
            editor->GetViewport(channel).PcmCache().ForgetWaveformBands();
    }

    void Record()
    {
        bench.graphics.BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color(0, 0, 0));
        for (int channel = 0; channel < editor->NumChannels(); ++channel)
            editor->GetViewport(channel).Render(bench.graphics);
        bench.graphics.EndDrawFrame(false);
    }
};

// Argument: 0 best fit, 1 one second per width, 2 the top zoom, 3 best fit
// with no bands kept from the frame before.
void BM_LongSampleViewports(benchmark::State& state)
{
    LongSampleScene s;
    if (state.range(0) == 1)
        s.editor->SetZoomX(1.0f);
    else if (state.range(0) == 2)
        s.editor->SetZoomX(1e9f);
    s.editor->SetScrollX(s.editor->VirtualSizeX() / 3);
    s.Record(); // decodes once, outside the timing
    const bool anew = state.range(0) == 3;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        if (anew)
            s.ForgetWaveformBands();
        s.Record();
    }
    state.counters["zoom"] = double(s.editor->ZoomX());
    state.counters["channels"] = double(s.editor->NumChannels());
}
BENCHMARK(BM_LongSampleViewports)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_LongSamplePcmCacheBuild(benchmark::State& state)
{
    LongSampleScene s;
    for (auto _ : state) {
        SamplePcmDataCache cache;
        cache.ConditionalUpdate(*s.sample, 0);
        benchmark::DoNotOptimize(cache.SourcePyramid().NumLevels());
    }
}
BENCHMARK(BM_LongSamplePcmCacheBuild)->Unit(benchmark::kMillisecond);

void BM_SampleMapOf108Entries(benchmark::State& state)
{
    InitOnce();
    ostra::bench::BenchContext bench;
    Project project{true};
    Instrument* instrument = project.CreateInstrument("Sampler");
    auto* owner = dynamic_cast<ISampleMapGenerator*>(instrument->CreateGenerator(GeneratorType::Pcm));
    SampleMap* map = owner->SampleMap();
    std::vector<float> click(480, 0.5f);
    for (int key = SampleMap::MinKey; key <= SampleMap::MaxKey; ++key)
        map->MapSample(key, project.CreateSample("S" + std::to_string(key),
                                                 std::make_unique<PcmFloatSampleData>(true, kRate, click, std::nullopt),
                                                 "", ""));
    SampleMapEditor editor(bench.context);
    editor.Move(0, 0, kWidth, kHeight);
    editor.StartEditSampleMap(map, true);
    editor.SelectAll();
    auto record = [&] {
        bench.graphics.BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color(0, 0, 0));
        editor.GetViewport().Render(bench.graphics);
        bench.graphics.EndDrawFrame(false);
    };
    record();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        record();
    state.counters["entries"] = double(map->Entries().size());
}
BENCHMARK(BM_SampleMapOf108Entries)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
