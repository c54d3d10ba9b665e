// How much the sound engine renders in real time on one core:
//  - per voice type, the number of voices one core renders in real time
//    (one second of audio for N voices in under one second);
//  - the chain of one of each effect on a stereo signal, as a multiple of
//    real time;
//  - the worst time of one 32-frame render with 64 active FM voices and one
//    chain of each effect, against the 667 µs budget of an audio frame.
// The program pins itself to the core it starts on. Each figure is given
// twice: from wall time, and from the thread's CPU time, which stays
// meaningful on a machine loaded by other work (time spent preempted does not
// count).
// Run by hand: build/bench/ostracore_voices
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/ThreadCpuClock.h"
#include "ostracore.h"
#include "system/EffectUnit.h"
#include "system/Ids.h"

namespace {

using namespace oc;

// Three kinds of benchmark share one pattern: build a private engine or effect chain, run it in
// blocks of 32 stereo frames, and read the wall and thread CPU clocks around the work. Voice and
// worst-frame runs go through the engine's C interface, with AddVoices to fill the system and
// RenderSeconds to warm it up, while the effect chain run drives the effect units directly.
// Results go both to the benchmark counters and to a shared map, which main prints once the runs
// are over. The engine has to be initialized before a benchmark body runs and is shut down after
// the last.
constexpr int kRate = 48000;
// 48000 / 32 = 1500 renders make one second of audio. The 32 is the block length that the render
// buffers and the budget below also assume, so these change together.
constexpr int kFramesPerSecond = kRate / 32;
constexpr int kVoicesPerRun = 64;
constexpr double kBudgetMicroseconds = 1e6 * 32 / kRate;

// Both effect benchmarks build their chains from this list in this order, so their figures
// describe the same set of effects.
const uint32_t kEffectTypes[] = {id::TYPE_DELAY,  id::TYPE_CHORUS, id::TYPE_DATTORROVERB,
                                 id::TYPE_FREEVERB, id::TYPE_FILTER, id::TYPE_EQUALIZER,
                                 id::TYPE_PAN,    id::TYPE_VOLUME, id::TYPE_BITCRUSHER};

// Ordered by key, so the printed summary is alphabetical rather than in run order. Writing a key
// again replaces its earlier value.
std::map<std::string, double> summary;

using ostra::bench::ThreadCpuSeconds;

double WallSeconds()
{
    // The epoch of a steady clock is arbitrary, so just the difference between two readings means
    // anything. It does not jump when the system time is adjusted.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Keeps the measurement on one core, so that "voices on one core" is what
// is measured and caches stay warm.
void PinToCurrentCore()
{
    const int cpu = sched_getcpu();
    // Without a known core the program goes on unpinned. A refused affinity request below is
    // likewise reported and not fatal.
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // A pid of 0 means the calling thread.
    if (sched_setaffinity(0, sizeof(set), &set) != 0)
        std::perror("sched_setaffinity");
}

// Sample data that lives as long as the program: PCM is read by reference.
const std::vector<float>& PcmData()
{
    // Built on the first call and kept at one address from then on, so the pointers handed to PCM
    // generators stay valid across benchmarks.
    static const std::vector<float> data = [] {
        std::vector<float> d(kRate);
        for (int i = 0; i < kRate; ++i)
            d[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / kRate) + 0.1f * std::sin(0.37f * i);
        return d;
    }();
    return data;
}

// Types without a branch here, such as saw, triangle and sine, keep the engine's defaults.
void SendTypeParameters(OcGenerator* g, uint32_t type)
{
    if (type == id::TYPE_FM) {
        ocSetGeneratorParameterFloat(g, id::PARAM_FM_NUM_OPS, 4.0f);
        // A stack: each operator modulates the next, the last is the carrier.
        const float masks[] = {2.0f, 4.0f, 8.0f, 0.0f};
        for (int op = 0; op < 4; ++op) {
            // The calls that follow carry no operator number, so the index has to be sent before
            // the settings of that operator.
            ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_INDEX, static_cast<float>(op));
            // The mask has one bit per target operator: operator 0 sends 2, which is bit 1 and so
            // operator 1. Operator 3 sends 0 and modulates none.
            ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_OUTPUT_MASK, masks[op]);
            ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_CURVE_PRESET, 0.0f);
            ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_OCTAVE, static_cast<float>(op % 2));
            ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_FEEDBACK, op == 0 ? 0.5f : 0.0f);
            ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_VIBRATO, 0.1f);
            ocSetGeneratorParameterFloat(g, id::PARAM_FM_OP_GAIN, 0.7f);
        }
    } else if (type == id::TYPE_PCM) {
        const auto& data = PcmData();
        ocSetGeneratorParameterPointer(g, id::PARAM_PCM_DATA_L, data.data());
        ocSetGeneratorParameterPointer(g, id::PARAM_PCM_DATA_R, nullptr);
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_DATA_SAMPLE_RATE, static_cast<float>(kRate));
        // Matches the 440 Hz main tone that PcmData generates.
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_ROOT_FREQUENCY, 440.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_LOOP_START, 0.0f);
        // The loop spans the whole buffer, 48000 samples, a count a float holds exactly.
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_LOOP_END, static_cast<float>(data.size()));
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_LOOP_MODE, 1.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_DATA_NUM_SAMPLES, static_cast<float>(data.size()));
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_FILTER_TYPE, 1.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_PCM_FILTER_FREQ, 4000.0f);
    } else if (type == id::TYPE_WAVETABLE) {
        int16_t wave[32];
        // A triangle over 32 steps: it rises from 0 to 15 at i = 15, stays at 15 for i = 16, then
        // falls to 0 at i = 31. This fits the 0 to 15 value range and the size sent below.
        for (int i = 0; i < 32; ++i)
            wave[i] = static_cast<int16_t>(i < 16 ? i : 31 - i);
        ocSetGeneratorParameterFloat(g, id::PARAM_WT_VALUE_MIN, 0.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_WT_VALUE_MAX, 15.0f);
        ocSetGeneratorParameterFloat(g, id::PARAM_WT_SIZE, 32.0f);
        ocSetGeneratorParameterPointer(g, id::PARAM_WT_DATA, wave);
    } else if (type == id::TYPE_EXPRESSION) {
        ocSetGeneratorParameterString(g, id::PARAM_EXP_EXPRESSION, "t*((t>>12|t>>8)&63&t>>4)");
        ocSetGeneratorParameterFloat(g, id::PARAM_EXP_PERIOD_BITS, 32.0f);
    } else if (type == id::TYPE_SQUARE) {
        ocSetGeneratorParameterFloat(g, id::PARAM_SQ_DUTY, 0.25f);
    }
}

