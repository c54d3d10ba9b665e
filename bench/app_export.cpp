// The audio export of a 3-minute, 16-channel chip song: the export job
// (render with progress reports, the WAV header and samples written into a
// temporary file beside the target, which is renamed over it) against a bare
// render of the same song in the same run, its peak memory against the
// rendered samples, and the Ogg Vorbis encoder at 320 kbit/s. Targets: the
// export at least 50x real time, at most 5 % over the bare render, peak
// memory at most 2.1x the samples, Vorbis at least 40x real time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/export/AudioExportJob.h"
#include "engine/players/WavPlayer.h"
#include "generators/GeneratorKinds.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/ExportKinds.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/dialogs/FileDialogLayer.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/media/VorbisFile.h"

namespace {

using namespace ostra;
namespace fs = std::filesystem;

constexpr int32_t Rate = 48000;
constexpr int32_t Bars = 90; // 180 s at 120 BPM

const HashName ChipKinds[] = {GeneratorType::NesSquare,   GeneratorType::NesTriangle, GeneratorType::GameBoySquare,
                              GeneratorType::GameBoyWave, GeneratorType::NesNoise,    GeneratorType::Square};

struct ChipSong {
    Project project{true};
    Song* song = project.Songs().front().get();

    ChipSong()
    {
        song->GetMasterChannel()->SetBpm(120.0f);
        song->SetLengthInBars(Bars);
        for (int32_t i = 0; i < 16; ++i) {
            Instrument* instrument = project.CreateInstrument("Voice " + std::to_string(i));
            instrument->CreateGenerator(int32_t(ChipKinds[size_t(i) % std::size(ChipKinds)].hash));
            auto* channel = static_cast<InstrumentChannel*>(
                song->CreateChannel(ChannelType::Instrument, "Channel " + std::to_string(i), instrument));
            PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
            PianoRollPattern* pattern = track->CreatePianoRollPattern();
            track->CreatePatternInstance(pattern, 0, Bars);
            for (int32_t tick = 0; tick < Bars * 384; tick += 48)
                pattern->CreateNote(48 + (i * 3 + tick / 48) % 24, tick, 40);
        }
    }
};

// What the progress dialog would do: store each report.
class CountingProgress : public ISlowTaskInterface {
public:
    void SetProgress(float value) override
    {
        progress.store(value, std::memory_order_relaxed);
        reports.fetch_add(1, std::memory_order_relaxed);
    }
    bool ShouldAbort() const override { return false; }
    std::atomic<float> progress{0.0f};
    std::atomic<long> reports{0};
};

ChipSong& Song()
{
    static ChipSong* song = [] {
        OstraCore::Initialize();
        RegisterGeneratorKinds();
        return new ChipSong();
    }();
    return *song;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long ProcStatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Resets the peak resident size to the current size.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The whole export as the dialog runs it, into `target`.
size_t ExportToFile(const fs::path& target)
{
    CountingProgress progress;
    AudioExportRequest request;
    request.song = Song().song;
    request.format = AudioExportFormat::WavFloat;
    request.encodingStep = "Encoding";
    AudioExportJob job(request, progress);
    job.Start();
    job.Join();
    size_t written = 0;
    os::SetFileDialogLayer([&](const FileDialogRequest&) { return std::vector<std::string>{target.string()}; });
    std::string folder;
    FileDialogs::AskSaveFileAsync("Export WAV File", "song.wav", {"wav"}, {"WAV Audio File"}, false, folder,
                                  [&](PlatformFile& file) {
                                      if (!job.WriteFile(*file.Stream))
                                          return false;
                                      written = job.FileSize();
                                      return true;
                                  });
    os::SetFileDialogLayer({});
    return written;
}

// Bare render and the whole export, alternating in one run so that the
// machine's load falls on both alike.
void BM_WavExportAgainstBareRender(benchmark::State& state)
{
    const fs::path target = fs::temp_directory_path() / "ostra-bench-export.wav";
    double bare = 0.0, exported = 0.0, audioSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        WavPlayer player(Rate, 1);
        std::optional<std::vector<float>> samples = player.GetSongSamples(Song().song, -1, nullptr);
        player.DeleteAudioSystem();
        bare += Seconds(start);
        audioSeconds = samples ? double(samples->size()) / (2.0 * Rate) : 0.0;
        samples.reset();

        start = std::chrono::steady_clock::now();
        const size_t bytes = ExportToFile(target);
        exported += Seconds(start);
        benchmark::DoNotOptimize(bytes);
    }
    const double runs = double(state.iterations());
    state.counters["audio_s"] = audioSeconds;
    state.counters["export_x_realtime"] = audioSeconds * runs / exported;
    state.counters["bare_x_realtime"] = audioSeconds * runs / bare;
    state.counters["overhead_pct"] = 100.0 * (exported - bare) / bare;
    fs::remove(target);
}

void BM_WavExportPeakMemory(benchmark::State& state)
{
    const fs::path target = fs::temp_directory_path() / "ostra-bench-export.wav";
    for (auto _ : state) {
        ResetPeakMemory();
        const long baseline = ProcStatusKilobytes("VmRSS:");
        const size_t bytes = ExportToFile(target);
        const long peak = ProcStatusKilobytes("VmHWM:");
        const double sampleBytes = double(bytes - 44);
        state.counters["sample_MiB"] = sampleBytes / (1024.0 * 1024.0);
        state.counters["peak_over_samples"] = double(peak - baseline) * 1024.0 / sampleBytes;
    }
    fs::remove(target);
}

void BM_Vorbis320Encode(benchmark::State& state)
{
    WavPlayer player(Rate, 1);
    const std::vector<float> samples = *player.GetSongSamples(Song().song, -1, nullptr);
    player.DeleteAudioSystem();
    double seconds = 0.0;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto encoded = VorbisFile::Save(samples, Rate, 320, 2, nullptr);
        seconds += Seconds(start);
        bytes = encoded ? encoded->size() : 0;
    }
    const double audioSeconds = double(samples.size()) / (2.0 * Rate);
    state.counters["vorbis_x_realtime"] = audioSeconds * double(state.iterations()) / seconds;
    state.counters["kbit_s"] = double(bytes) * 8.0 / audioSeconds / 1000.0;
}

} // namespace

BENCHMARK(BM_WavExportPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WavExportAgainstBareRender)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vorbis320Encode)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
