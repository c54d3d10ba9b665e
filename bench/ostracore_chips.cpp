// How many voices of each sound-chip and sound-font type one core renders
// in real time: one second of audio for N voices, rendered in 32-frame
// blocks as the audio system does, takes t seconds, so N / t voices fit.
// Time is the rendering thread's CPU time, so that other work on the
// machine does not count against the voices.
//
// After the figures it prints where the time of each FM chip it ran goes,
// stage by stage (see StageBreakdown; --no_stages leaves that out).
// Run by hand: build/bench/ostracore_chips
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ThreadCpuClock.h"
#include "dsp/BandLimitFilter.h"
#include "dsp/BandLimitedSteps.h"
#include "dsp/DenseBandLimitedSteps.h"
#include "system/GeneratorUnit.h"
#include "system/Ids.h"

namespace {

using namespace oc;

constexpr float kRate = 48000.0f;
constexpr int kBlock = 32;
constexpr int kVoices = 32;

std::map<std::string, double> summary;

const std::vector<uint8_t>& SampleBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(1 << 20);
        uint32_t x = 12345;
        for (auto& v : b) {
            x = x * 1103515245u + 12345u;
            v = static_cast<uint8_t>(x >> 24);
        }
        return b;
    }();
    return bytes;
}

const std::vector<float>& SampleFloats()
{
    static const std::vector<float> data = [] {
        std::vector<float> d(96000);
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / kRate);
        return d;
    }();
    return data;
}

void SetUpFm(GeneratorUnit& g, uint32_t type)
{
    const bool opn = type == id::TYPE_YMFM_YM2612;
    const int ops = opn || type == id::TYPE_YMFM_YMF262 ? 4 : 2;
    g.SetFloat(id::PARAM_YMFM_ALGORITHM, opn ? 4.0f : 0.0f);
    g.SetFloat(id::PARAM_YMFM_FEEDBACK, 5.0f);
    g.SetFloat(id::PARAM_YMFM_LFO, 3.0f);
    g.SetFloat(id::PARAM_YMFM_AMS, 1.0f);
    g.SetFloat(id::PARAM_YMFM_PMS, 1.0f);
    for (int op = 0; op < ops; ++op) {
        g.SetFloat(id::PARAM_YMFM_OP_INDEX, static_cast<float>(op));
        g.SetFloat(id::PARAM_YMFM_OP_ATTACK_RATE, opn ? 31.0f : 15.0f);
        g.SetFloat(id::PARAM_YMFM_OP_DECAY_RATE, 5.0f);
        g.SetFloat(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 3.0f);
        g.SetFloat(id::PARAM_YMFM_OP_SUSTAIN_RATE, 1.0f);
        g.SetFloat(id::PARAM_YMFM_OP_LEVEL, op % 2 ? 0.0f : 20.0f);
        g.SetFloat(id::PARAM_YMFM_OP_FREQ_RATIO, static_cast<float>(1 + op));
        g.SetFloat(id::PARAM_YMFM_OP_AM, 1.0f);
        g.SetFloat(id::PARAM_YMFM_OP_PM, 1.0f);
    }
}