// `count` voices of `type` spread over five octaves, all playing.
void AddVoices(OcAudioSystem* system, OcEffectChain* output, uint32_t type, int count)
{
    OcSynth* synth = ocCreateSynth(system, output);
    for (int i = 0; i < count; ++i) {
        const int32_t v = ocAllocSynthVoice(synth);
        OcGenerator* g = ocCreateGenerator(synth, v, type);
        SendTypeParameters(g, type);
        ocSetSynthVoiceActive(synth, v, 1);
        ocSetSynthVoiceKillVolume(synth, v, 1.0f);
        ocSetSynthVoiceParameter(synth, v, id::PARAM_VOICE_TRIGGER, 0.0f);
        // 7 and 60 share no factor, so the first 60 voices get 60 different notes from 36 to 95.
        // With 64 voices the last four repeat offsets 0, 7, 14 and 21.
        const float note = 36.0f + static_cast<float>((i * 7) % 60);
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_MIDI_NOTE, note);
        // Equal temperament with note 69 at 440 Hz: voice 3 has note 36 + 21 = 57, twelve
        // semitones lower, which gives 220 Hz.
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f));
        // Scaled by the voice count so that the gains add up to 1 however many voices play; 64
        // voices get 0.015625 each.
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, 1.0f / count);
        // Cycles through five positions, -0.6, -0.3, 0, 0.3 and 0.6.
        ocSetGeneratorParameterFloat(g, id::PARAM_GEN_PAN, ((i % 5) - 2) * 0.3f);
    }
}

void RenderSeconds(OcAudioSystem* system, int seconds)
{
    // 32 frames of two interleaved channels.
    float block[64];
    for (int f = 0; f < seconds * kFramesPerSecond; ++f) {
        ocRenderAudioSystem(system, block);
        // Makes the compiler treat the rendered samples as used, so the work cannot be dropped.
        benchmark::DoNotOptimize(block);
    }
}

