// Offline render speed of busy songs: 16 instrument channels of mixed
// chip and FM voices playing chords and runs, a few effects on the
// channels and the master, rendered on one thread by the export's player;
// and a song of sample and wave-table voices with an arpeggio channel and a
// stepped tempo track. Reported as a multiple of real time (targets: the
// mixed song at least 75x at polyphony 1 and 50x at polyphony 8, the sample
// and wave song at least 50x at polyphony 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "bench/support/ThreadCpuClock.h"
#include "engine/players/WavPlayer.h"
#include "ostracore/binding/OstraCore.h"
#include "ostracore/binding/OstraCoreCalls.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "model/samples/SampleMap.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/song/Song.h"

namespace {

using namespace ostra;

constexpr int32_t kRate = 48000;
constexpr int32_t kBars = 8;  // 16 s at 120 BPM

// The kinds the channels cycle through: mixed chip and FM voices, or chip
// voices only (to tell the FM share apart).
const HashName kMixedKinds[] = {GeneratorType::NesSquare, GeneratorType::NesTriangle, GeneratorType::GameBoySquare,
                                GeneratorType::FM2Op,     GeneratorType::YM2612FM,    GeneratorType::NesNoise,
                                GeneratorType::FM4Op,     GeneratorType::Square};
const HashName kChipKinds[] = {GeneratorType::NesSquare,     GeneratorType::NesTriangle, GeneratorType::GameBoySquare,
                               GeneratorType::GameBoyWave,   GeneratorType::NesNoise,    GeneratorType::Square};

struct BusySong {
    Project project{true};
    Song* song = project.Songs().front().get();
    int32_t channels = 0;
    std::span<const HashName> kinds;

    int32_t polyphony;

    BusySong(std::span<const HashName> kinds, int32_t polyphony) : kinds(kinds), polyphony(polyphony)
    {
        song->GetMasterChannel()->SetBpm(120.0f);
        song->SetLengthInBars(kBars);
        song->GetMasterChannel()->CreateEffect(EffectType::Freeverb);
        for (int32_t i = 0; i < 16; ++i)
            AddChannel(i);
    }

    void AddChannel(int32_t index)
    {
        Instrument* instrument = project.CreateInstrument("Voice " + std::to_string(index));
        if (!instrument->CreateGenerator(int32_t(kinds[size_t(index) % kinds.size()].hash)))
            return;
        auto* channel = static_cast<InstrumentChannel*>(
            song->CreateChannel(ChannelType::Instrument, "Channel " + std::to_string(index), instrument));
        channel->SetPolyphony(polyphony);
        if (index % 4 == 0)
            channel->CreateEffect(EffectType::Delay);
        if (index % 4 == 1)
            channel->CreateEffect(EffectType::Filter);
        if (index % 4 == 2)
            channel->CreateEffect(EffectType::Pan);
        PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
        PianoRollPattern* pattern = track->CreatePianoRollPattern();
        track->CreatePatternInstance(pattern, 0, kBars);
        // Eighth notes on a two-octave run, each channel a step apart; the
        // release tails overlap the next notes.
        for (int32_t tick = 0; tick < kBars * 384; tick += 48)
            pattern->CreateNote(48 + (index * 3 + tick / 48) % 24, tick, 40);
        ++channels;
    }
};

// Sample and wave-table voices: PCM, NES DPCM and 7-bit PCM, YM2610 ADPCM,
// Game Boy wave, FDS, Namco 163 and the wave-table generator, each sample
// kind with a decaying tone mapped over its keys, plus one channel whose
// chords play as arpeggios, under a tempo track that steps every bar.
const HashName kSampleAndWaveKinds[] = {GeneratorType::Pcm,         GeneratorType::NesDpcm,
                                        GeneratorType::NesPcm,      GeneratorType::YM2610Sample,
                                        GeneratorType::GameBoyWave, GeneratorType::NesFds,
                                        GeneratorType::NesNamco163, GeneratorType::WaveTable};

struct SampleAndWaveSong : BusySong {
    explicit SampleAndWaveSong(int32_t polyphony) : BusySong(std::span<const HashName>(kSampleAndWaveKinds), polyphony)
    {
        for (const auto& channel : song->Channels())
            if (channel->TypeName() == ChannelType::Instrument)
                MapTone(*static_cast<InstrumentChannel*>(channel.get()));
        AddArpeggioChannel();
        AddTempoSteps();
    }