void SetUp(GeneratorUnit& g, uint32_t type, std::vector<int16_t>& wave)
{
    g.SetFloat(id::PARAM_GEN_FREQUENCY, 440.0f);
    g.SetFloat(id::PARAM_GEN_GAIN, 0.8f);
    if (type == id::TYPE_GB_WAVE || type == id::TYPE_NES_N163 || type == id::TYPE_NES_FDS) {
        const int size = type == id::TYPE_NES_FDS ? 64 : 32;
        const int top = type == id::TYPE_NES_FDS ? 63 : 15;
        wave.resize(size);
        for (int i = 0; i < size; ++i)
            wave[i] = static_cast<int16_t>(std::lround((std::sin(6.2831853 * i / size) + 1) * 0.5 * top));
    }
    if (type == id::TYPE_GB_WAVE)
        g.SetPointer(id::PARAM_GB_WAVE_DATA, wave.data());
    if (type == id::TYPE_NES_N163) {
        g.SetFloat(id::PARAM_NES_N163_NUM_CHANNELS, 4.0f);
        g.SetFloat(id::PARAM_NES_N163_WAVE_SIZE, 32.0f);
        g.SetPointer(id::PARAM_NES_N163_WAVE_DATA, wave.data());
    }
    if (type == id::TYPE_NES_FDS) {
        static const uint8_t mod[32] = {1, 1, 1, 1, 7, 7, 7, 7, 1, 1, 1, 1, 7, 7, 7, 7,
                                        1, 1, 1, 1, 7, 7, 7, 7, 1, 1, 1, 1, 7, 7, 7, 7};
        g.SetPointer(id::PARAM_NES_FDS_WAVE_DATA, wave.data());
        g.SetPointer(id::PARAM_NES_FDS_MOD_DATA, mod);
        g.SetFloat(id::PARAM_NES_FDS_MOD_DEPTH, 20.0f);
        g.SetFloat(id::PARAM_NES_FDS_AUTO_MOD_RATIO, 1.0f);
    }
    if (type == id::TYPE_YM2149 || type == id::TYPE_NES_S5B) {
        g.SetFloat(id::PARAM_YM2149_MIXER, 3.0f);
        g.SetFloat(id::PARAM_YM2149_NOISE_FREQUENCY, 8.0f);
        g.SetFloat(id::PARAM_YM2149_ENV_SHAPE, 3.0f);
        g.SetFloat(id::PARAM_YM2149_ENV_AUTO_FREQUENCY, 1.0f);
    }
    if (type == id::TYPE_NES_DPCM) {
        g.SetPointer(id::PARAM_NES_DPCM_SAMPLE_DATA, SampleBytes().data());
        g.SetFloat(id::PARAM_NES_DPCM_SAMPLE_SIZE, static_cast<float>(SampleBytes().size()));
        g.SetFloat(id::PARAM_NES_DPCM_LOOP, 1.0f);
    }
    if (type == id::TYPE_NES_PCM) {
        g.SetPointer(id::PARAM_NES_PCM_SAMPLE_DATA, SampleBytes().data());
        g.SetFloat(id::PARAM_NES_PCM_SAMPLE_SIZE, static_cast<float>(SampleBytes().size()));
        g.SetFloat(id::PARAM_NES_PCM_SAMPLE_RATE, 22050.0f);
        g.SetFloat(id::PARAM_NES_PCM_ROOT_FREQUENCY, 440.0f);
    }
    if (type == id::TYPE_YM2610_SAMPLE) {
        g.SetFloat(id::PARAM_YM2610_SAMPLE_FORMAT, 1.0f);
        g.SetFloat(id::PARAM_YM2610_SAMPLE_SIZE, static_cast<float>(SampleBytes().size()));
        g.SetFloat(id::PARAM_YM2610_SAMPLE_RATE, 22050.0f);
        g.SetFloat(id::PARAM_YM2610_ROOT_FREQUENCY, 440.0f);
        g.SetPointer(id::PARAM_YM2610_SAMPLE_DATA, SampleBytes().data());
    }
    if (type == id::TYPE_SOUNDFONT) {
        const auto& data = SampleFloats();
        for (int v = 0; v < 2; ++v) {
            g.SetFloat(id::PARAM_SF2_VOICE_INDEX, static_cast<float>(v));
            g.SetFloat(id::PARAM_SF2_SAMPLE_RATE, kRate);
            g.SetFloat(id::PARAM_SF2_SAMPLE_START, 0.0f);
            g.SetFloat(id::PARAM_SF2_SAMPLE_END, static_cast<float>(data.size()));
            g.SetFloat(id::PARAM_SF2_SAMPLE_LOOP_START, 1000.0f);
            g.SetFloat(id::PARAM_SF2_SAMPLE_LOOP_END, 1109.0f);
            g.SetFloat(id::PARAM_SF2_SAMPLE_LOOP_MODE, 1.0f);
            g.SetFloat(id::PARAM_SF2_PAN, v ? 0.5f : -0.5f);
            g.SetFloat(id::PARAM_SF2_FILTER_INVQ_LINEAR, 1.0f);
            g.SetFloat(id::PARAM_SF2_GAIN, 0.5f);
            g.SetFloat(id::PARAM_SF2_DELTA_PITCH, 30.0f);
            g.SetFloat(id::PARAM_SF2_FILTER_CUTOFF, 5000.0f);
            g.SetPointer(id::PARAM_SF2_SAMPLE_DATA, data.data());
        }
        g.SetFloat(id::PARAM_SF2_NUM_SUBVOICES, 2.0f);
    }
    if (type == id::TYPE_YMFM_YM2612 || type == id::TYPE_YMFM_YM2413 || type == id::TYPE_NES_VRC7
        || type == id::TYPE_YMFM_YM3812 || type == id::TYPE_YMFM_YMF262)
        SetUpFm(g, type);
}