void VoicesInRealTime(benchmark::State& state, uint32_t type, const char* name)
{
    // The setting belongs to the thread. Without it, very small values in decaying signals could
    // slow the arithmetic and distort the timing.
    ocDisableDenormalsForThread();
    OcAudioSystem* system = ocCreateAudioSystem(kRate);
    AddVoices(system, nullptr, type, kVoicesPerRun);
    RenderSeconds(system, 1); // warm up
    double seconds = 0.0, cpuSeconds = 0.0;
    for (auto _ : state) {
        const double wall = WallSeconds(), cpu = ThreadCpuSeconds();
        RenderSeconds(system, 1);
        seconds += WallSeconds() - wall;
        cpuSeconds += ThreadCpuSeconds() - cpu;
    }
    // Each iteration is one second of audio for kVoicesPerRun voices.
    const double iterations = static_cast<double>(state.iterations());
    // With 3 iterations taking 0.06 s in total, 64 * 3 / 0.06 = 3200 voices.
    const double voices = kVoicesPerRun * iterations / seconds;
    const double cpuVoices = kVoicesPerRun * iterations / cpuSeconds;
    state.counters["voices_in_real_time"] = voices;
    state.counters["voices_in_real_time_cpu"] = cpuVoices;
    summary[std::string("voices in real time (wall): ") + name] = voices;
    summary[std::string("voices in real time (cpu):  ") + name] = cpuVoices;
    ocDeleteAudioSystem(system);
}

void EffectChainRealTimeMultiple(benchmark::State& state)
{
    ocDisableDenormalsForThread();
    std::vector<std::unique_ptr<EffectUnit>> chain;
    // A type for which no unit is created is left out; the "effects" counter shows how many really
    // ran.
    for (uint32_t type : kEffectTypes)
        if (auto fx = CreateEffectUnit(type, static_cast<float>(kRate)))
            chain.push_back(std::move(fx));
    for (auto& fx : chain) {
        // Both settings go to every unit in the chain, without a check of its type.
        fx->SetParameter(id::PARAM_FILTER_TYPE, 1.0f);
        fx->SetParameter(id::PARAM_DEL_FILTER_ON, 1.0f);
    }
    float block[64];
    // Counts on across iterations, so the input sines continue without a jump where one iteration
    // ends and the next begins.
    long frame = 0;
    double seconds = 0.0, cpuSeconds = 0.0;
    for (auto _ : state) {
        const double wall = WallSeconds(), cpu = ThreadCpuSeconds();
        for (int f = 0; f < kFramesPerSecond; ++f, ++frame) {
            // The input is generated inside the timed section, so its cost is part of the figure.
            for (int i = 0; i < 32; ++i) {
                const float t = static_cast<float>(frame * 32 + i) / kRate;
                block[2 * i] = 0.5f * std::sin(2.0f * 3.14159265f * 330.0f * t);
                block[2 * i + 1] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * t);
            }
            // Units work in place on the same block, each taking the output of the one before it.
            for (auto& fx : chain)
                fx->Process(block, 32);
            benchmark::DoNotOptimize(block);
        }
        seconds += WallSeconds() - wall;
        cpuSeconds += ThreadCpuSeconds() - cpu;
    }
    // An iteration is one second of audio, so 5 iterations in 0.1 s give 50 times real time.
    const double multiple = static_cast<double>(state.iterations()) / seconds;
    const double cpuMultiple = static_cast<double>(state.iterations()) / cpuSeconds;
    state.counters["effects"] = static_cast<double>(chain.size());
    state.counters["times_real_time"] = multiple;
    state.counters["times_real_time_cpu"] = cpuMultiple;
    summary["effect chain (one of each), times real time (wall)"] = multiple;
    summary["effect chain (one of each), times real time (cpu)"] = cpuMultiple;
}

