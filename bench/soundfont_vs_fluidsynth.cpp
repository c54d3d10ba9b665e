// Renders one MIDI file (16 channels, 2 minutes, see
// soundfont_vs_fluidsynth_midi.py) on the built-in General MIDI bank twice:
// imported and rendered offline by the studio, and played by FluidSynth's
// library from the same SF3 file and the same MIDI bytes, at 48000 Hz,
// reverb and chorus off, on one core, for exactly the studio's frame
// count. Prints both real-time factors (render loops only), their ratio,
// notes started, frames, peak sounding voices and the studio's import and
// preset-load time. Run pinned to one core, e.g. `taskset -c 2`. On a busy
// machine the wall clock also counts the time others hold the core, so the
// factors and their ratio are printed by this thread's processor time too.
#include <benchmark/benchmark.h>

#include <fluidsynth.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ThreadCpuClock.h"
#include "platform/ISlowTaskInterface.h"
#include "engine/players/WavPlayer.h"
#include "engine/states/SynthChannelState.h"
#include "generators/GeneratorKinds.h"
#include "midi/MidiFileReader.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/localization/Localization.h"
#include "soundfont/SoundFontManager.h"

namespace {

// Both renderers run at this rate, and every real-time factor divides frames by it to get seconds
// of audio.
constexpr int kRate = 48000;
using Clock = std::chrono::steady_clock;

using ostra::bench::ThreadCpuSeconds;

// One renderer's figures. Each benchmark iteration overwrites them, and `importSeconds` stays 0
// for FluidSynth, whose bank loading is not timed.
struct Result {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    size_t frames = 0;
    size_t notesStarted = 0;
    size_t peakVoices = 0;
    double importSeconds = 0.0;
};

// Shared by the two benchmarks and `main`. `FluidSynth` takes its frame count from `ours.frames`,
// so `Ours` has to run first.
Result ours, theirs;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<uint8_t> MidiBytes()
{
    std::ifstream in(OSTRA_BENCH_MIDI, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns null after printing the reason when the file cannot be read as a song; `seconds` is
// written either way. Clearing the manager happens before the clock starts, so it is not counted.
std::unique_ptr<ostra::Project> Import(const std::vector<uint8_t>& midi, double& seconds)
{
    // A cold cache: the import loads every preset the file names.
    ostra::SoundFontManager::Instance().Clear();
    std::string error;
    const auto start = Clock::now();
    auto project = ostra::MidiFileReader().Load(midi, error);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!project)
        std::fprintf(stderr, "import failed: %s\n", error.c_str());
    return project;
}

// Watches the voices once per audio frame during a second, untimed render.
class VoiceCounter : public ostra::ISlowTaskInterface {
public:
    // The player is held by reference and must outlive the counter.
    explicit VoiceCounter(const ostra::BasePlayer& player) : player(player) {}
    void SetProgress(float) override
    {
        size_t sounding = 0;
        for (const auto& channel : player.ChannelStates()) {
            const auto* synth = dynamic_cast<const ostra::SynthChannelState*>(channel.get());
            if (!synth)
                continue;
            for (const ostra::VoiceState* voice : synth->ActiveVoices()) {
                ++sounding;
                // A voice seen for the first time gets 0 from the map, so the start tick is stored
                // plus one to keep a start at tick 0 apart from "never seen". A voice started at
                // tick 0 counts once and stores 1; when the same object is reused at tick 480, 481
                // differs from 1 and it counts again.
                auto& last = starts[voice];
                if (last != voice->PlayerTickStart() + 1) {
                    last = voice->PlayerTickStart() + 1;
                    ++notesStarted;
                }
            }
        }
        peak = std::max(peak, sounding);
    }
    bool ShouldAbort() const override { return false; }

    const ostra::BasePlayer& player;
    std::map<const ostra::VoiceState*, int64_t> starts;
    size_t notesStarted = 0;
    size_t peak = 0;
};

// Each iteration imports the song, renders it under the clocks, then renders it again only to
// count voices. The counters after the loop describe the last iteration.
void Ours(benchmark::State& state)
{
    const std::vector<uint8_t> midi = MidiBytes();
    for (auto _ : state) {
        auto project = Import(midi, ours.importSeconds);
        if (!project) {
            state.SkipWithError("import failed");
            return;
        }
        ostra::Song* song = project->Songs()[0].get();
        ostra::WavPlayer player(kRate, 1);
        const auto start = Clock::now();
        // The processor clock is read inside the wall-clock interval at both ends, so its span
        // never includes the wall clock's own reads.
        const double cpuStart = ThreadCpuSeconds();
        auto samples = player.GetSongSamples(song, 0, nullptr);
        ours.cpuSeconds = ThreadCpuSeconds() - cpuStart;
        ours.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Two samples, left and right, make one frame: 11,520,000 samples are 5,760,000 frames, or
        // 120 seconds at 48000 Hz. A null result counts as no frames.
        ours.frames = samples ? samples->size() / 2 : 0;

        // A fresh player for the counting pass, so the map lookups in `VoiceCounter` cost the
        // timed render nothing.
        ostra::WavPlayer counted(kRate, 1);
        VoiceCounter counter(counted);
        counted.GetSongSamples(song, 0, &counter);
        ours.notesStarted = counter.notesStarted;
        ours.peakVoices = counter.peak;
    }
    // Seconds of audio divided by seconds spent: 120 seconds rendered in 2 seconds gives 60.
    // Import time is left out and reported on its own.
    state.counters["realtime_factor"] = double(ours.frames) / kRate / ours.seconds;
    state.counters["cpu_realtime_factor"] = double(ours.frames) / kRate / ours.cpuSeconds;
    state.counters["frames"] = double(ours.frames);
    state.counters["notes"] = double(ours.notesStarted);
    state.counters["peak_voices"] = double(ours.peakVoices);
    state.counters["import_ms"] = ours.importSeconds * 1000.0;
}

// Owns one FluidSynth settings, synth and player set, built anew for each iteration so no state
// carries over.
struct Fluid {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    size_t notesStarted = 0;

    Fluid()
    {
        // All settings come before `new_fluid_synth`, which reads them when it builds the synth.
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        // Lets up to 512 voices sound together before FluidSynth has to take one from a sounding
        // note.
        fluid_settings_setint(settings, "synth.polyphony", 512);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        fluid_settings_setint(settings, "player.reset-synth", 0);
        synth = new_fluid_synth(settings);
        player = new_fluid_player(synth);
        // This replaces the player's default handler, so `Event` must pass each event on or the
        // synth stays silent.
        fluid_player_set_playback_callback(player, &Fluid::Event, this);
    }
    ~Fluid()
    {
        // The reverse of creation: the player uses the synth, and the synth uses the settings.
        delete_fluid_player(player);
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    static int Event(void* data, fluid_midi_event_t* event)
    {
        auto* self = static_cast<Fluid*>(data);
        // 0x90 is a note-on. MIDI treats a note-on with velocity 0 as a note-off, so it is not
        // counted.
        if (fluid_midi_event_get_type(event) == 0x90 && fluid_midi_event_get_velocity(event) > 0)
            ++self->notesStarted;
        return fluid_synth_handle_midi_event(self->synth, event);
    }
};

void FluidSynth(benchmark::State& state)
{
    const std::vector<uint8_t> midi = MidiBytes();
    for (auto _ : state) {
        // Silences warnings and information messages; errors still print.
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        Fluid fluid;
        // The order matters, and the first failure stops the chain: the bank must be in the synth
        // before the player sends it events.
        if (fluid_synth_sfload(fluid.synth, OSTRA_BENCH_SF3, 1) == FLUID_FAILED ||
            fluid_player_add_mem(fluid.player, midi.data(), midi.size()) != FLUID_OK ||
            fluid_player_play(fluid.player) != FLUID_OK) {
            state.SkipWithError("FluidSynth could not load the bank or the file");
            return;
        }
        // The same number of frames, in the studio's 32-frame blocks.
        const size_t frames = ours.frames;
        std::vector<float> left(32), right(32);
        size_t peak = 0;
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        for (size_t done = 0; done < frames; done += 32) {
            // The last block may be shorter: 100 frames are rendered as 32, 32, 32 and 4.
            const int n = int(std::min<size_t>(32, frames - done));
            // No audio driver is involved: rendering itself advances the synth's sample clock,
            // which moves the MIDI player on. Both buffers are overwritten by every block and the
            // audio is dropped.
            fluid_synth_write_float(fluid.synth, n, left.data(), 0, 1, right.data(), 0, 1);
            peak = std::max(peak, size_t(fluid_synth_get_active_voice_count(fluid.synth)));
        }
        theirs.cpuSeconds = ThreadCpuSeconds() - cpuStart;
        theirs.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        theirs.frames = frames;
        // Copied out before `fluid` is destroyed at the end of the iteration.
        theirs.notesStarted = fluid.notesStarted;
        theirs.peakVoices = peak;
    }
    state.counters["realtime_factor"] = double(theirs.frames) / kRate / theirs.seconds;
    state.counters["cpu_realtime_factor"] = double(theirs.frames) / kRate / theirs.cpuSeconds;
    state.counters["frames"] = double(theirs.frames);
    state.counters["notes"] = double(theirs.notesStarted);
    state.counters["peak_voices"] = double(theirs.peakVoices);
}

// Benchmarks run in the order they are registered, which puts `Ours` ahead of `FluidSynth`. One
// iteration is a whole song.
BENCHMARK(Ours)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FluidSynth)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // One core: the one this starts on, unless taskset chose already.
    cpu_set_t one;
    // `sched_getcpu` returns a core the current mask allows, so an earlier `taskset` choice is
    // kept. Pinning comes before the engine starts because threads created later inherit this
    // thread's mask.
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    ostra::Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    ostra::RegisterGeneratorKinds();
    ostra::OstraCore::Initialize();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Worked out again from the shared results, since the benchmark counters belong to states that
    // are gone by now.
    const double oursRtf = double(ours.frames) / kRate / ours.seconds;
    const double theirsRtf = double(theirs.frames) / kRate / theirs.seconds;
    std::printf("ours:        real-time factor %.2f, %zu frames, %zu notes started, peak %zu voices, "
                "import with preset loads %.1f ms\n",
                oursRtf, ours.frames, ours.notesStarted, ours.peakVoices, ours.importSeconds * 1000.0);
    std::printf("FluidSynth:  real-time factor %.2f, %zu frames, %zu notes started, peak %zu voices\n", theirsRtf,
                theirs.frames, theirs.notesStarted, theirs.peakVoices);
    // Above 1 means the studio is faster: factors of 60 and 40 give 1.5.
    std::printf("ratio ours/FluidSynth: %.3f (target: at least 1.0)\n", oursRtf / theirsRtf);
    // Both sides render the same number of frames, so the ratio of factors reduces to FluidSynth's
    // seconds over ours: 3 over 2 gives 1.5.
    std::printf("by processor time: ours %.2f, FluidSynth %.2f, ratio %.3f\n", double(ours.frames) / kRate / ours.cpuSeconds,
                double(theirs.frames) / kRate / theirs.cpuSeconds, theirs.cpuSeconds / ours.cpuSeconds);
    return 0;
}