// kVoices voices of a type, set up and started.
std::vector<std::unique_ptr<GeneratorUnit>> StartVoices(uint32_t type, std::vector<std::vector<int16_t>>& waves)
{
    std::vector<std::unique_ptr<GeneratorUnit>> units;
    waves.assign(kVoices, {});
    for (int i = 0; i < kVoices; ++i) {
        units.push_back(CreateGeneratorUnit(type, kRate));
        SetUp(*units.back(), type, waves[i]);
        units.back()->SetFloat(id::PARAM_GEN_FREQUENCY, 440.0f * std::exp2(i / 12.0f - 1.0f));
        units.back()->Trigger();
    }
    return units;
}

// Renders one second of the voices, mixed as a voice would mix them;
// returns the thread's CPU seconds.
double RenderSecond(std::vector<std::unique_ptr<GeneratorUnit>>& units)
{
    float block[2 * kBlock], mix[2 * kBlock];
    const double start = ostra::bench::ThreadCpuSeconds();
    for (int frame = 0; frame < static_cast<int>(kRate) / kBlock; ++frame) {
        std::fill(mix, mix + 2 * kBlock, 0.0f);
        for (auto& u : units) {
            u->Render(block, kBlock);
            for (int i = 0; i < 2 * kBlock; ++i)
                mix[i] += block[i];
        }
        benchmark::DoNotOptimize(mix);
    }
    return ostra::bench::ThreadCpuSeconds() - start;
}

void BM_ChipVoices(benchmark::State& state, uint32_t type, std::string name, int voicesPerUnit)
{
    std::vector<std::vector<int16_t>> waves;
    auto units = StartVoices(type, waves);
    double seconds = 0.0;
    for (auto _ : state) {
        seconds = RenderSecond(units);
        state.SetIterationTime(seconds);
    }
    double realTime = kVoices * voicesPerUnit / seconds;
    state.counters["voices_in_real_time"] = realTime;
    summary[name] = realTime;
}

struct Kind {
    const char* name;
    uint32_t type;
    int target;
    int voicesPerUnit; // sub-voices for the sound-font type
};

const Kind kKinds[] = {
    {"NesSquare", id::TYPE_NES_SQUARE, 500, 1},     {"NesTriangle", id::TYPE_NES_TRIANGLE, 500, 1},
    {"NesNoise", id::TYPE_NES_NOISE, 500, 1},       {"NesDpcm", id::TYPE_NES_DPCM, 500, 1},
    {"NesPcm", id::TYPE_NES_PCM, 500, 1},           {"Vrc6Square", id::TYPE_NES_VRC6_SQUARE, 500, 1},
    {"Vrc6Saw", id::TYPE_NES_VRC6_SAW, 500, 1},     {"N163", id::TYPE_NES_N163, 500, 1},
    {"Fds", id::TYPE_NES_FDS, 0, 1},                {"Sunsoft5B", id::TYPE_NES_S5B, 500, 1},
    {"Ym2149", id::TYPE_YM2149, 500, 1},            {"GbSquare", id::TYPE_GB_SQUARE, 500, 1},
    {"GbNoise", id::TYPE_GB_NOISE, 500, 1},         {"GbWave", id::TYPE_GB_WAVE, 500, 1},
    {"Ym2612", id::TYPE_YMFM_YM2612, 150, 1},       {"Ym2413", id::TYPE_YMFM_YM2413, 150, 1},
    {"Vrc7", id::TYPE_NES_VRC7, 150, 1},            {"Ym3812", id::TYPE_YMFM_YM3812, 150, 1},
    {"Ymf262", id::TYPE_YMFM_YMF262, 150, 1},       {"Ym2610AdpcmB", id::TYPE_YM2610_SAMPLE, 0, 1},
    {"SoundFontSubVoices", id::TYPE_SOUNDFONT, 500, 2},
};