void WorstFrameWithFmVoicesAndEffects(benchmark::State& state)
{
    ocDisableDenormalsForThread();
    OcAudioSystem* system = ocCreateAudioSystem(kRate);
    OcEffectChain* chain = ocCreateEffectChain(system, ocGetMasterEffectChain(system));
    for (uint32_t type : kEffectTypes)
        ocCreateEffect(chain, type);
    // The synth feeds the effect chain, so every timed render covers the voices and the effects
    // together.
    AddVoices(system, chain, id::TYPE_FM, 64);
    RenderSeconds(system, 1); // warm up
    float block[64];
    // Written before the clock starts: a first touch of a page of these
    // would otherwise fault inside a frame's CPU time.
    const auto frames = static_cast<size_t>(kFramesPerSecond) * static_cast<size_t>(state.max_iterations);
    std::vector<double> wallUs(frames, 0.0), cpuUs(frames, 0.0);
    size_t measured = 0;
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerSecond && measured < frames; ++f, ++measured) {
            const double wall = WallSeconds(), cpu = ThreadCpuSeconds();
            ocRenderAudioSystem(system, block);
            const double wallEnd = WallSeconds(), cpuEnd = ThreadCpuSeconds();
            wallUs[measured] = 1e6 * (wallEnd - wall);
            cpuUs[measured] = 1e6 * (cpuEnd - cpu);
            benchmark::DoNotOptimize(block);
        }
    }
    // Slots that were not filled still hold 0 and would pull the mean and the quantiles down.
    wallUs.resize(measured);
    cpuUs.resize(measured);
    // Takes its samples by value, so sorting leaves the caller's order alone. At least one sample
    // is required, since size() - 1 wraps on an empty vector. The index is truncated: for 15000
    // samples, 0.999 picks index 14984 and 1.0 picks 14999, the maximum.
    const auto quantile = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
    };
    double mean = 0.0;
    for (double us : wallUs)
        mean += us / static_cast<double>(wallUs.size());
    const double worst = quantile(wallUs, 1.0), worstCpu = quantile(cpuUs, 1.0);
    const double p999 = quantile(wallUs, 0.999), p999Cpu = quantile(cpuUs, 0.999);
    state.counters["worst_us"] = worst;
    state.counters["worst_cpu_us"] = worstCpu;
    state.counters["p99.9_us"] = p999;
    state.counters["mean_us"] = mean;
    // A worst frame of 333.3 µs would read as 50 %.
    state.counters["worst_percent_of_budget"] = 100.0 * worst / kBudgetMicroseconds;
    summary["64 FM voices + effects: mean frame, us"] = mean;
    summary["64 FM voices + effects: worst frame (wall), us"] = worst;
    summary["64 FM voices + effects: worst frame (cpu), us"] = worstCpu;
    summary["64 FM voices + effects: 99.9% frame (wall), us"] = p999;
    summary["64 FM voices + effects: 99.9% frame (cpu), us"] = p999Cpu;
    summary["64 FM voices + effects: 99.9% (wall), % of 667 us"] = 100.0 * p999 / kBudgetMicroseconds;
    summary["64 FM voices + effects: 99.9% (cpu), % of 667 us"] = 100.0 * p999Cpu / kBudgetMicroseconds;
    summary["64 FM voices + effects: worst (wall), % of 667 us"] = 100.0 * worst / kBudgetMicroseconds;
    summary["64 FM voices + effects: worst (cpu), % of 667 us"] = 100.0 * worstCpu / kBudgetMicroseconds;
    ocDeleteAudioSystem(system);
}

struct VoiceType {
    uint32_t type;
    const char* name;
};
// Each entry becomes one registered benchmark, and its name also forms the summary keys, so names
// have to be distinct.
const VoiceType kVoiceTypes[] = {
    {id::TYPE_SAW, "Saw"},         {id::TYPE_SQUARE, "Square"}, {id::TYPE_TRIANGLE, "Triangle"},
    {id::TYPE_SINE, "Sine"},       {id::TYPE_WAVETABLE, "WaveTable"}, {id::TYPE_PCM, "Pcm"},
    {id::TYPE_FM, "Fm4Op"},        {id::TYPE_EXPRESSION, "Expression"},
};

} // namespace

int main(int argc, char** argv)
{
    PinToCurrentCore();
    ocInitialize();
    // The lambda copies the entry, and the name it points to is a string literal, so both are
    // still valid when the benchmark runs later.
    for (const VoiceType& v : kVoiceTypes)
        benchmark::RegisterBenchmark((std::string("VoicesInRealTime/") + v.name).c_str(),
                                     [v](benchmark::State& s) { VoicesInRealTime(s, v.type, v.name); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    benchmark::RegisterBenchmark("EffectChainRealTimeMultiple", EffectChainRealTimeMultiple)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    // The fixed iteration count also sets how many frames the percentiles rest on.
    benchmark::RegisterBenchmark("WorstFrameWith64FmVoicesAndEffects", WorstFrameWithFmVoicesAndEffects)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Benchmarks excluded by a command line filter leave no entries here.
    std::printf("\nSummary\n");
    for (const auto& [name, value] : summary)
        std::printf("  %-56s %10.1f\n", name.c_str(), value);
    ocShutdown();
    return 0;
}
