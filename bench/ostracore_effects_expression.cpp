// Speed of the effects and of the expression generator on one core:
//  - the chain of one of each effect (volume, pan, filter, equalizer, delay,
//    chorus, Freeverb, bit crusher) on a stereo signal, as a multiple of real
//    time, and each effect alone;
//  - how many expression voices render in real time (one second of audio for
//    N voices in under one second), for the saw formula "t", the sine formula
//    and a bytebeat formula, each at C4 and at C7.
// The process is pinned to one core so the figures are those of one core.
// Each figure is given as the mean over the repetitions and for the fastest
// repetition (on a busy machine the fastest is the steadier capacity figure).
// Run by hand: build/bench/ostracore_effects_expression
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ostracore.h"
#include "system/EffectUnit.h"
#include "system/Ids.h"

namespace {

using namespace oc;

constexpr int kRate = 48000;
constexpr int kFrame = 32;
constexpr int kFramesPerSecond = kRate / kFrame;
constexpr int kVoicesPerRun = 64;

std::map<std::string, double> summary;

void PinToOneCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpu = sched_getcpu();
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0)
        std::perror("sched_setaffinity");
}

// ---- effects ----

struct EffectSetting {
    uint32_t id;
    float value;
};

struct EffectCase {
    uint32_t type;
    const char* name;
    std::vector<EffectSetting> settings;
};

// Each effect set so that it does real work (no bypassed band, filter on).
const std::vector<EffectCase>& EffectCases()
{
    static const std::vector<EffectCase> cases = {
        {id::TYPE_VOLUME, "Volume", {{id::PARAM_VOL_VOLUME, 0.8f}}},
        {id::TYPE_PAN, "Pan", {{id::PARAM_PAN_PAN, 0.3f}}},
        {id::TYPE_FILTER, "Filter", {{id::PARAM_FILTER_TYPE, 1.0f}, {id::PARAM_FILTER_FREQ, 3000.0f}}},
        {id::TYPE_EQUALIZER,
         "Equalizer",
         {{id::PARAM_EQ_BASS, 1.5f}, {id::PARAM_EQ_MID, 0.7f}, {id::PARAM_EQ_TREBLE, 1.3f}}},
        {id::TYPE_DELAY, "Delay", {{id::PARAM_DEL_FILTER_ON, 1.0f}}},
        {id::TYPE_CHORUS, "Chorus", {{id::PARAM_CHO_FEEDBACK, 0.2f}}},
        {id::TYPE_FREEVERB, "Freeverb", {}},
        {id::TYPE_BITCRUSHER, "BitCrusher", {}},
    };
    return cases;
}

std::unique_ptr<EffectUnit> MakeEffect(const EffectCase& c)
{
    auto fx = CreateEffectUnit(c.type, static_cast<float>(kRate));
    for (const auto& s : c.settings)
        fx->SetParameter(s.id, s.value);
    return fx;
}

void FillTestSignal(float* block, long frame)
{
    for (int i = 0; i < kFrame; ++i) {
        const float t = static_cast<float>(frame * kFrame + i) / kRate;
        block[2 * i] = 0.5f * std::sin(2.0f * 3.14159265f * 330.0f * t);
        block[2 * i + 1] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * t);
    }
}

void EffectsRealTimeMultiple(benchmark::State& state, const std::vector<const EffectCase*>& cases,
                             const std::string& name)
{
    ocDisableDenormalsForThread();
    std::vector<std::unique_ptr<EffectUnit>> chain;
    for (const EffectCase* c : cases)
        chain.push_back(MakeEffect(*c));
    float block[2 * kFrame];
    long frame = 0;
    double seconds = 0.0, fastest = 1e9;
    for (auto _ : state) {
        // The test signal is made outside the timed part.
        double elapsed = 0.0;
        for (int f = 0; f < kFramesPerSecond; ++f, ++frame) {
            FillTestSignal(block, frame);
            const auto start = std::chrono::steady_clock::now();
            for (auto& fx : chain)
                fx->Process(block, kFrame);
            elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(block);
        }
        seconds += elapsed;
        fastest = std::min(fastest, elapsed);
    }
    const double multiple = static_cast<double>(state.iterations()) / seconds;
    state.counters["times_real_time"] = multiple;
    state.counters["times_real_time_best"] = 1.0 / fastest;
    summary["times real time: " + name] = multiple;
    summary["times real time (best second): " + name] = 1.0 / fastest;
}

// ---- expression voices ----

struct ExpressionCase {
    const char* name;
    const char* formula;
    int periodBits;
    int octave;
};