// Where the time of an FM chip voice goes. The stages run interleaved per
// chip sample inside the voice, so each is measured on its own, the way the
// voice runs it, and the rest is what the voice costs beyond them:
// - LFO: the voice with its tremolo and vibrato switched off, against on;
// - step drawing: a second of chip samples, each a change, drawn as
//   band-limited steps at the chip's rate and integrated, block by block;
// - output filter: the treble shelf and bass cut with the pan, per output
//   sample, as every chip voice filters its own output;
// - operators, phase and envelope: the whole voice less the three.
// Figures are CPU microseconds per voice-second, the median of five.
struct FmChip {
    const char* name;
    uint32_t type;
    double clock, clocksPerSample;
};

const FmChip kFmChips[] = {
    {"Ym2612", id::TYPE_YMFM_YM2612, 7670454.0, 144.0}, {"Ym2413", id::TYPE_YMFM_YM2413, 3579545.0, 72.0},
    {"Vrc7", id::TYPE_NES_VRC7, 3579545.0, 72.0},       {"Ym3812", id::TYPE_YMFM_YM3812, 3579545.0, 72.0},
    {"Ymf262", id::TYPE_YMFM_YMF262, 14318180.0, 288.0},
};

template <class Measure>
double MedianOfFive(Measure&& measure)
{
    double runs[5];
    for (double& r : runs)
        r = measure();
    std::sort(runs, runs + 5);
    return runs[2];
}

double MicrosPerVoiceSecond(double seconds) { return seconds * 1e6 / kVoices; }

struct VoiceCost {
    double withLfo, withoutLfo;
};

// The voices with their LFO on and off, rendered in turns so that a change
// in the machine's load reaches both alike.
VoiceCost WholeVoice(const FmChip& chip)
{
    std::vector<std::vector<int16_t>> waves, quietWaves;
    auto units = StartVoices(chip.type, waves);
    auto quiet = StartVoices(chip.type, quietWaves);
    for (auto& u : quiet) {
        u->SetFloat(id::PARAM_YMFM_LFO, -1.0f);
        for (int op = 0; op < 4; ++op) {
            u->SetFloat(id::PARAM_YMFM_OP_INDEX, static_cast<float>(op));
            u->SetFloat(id::PARAM_YMFM_OP_AM, 0.0f);
            u->SetFloat(id::PARAM_YMFM_OP_PM, 0.0f);
        }
    }
    // Past the attack, as the benchmark above measures.
    RenderSecond(units);
    RenderSecond(quiet);
    double on[5], off[5];
    for (int i = 0; i < 5; ++i) {
        on[i] = RenderSecond(units);
        off[i] = RenderSecond(quiet);
    }
    std::sort(on, on + 5);
    std::sort(off, off + 5);
    return {MicrosPerVoiceSecond(on[2]), MicrosPerVoiceSecond(off[2])};
}