    void MapTone(InstrumentChannel& channel)
    {
        Instrument* instrument = channel.GetInstrument();
        auto* owner = instrument ? dynamic_cast<ISampleMapGenerator*>(instrument->Generators()[0].get()) : nullptr;
        if (!owner || !owner->SampleMap())
            return;
        std::vector<float> tone(24000);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * float(std::exp(-double(i) / 8000.0) * std::sin(2.0 * M_PI * 440.0 * double(i) / kRate));
        Sample* sample = project.CreateSample(
            "Tone", std::make_unique<PcmFloatSampleData>(true, kRate, std::move(tone), std::nullopt), "", "");
        SampleMap& map = *owner->SampleMap();
        for (HashName format : SampleFormat::Names)
            if (map.SupportsSampleFormat(format)) {
                sample->SetTargetFormat(format);
                break;
            }
        sample->UpdateTargetData();
        map.MapSample(69, sample)->Move(69, SampleMap::MinKey, SampleMap::MaxKey);
    }

    void AddArpeggioChannel()
    {
        Instrument* instrument = project.CreateInstrument("Arpeggio");
        instrument->CreateGenerator(int32_t(GeneratorType::GameBoySquare.hash));
        auto* channel =
            static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, "Arpeggio", instrument));
        channel->SetArpeggioUnits(0);
        channel->SetArpeggioFrequencyQuarterNotes(Rational(1, 4));
        channel->SetArpeggioSequence(2);
        PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
        PianoRollPattern* pattern = track->CreatePianoRollPattern();
        track->CreatePatternInstance(pattern, 0, kBars);
        for (int32_t bar = 0; bar < kBars; ++bar)
            for (int32_t value : {60, 64, 67, 71})
                pattern->Notes()[size_t(pattern->CreateNote(value + bar % 3, bar * 384, 384))]->SetArpeggio(true);
        ++channels;
    }

    void AddTempoSteps()
    {
        MasterChannel& master = *song->GetMasterChannel();
        AutomationTrack* tempo =
            master.CreateAutomationTrack(master, *master.Parameters().Find(MasterChannelParameters::Bpm));
        tempo->SetInterpolate(false);
        AutomationPattern* pattern = tempo->CreateAutomationPattern();
        tempo->CreatePatternInstance(pattern, 0, kBars);
        for (int32_t bar = 0; bar < kBars; ++bar)
            pattern->AddVertex(bar * 384, bar % 2 ? 150.0f : 120.0f);
    }
};