const ExpressionCase kExpressionCases[] = {
    {"Saw", "t", 32, 0},
    {"Sine", "((3*(t&255)*(t&255))/255-(2*(t&255)*(t&255)*(t&255))/65024)^((t>>8)&1)*255", 32, 1},
    {"Bytebeat1", "t*((t>>12|t>>8)&63&t>>4)", 32, -4},
};

struct Note {
    const char* name;
    int midi;
};
const Note kNotes[] = {{"C4", 60}, {"C7", 96}};

void AddExpressionVoices(OcAudioSystem* system, const ExpressionCase& c, int midi, int count)
{
    OcSynth* synth = ocCreateSynth(system, nullptr);
    const float frequency = 440.0f * std::pow(2.0f, (static_cast<float>(midi) - 69.0f) / 12.0f);
    for (int i = 0; i < count; ++i) {
        const int32_t v = ocAllocSynthVoice(synth);
        OcGenerator* g = ocCreateGenerator(synth, v, id::TYPE_EXPRESSION);
        ocSetGeneratorParameterString(g, id::PARAM_EXP_EXPRESSION, c.formula);
        ocSetGeneratorParameterFloat(g, id::PARAM_EXP_OP_PRECEDENCE, 0.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_EXP_PERIOD_BITS, static_cast<float>(c.periodBits));
        ocSetGeneratorParameterFloat(g, id::PARAM_EXP_OCTAVE, static_cast<float>(c.octave));
        ocSetSynthVoiceActive(synth, v, 1);
        ocSetSynthVoiceKillVolume(synth, v, 1.0f);
        ocSetSynthVoiceParameter(synth, v, id::PARAM_VOICE_TRIGGER, 0.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_MIDI_NOTE, static_cast<float>(midi));
        // Slightly detuned voices, so that they do not all step in lockstep.
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, frequency * (1.0f + 0.001f * i));
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, 1.0f / count);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_PAN, ((i % 5) - 2) * 0.3f);
    }
}

void RenderSeconds(OcAudioSystem* system, int seconds)
{
    float block[2 * kFrame];
    for (int f = 0; f < seconds * kFramesPerSecond; ++f) {
        ocRenderAudioSystem(system, block);
        benchmark::DoNotOptimize(block);
    }
}

void ExpressionVoicesInRealTime(benchmark::State& state, const ExpressionCase& c, const Note& note)
{
    ocDisableDenormalsForThread();
    OcAudioSystem* system = ocCreateAudioSystem(kRate);
    AddExpressionVoices(system, c, note.midi, kVoicesPerRun);
    RenderSeconds(system, 1); // warm up
    double seconds = 0.0, fastest = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RenderSeconds(system, 1);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += elapsed;
        fastest = std::min(fastest, elapsed);
    }
    const double voices = kVoicesPerRun * static_cast<double>(state.iterations()) / seconds;
    const std::string label = std::string(c.name) + " " + note.name;
    state.counters["voices_in_real_time"] = voices;
    state.counters["voices_in_real_time_best"] = kVoicesPerRun / fastest;
    summary["expression voices in real time: " + label] = voices;
    summary["expression voices in real time (best second): " + label] = kVoicesPerRun / fastest;
    ocDeleteAudioSystem(system);
}

} // namespace

int main(int argc, char** argv)
{
    PinToOneCore();
    ocInitialize();
    std::vector<const EffectCase*> all;
    for (const EffectCase& c : EffectCases())
        all.push_back(&c);
    benchmark::RegisterBenchmark("EffectChainRealTimeMultiple",
                                 [all](benchmark::State& s) { EffectsRealTimeMultiple(s, all, "chain of one of each"); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    for (const EffectCase* c : all)
        benchmark::RegisterBenchmark((std::string("EffectRealTimeMultiple/") + c->name).c_str(),
                                     [c](benchmark::State& s) { EffectsRealTimeMultiple(s, {c}, c->name); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    for (const ExpressionCase& c : kExpressionCases)
        for (const Note& n : kNotes)
            benchmark::RegisterBenchmark((std::string("ExpressionVoicesInRealTime/") + c.name + "/" + n.name).c_str(),
                                         [&c, &n](benchmark::State& s) { ExpressionVoicesInRealTime(s, c, n); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nSummary (targets: chain >= 200x real time, >= 300 expression voices)\n");
    for (const auto& [name, value] : summary)
        std::printf("  %-72s %10.1f\n", name.c_str(), value);
    ocShutdown();
    return 0;
}