double StepDrawing(const FmChip& chip)
{
    const double samplesPerClock = kRate / chip.clock;
    const int perBlock = static_cast<int>(std::ceil(kBlock / (samplesPerClock * chip.clocksPerSample))) + 1;
    // A tone that changes every chip sample, as FM output does; made
    // beforehand, so that only the drawing is timed.
    std::vector<float> tone(4096 + static_cast<size_t>(perBlock));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    std::vector<BandLimitedSteps> steps(kVoices, BandLimitedSteps(kBlock * 2));
    std::vector<double> timer(kVoices, 0.0);
    float out[kBlock];
    return MicrosPerVoiceSecond(MedianOfFive([&] {
        const double start = ostra::bench::ThreadCpuSeconds();
        for (int frame = 0; frame < static_cast<int>(kRate) / kBlock; ++frame) {
            for (int v = 0; v < kVoices; ++v) {
                const double clocks = kBlock / samplesPerClock;
                double t = timer[static_cast<size_t>(v)];
                int n = 0;
                for (; t < clocks; t += chip.clocksPerSample)
                    ++n;
                const float* levels = tone.data() + (frame * 37 + v * 101) % 4096;
                const DenseRun run{timer[static_cast<size_t>(v)], chip.clocksPerSample, samplesPerClock, levels, n};
                DenseBandLimitedSteps::Draw(steps[static_cast<size_t>(v)], run, steps[static_cast<size_t>(v)].Level(),
                                            1.0f);
                timer[static_cast<size_t>(v)] = t - clocks;
                steps[static_cast<size_t>(v)].Read(out, kBlock);
                benchmark::DoNotOptimize(out);
            }
        }
        return ostra::bench::ThreadCpuSeconds() - start;
    }));
}

double OutputFilter()
{
    BandLimitSettings settings;
    std::vector<BandLimitFilter> filters(kVoices);
    for (auto& f : filters)
        f.Configure(settings, kRate);
    float mono[kBlock], stereo[2 * kBlock];
    for (int i = 0; i < kBlock; ++i)
        mono[i] = 0.3f * std::sin(0.2f * i);
    return MicrosPerVoiceSecond(MedianOfFive([&] {
        const double start = ostra::bench::ThreadCpuSeconds();
        for (int frame = 0; frame < static_cast<int>(kRate) / kBlock; ++frame) {
            for (auto& f : filters) {
                BandLimitFilter filter = f;
                for (int i = 0; i < kBlock; ++i) {
                    const float x = filter.Process(mono[i]);
                    stereo[2 * i] = x * 0.9f;
                    stereo[2 * i + 1] = x;
                }
                f = filter;
                benchmark::DoNotOptimize(stereo);
            }
        }
        return ostra::bench::ThreadCpuSeconds() - start;
    }));
}

void StageBreakdown()
{
    bool any = false;
    for (const FmChip& chip : kFmChips)
        any = any || summary.count(chip.name);
    if (!any)
        return;
    std::printf("\nFM chip stages, CPU microseconds per voice-second (share of the voice):\n");
    std::printf("  %-8s %8s %16s %16s %16s %16s\n", "chip", "voice", "operators+env", "LFO", "step drawing",
                "output filter");
    const double filter = OutputFilter();
    for (const FmChip& chip : kFmChips) {
        if (!summary.count(chip.name))
            continue;
        const VoiceCost cost = WholeVoice(chip);
        const double whole = cost.withLfo;
        const double lfo = std::max(0.0, whole - cost.withoutLfo);
        const double steps = StepDrawing(chip);
        const double rest = whole - lfo - steps - filter;
        auto cell = [&](double us) { std::printf(" %8.0f (%4.1f %%)", us, 100.0 * us / whole); };
        std::printf("  %-8s %8.0f", chip.name, whole);
        cell(rest);
        cell(lfo);
        cell(steps);
        cell(filter);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // --no_stages leaves out the stage breakdown (for instruction counts of
    // the benchmark alone).
    bool stages = true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--no_stages") {
            stages = false;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    for (const Kind& k : kKinds)
        benchmark::RegisterBenchmark(k.name, BM_ChipVoices, k.type, std::string(k.name), k.voicesPerUnit)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nVoices in real time on one core (target in brackets):\n");
    for (const Kind& k : kKinds) {
        auto it = summary.find(k.name);
        if (it == summary.end())
            continue;
        if (k.target > 0)
            std::printf("  %-20s %8.0f  (>= %d) %s\n", k.name, it->second, k.target,
                        it->second >= k.target ? "ok" : "BELOW TARGET");
        else
            std::printf("  %-20s %8.0f\n", k.name, it->second);
    }
    if (stages)
        StageBreakdown();
    benchmark::Shutdown();
    return 0;
}