// FNV-1a over the samples' bit patterns.
uint64_t Checksum(const std::vector<float>& samples)
{
    uint64_t hash = 14695981039346656037ull;
    for (float sample : samples) {
        uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash;
}

// Renders the song as many times as the benchmark asks; prints the speed
// (by the wall clock, and by the thread's CPU time, which a busy machine
// disturbs less) and the checksum of the last render.
void RenderAndReport(benchmark::State& state, BusySong& busy, const char* label, int32_t polyphony, int target)
{
    double audioSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    uint64_t checksum = 0;
    for (auto _ : state) {
        WavPlayer player(kRate, 1);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench::ThreadCpuSeconds();
        std::optional<std::vector<float>> samples = player.GetSongSamples(busy.song, 0, nullptr);
        cpuSeconds += bench::ThreadCpuSeconds() - cpuStart;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        audioSeconds += samples ? double(samples->size()) / (2.0 * kRate) : 0.0;
        checksum = samples ? Checksum(*samples) : 0;
        benchmark::DoNotOptimize(samples);
    }
    const double realTime = wallSeconds > 0.0 ? audioSeconds / wallSeconds : 0.0;
    const double realTimeByCpu = cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0;
    state.counters["channels"] = busy.channels;
    state.counters["realtime_x"] = realTime;
    state.counters["cpu_realtime_x"] = realTimeByCpu;
    std::printf("offline render, %d channels (%s, polyphony %d): %.1fx real time", busy.channels, label, polyphony,
                realTime);
    if (target > 0)
        std::printf(" (target %dx)", target);
    std::printf(", %.1fx by CPU time\n", realTimeByCpu);
    // Speed work must not change the sound: equal checksums mean equal
    // samples, bit for bit.
    std::printf("  output checksum %016llx\n", static_cast<unsigned long long>(checksum));
}

// Every call the player makes into the library, folded into one checksum:
// the call's kind, its target (numbered by first appearance, so that the
// heap's addresses do not count), and its arguments' bits. Work on the
// player's update walk must leave this unchanged, as the samples.
class CallLog {
public:
    CallLog()
    {
        instance_ = this;
        OstraCore::SetCallTable(&Table());
    }
    ~CallLog()
    {
        OstraCore::SetCallTable(nullptr);
        instance_ = nullptr;
    }
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    uint64_t Checksum() const { return hash_; }
    uint64_t Count() const { return count_; }

private:
    enum Op : uint32_t {
        CreateAudioSystem = 1, DeleteAudioSystem, SetAudioSystemParameter, GetMasterEffectChain, CreateEffectChain,
        ClearEffectChain, CreateEffect, CreateSynth, AllocSynthVoice, ClearSynthVoice, FreeSynthVoice,
        SetSynthVoiceActive, SetSynthVoiceKillVolume, SetSynthVoiceParameter, CreateGenerator, SetSynthParameter,
        SetEffectChainParameter, SetRenderableParameter, SetEffectParameter, SetGeneratorParameter,
        SetGeneratorParameterString, SetGeneratorParameterPointer, GetRenderableParameter, GetGeneratorParameter,
        IsGeneratorDonePlaying, RenderAudioSystem
    };

    static uint32_t Bits(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    void Fold(uint64_t word)
    {
        for (int32_t byte = 0; byte < 8; ++byte)
            hash_ = (hash_ ^ ((word >> (8 * byte)) & 0xff)) * 1099511628211ull;
    }
    uint64_t Target(const void* target)
    {
        if (!target)
            return 0;
        return targets_.try_emplace(target, targets_.size() + 1).first->second;
    }
    static void Log(Op op, const void* target, uint64_t a = 0, uint64_t b = 0, uint64_t c = 0)
    {
        CallLog& log = *instance_;
        ++log.count_;
        log.Fold(op);
        log.Fold(log.Target(target));
        log.Fold(a);
        log.Fold(b);
        log.Fold(c);
    }
    static const OstraCoreCalls& Native() { return NativeOstraCoreCalls(); }
    static const OstraCoreCalls& Table()
    {
        static const OstraCoreCalls table{
            [](int32_t rate) { Log(CreateAudioSystem, nullptr, uint64_t(rate)); return Native().createAudioSystem(rate); },
            [](OcAudioSystem* s) { Log(DeleteAudioSystem, s); Native().deleteAudioSystem(s); },
            [](OcAudioSystem* s, uint32_t id, float v) { Log(SetAudioSystemParameter, s, id, Bits(v)); Native().setAudioSystemParameter(s, id, v); },
            [](OcAudioSystem* s) { Log(GetMasterEffectChain, s); return Native().getMasterEffectChain(s); },
            [](OcAudioSystem* s, OcEffectChain* d) { Log(CreateEffectChain, s, instance_->Target(d)); return Native().createEffectChain(s, d); },
            [](OcEffectChain* c) { Log(ClearEffectChain, c); Native().clearEffectChain(c); },
            [](OcEffectChain* c, uint32_t t) { Log(CreateEffect, c, t); return Native().createEffect(c, t); },
            [](OcAudioSystem* s, OcEffectChain* o) { Log(CreateSynth, s, instance_->Target(o)); return Native().createSynth(s, o); },
            [](OcSynth* s) { Log(AllocSynthVoice, s); return Native().allocSynthVoice(s); },
            [](OcSynth* s, int32_t v) { Log(ClearSynthVoice, s, uint64_t(v)); Native().clearSynthVoice(s, v); },
            [](OcSynth* s, int32_t v) { Log(FreeSynthVoice, s, uint64_t(v)); Native().freeSynthVoice(s, v); },
            [](OcSynth* s, int32_t v, int32_t a) { Log(SetSynthVoiceActive, s, uint64_t(v), uint64_t(a)); Native().setSynthVoiceActive(s, v, a); },
            [](OcSynth* s, int32_t v, float g) { Log(SetSynthVoiceKillVolume, s, uint64_t(v), Bits(g)); Native().setSynthVoiceKillVolume(s, v, g); },
            [](OcSynth* s, int32_t v, uint32_t id, float x) { Log(SetSynthVoiceParameter, s, uint64_t(v), id, Bits(x)); Native().setSynthVoiceParameter(s, v, id, x); },
            [](OcSynth* s, int32_t v, uint32_t t) { Log(CreateGenerator, s, uint64_t(v), t); return Native().createGenerator(s, v, t); },
            [](OcSynth* s, uint32_t id, float v) { Log(SetSynthParameter, s, id, Bits(v)); Native().setSynthParameter(s, id, v); },
            [](OcEffectChain* c, uint32_t id, float v) { Log(SetEffectChainParameter, c, id, Bits(v)); Native().setEffectChainParameter(c, id, v); },
            [](void* r, uint32_t id, float v) { Log(SetRenderableParameter, r, id, Bits(v)); Native().setRenderableParameter(r, id, v); },
            [](OcEffect* e, uint32_t id, float v) { Log(SetEffectParameter, e, id, Bits(v)); Native().setEffectParameterFloat(e, id, v); },
            [](OcGenerator* g, uint32_t id, float v) { Log(SetGeneratorParameter, g, id, Bits(v)); Native().setGeneratorParameterFloat(g, id, v); },
            [](OcGenerator* g, uint32_t id, const char* t) { Log(SetGeneratorParameterString, g, id, t ? std::strlen(t) : 0); Native().setGeneratorParameterString(g, id, t); },
            [](OcGenerator* g, uint32_t id, const void* d) { Log(SetGeneratorParameterPointer, g, id, d != nullptr); Native().setGeneratorParameterPointer(g, id, d); },
            [](void* r, uint32_t id, float* v) { Log(GetRenderableParameter, r, id); return Native().getRenderableParameter(r, id, v); },
            [](OcGenerator* g, uint32_t id, float* v) { Log(GetGeneratorParameter, g, id); return Native().getGeneratorParameter(g, id, v); },
            [](OcGenerator* g) { Log(IsGeneratorDonePlaying, g); return Native().isGeneratorDonePlaying(g); },
            [](OcAudioSystem* s, float* out) { Log(RenderAudioSystem, s); return Native().renderAudioSystem(s, out); },
        };
        return table;
    }

    static inline CallLog* instance_ = nullptr;
    uint64_t hash_ = 14695981039346656037ull;
    uint64_t count_ = 0;
    std::unordered_map<const void*, uint64_t> targets_;
};

void BM_OfflineRender16Channels(benchmark::State& state)
{
    OstraCore::Initialize();
    RegisterGeneratorKinds();
    const bool withFm = state.range(0) != 0;
    const auto polyphony = int32_t(state.range(1));
    BusySong busy(withFm ? std::span<const HashName>(kMixedKinds) : std::span<const HashName>(kChipKinds), polyphony);
    // The mixed song's targets: 75x at polyphony 1, 50x at polyphony 8.
    const int target = withFm ? (polyphony == 1 ? 75 : 50) : 0;
    RenderAndReport(state, busy, withFm ? "chip and FM" : "chip only", polyphony, target);
}

void BM_OfflineRenderSamplesWavesArpeggio(benchmark::State& state)
{
    OstraCore::Initialize();
    RegisterGeneratorKinds();
    const auto polyphony = int32_t(state.range(0));
    SampleAndWaveSong busy(polyphony);
    RenderAndReport(state, busy, "samples, wave tables, arpeggio, tempo steps", polyphony, polyphony == 1 ? 50 : 0);
}

// Each song rendered once through the call log: prints the checksum of the
// calls the player made, which speed work on the player must not change.
void BM_OfflineRenderCallLog(benchmark::State& state)
{
    OstraCore::Initialize();
    RegisterGeneratorKinds();
    const auto song = int32_t(state.range(0));
    const auto polyphony = int32_t(state.range(1));
    std::optional<BusySong> busy;
    std::optional<SampleAndWaveSong> samplesAndWaves;
    const char* label = "samples, wave tables, arpeggio, tempo steps";
    if (song == 2) {
        samplesAndWaves.emplace(polyphony);
    } else {
        busy.emplace(song == 1 ? std::span<const HashName>(kMixedKinds) : std::span<const HashName>(kChipKinds),
                     polyphony);
        label = song == 1 ? "chip and FM" : "chip only";
    }
    Song* played = busy ? busy->song : samplesAndWaves->song;
    for (auto _ : state) {
        CallLog log;
        WavPlayer player(kRate, 1);
        std::optional<std::vector<float>> samples = player.GetSongSamples(played, 0, nullptr);
        benchmark::DoNotOptimize(samples);
        std::printf("calls into the library, %s, polyphony %d: %llu, checksum %016llx\n", label, polyphony,
                    static_cast<unsigned long long>(log.Count()), static_cast<unsigned long long>(log.Checksum()));
    }
}

} // namespace

// Arguments: with FM voices (1) or chip voices only (0); the channels'
// polyphony (1 as on the chips themselves, 8 lets release tails overlap).
BENCHMARK(BM_OfflineRender16Channels)
    ->Args({1, 1})
    ->Args({1, 8})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Argument: the channels' polyphony.
BENCHMARK(BM_OfflineRenderSamplesWavesArpeggio)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);
// Arguments: the song (1 mixed, 0 chip only, 2 samples and waves); the
// channels' polyphony.
BENCHMARK(BM_OfflineRenderCallLog)
    ->Args({1, 1})
    ->Args({1, 8})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({2, 1})
    ->Args({2, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
