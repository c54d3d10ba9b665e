// Costs of the custom parameter controls, as shares of a 16.7 ms frame
// ("frame_%"). Targets: the five effect pictures, the FM operator diagram and
// one Yamaha operator envelope drawn in one frame under 0.3 ms (1.8 %); the
// equalizer alone, with its library call for the response, under 30 us
// (0.18 %). Each control is 600 pixels wide at its row height.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "controls/Control.h"
#include "editors/instrument/controls/BitCrusherControl.h"
#include "editors/instrument/controls/DelayControl.h"
#include "editors/instrument/controls/EqualizerControl.h"
#include "editors/instrument/controls/FMAlgorithmControl.h"
#include "editors/instrument/controls/FilterControl.h"
#include "editors/instrument/controls/FreeverbControl.h"
#include "editors/instrument/controls/YMFMEnvelopeControl.h"
#include "generators/GeneratorKinds.h"
#include "generators/effects/EqualizerEffect.h"
#include "generators/fm/FMGeneratorParameters.h"
#include "generators/ym/YMFMGeneratorParameters.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/Song.h"
#include "platform/settings/Settings.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

// Measures how long it takes to record parameter controls bound to live model objects. The
// ControlsBench fixture builds a project, creates five effects and two generators in it, and hands
// a control for each of them to Add, which sizes it and appends it to one list. Draw opens a frame
// and renders the first controls of that list, so the order of the Add calls decides what a
// smaller count measures. Both benchmarks draw once before the timed loop, which keeps first-use
// work out of the result.
constexpr int kWidth = 600;
// The two heights differ by 27 pixels, 104 against 77. Draw opens its frame at the taller one, so
// the shorter control fits as well.
constexpr int kFourRows = 104;
constexpr int kThreeRows = 77;

// The id must be one the provider registered, since the lookup result is dereferenced at once.
const ParameterInfo& Find(const IParameterProvider& provider, int32_t id) { return *provider.Parameters().Find(id); }

struct ControlsBench {
    ostra::bench::FixedFontBenchContext bench;
    Project project{true};
    // Declared last so that the controls are destroyed first, while the project objects and the
    // context they were built on still exist.
    std::vector<std::unique_ptr<Control>> controls;

    ControlsBench()
    {
        // A function-local static runs this setup once per process, although the fixture is built
        // again on every entry into a benchmark. It must come before the effects and generators
        // are created.
        static const bool once = [] {
            Settings::InitEditorSettings();
            RegisterGeneratorKinds();
            return true;
        }();
        (void)once;
        // Index 0 is read without creating a song, so a project built with true has to start with
        // one.
        Channel* fx = project.Songs()[0]->CreateChannel(ChannelType::EffectChain, "FX");
        Instrument* instrument = project.CreateInstrument("FM");
        const ControlContext& ctx = bench.context;
        Effect* eq = fx->CreateEffect(EffectType::Equalizer);
        static_cast<EqualizerEffect*>(eq)->SetBass(2.0f);
        // Must stay the first Add: the equalizer benchmark calls Draw(1) and relies on finding
        // this control at index 0.
        Add(std::make_unique<EqualizerControl>(ctx, eq, Find(*eq, HashName("EqualizerControl"))), kFourRows);
        Effect* filter = fx->CreateEffect(EffectType::Filter);
        Add(std::make_unique<FilterControl>(ctx, filter, Find(*filter, HashName("FilterControl"))), kFourRows);
        Effect* crusher = fx->CreateEffect(EffectType::BitCrusher);
        // The name has to match the effect's own parameter exactly; here and for the reverb it is
        // plain "Control", without the effect's name in front.
        Add(std::make_unique<BitCrusherControl>(ctx, crusher, Find(*crusher, HashName("Control"))), kFourRows);
        Effect* delay = fx->CreateEffect(EffectType::Delay);
        Add(std::make_unique<DelayControl>(ctx, delay, Find(*delay, HashName("DelayControl"))), kFourRows);
        Effect* reverb = fx->CreateEffect(EffectType::Freeverb);
        Add(std::make_unique<FreeverbControl>(ctx, reverb, Find(*reverb, HashName("Control"))), kFourRows);
        Generator* fm = instrument->CreateGenerator(int32_t(GeneratorType::FM4Op));
        Add(std::make_unique<FMAlgorithmControl>(ctx, fm, Find(*fm, FMGeneratorParameters::AlgorithmControl)),
            kFourRows);
        Generator* ym = instrument->CreateGenerator(int32_t(GeneratorType::YM2612FM));
        Add(std::make_unique<YMFMEnvelopeControl>(ctx, ym, Find(*ym, YMFMGeneratorParameters::EnvelopeControl[0])),
            kThreeRows);
    }

    void Add(std::unique_ptr<Control> control, int height)
    {
        // All controls sit at the origin and overlap, as only the cost of drawing them counts, not
        // a layout.
        control->Move(0, 0, kWidth, height);
        controls.push_back(std::move(control));
    }

    void Draw(size_t count)
    {
        bench.graphics.BeginDrawFrame(Rectangle(0, 0, kWidth, kFourRows), true, Color(0, 0, 0));
        // The count must not exceed the size of the list, as the index is not checked.
        for (size_t i = 0; i < count; i++)
            controls[i]->Render(bench.graphics);
        bench.graphics.EndDrawFrame(false);
    }
};

void BM_AllCustomControlsOneFrame(benchmark::State& state)
{
    ControlsBench b;
    b.Draw(b.controls.size());
    {
        const TimeShare share(state, "frame_%", kFrameSeconds);
        for (auto _ : state)
            b.Draw(b.controls.size());
    }
}
BENCHMARK(BM_AllCustomControlsOneFrame)->Unit(benchmark::kMicrosecond);

void BM_EqualizerWithItsResponse(benchmark::State& state)
{
    ControlsBench b;
    b.Draw(1);
    {
        const TimeShare share(state, "frame_%", kFrameSeconds);
        for (auto _ : state)
            b.Draw(1);
    }
}
BENCHMARK(BM_EqualizerWithItsResponse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
