// Save and load of a large song and one undo snapshot of a pattern edit.
// Targets: save and load each under 150 ms; a pattern snapshot under 2 ms.
//
// Channels do not own their tracks in the model yet, so the 16 note tracks
// are serialized beside the project, in the same buffer and through the same
// compression block a project file uses.
#include <benchmark/benchmark.h>

#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/base/Compression.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/Song.h"

namespace {

using namespace ostra;

constexpr int Channels = 16;
constexpr int InstancesPerTrack = 125; // 2000 pattern instances
// Each track plays its 25 patterns over 125 bars, so every pattern has five instances.
constexpr int PatternsPerTrack = 25;
constexpr int NotesPerPattern = 250; // 100000 notes

struct LargeSong {
    Project project{true};
    // Declared after the project so that it is destroyed first: the tracks are built on channels
    // that belong to the project's song.
    std::vector<std::unique_ptr<PianoRollTrack>> tracks;

    LargeSong()
    {
        Song& song = *project.Songs()[0];
        song.SetLengthInBars(InstancesPerTrack);
        for (int c = 0; c < Channels; ++c) {
            Channel* channel = song.CreateChannel(ChannelType::Instrument, "Channel " + std::to_string(c));
            auto track = std::make_unique<PianoRollTrack>(channel, project.GenerateUniqueId());
            std::vector<PianoRollPattern*> patterns;
            for (int p = 0; p < PatternsPerTrack; ++p) {
                PianoRollPattern* pattern = track->CreatePianoRollPattern();
                // Pitches run from 24 to 113 and a note starts every 3 ticks. At n = 128 the start
                // wraps from 381 back to 0, where the pitch is 38 steps further round the cycle of
                // 90, so notes that share a tick differ in pitch.
                for (int n = 0; n < NotesPerPattern; ++n)
                    pattern->CreateNote(24 + (n + p) % 90, (n * 3) % 384, 12);
                patterns.push_back(pattern);
            }
            for (int bar = 0; bar < InstancesPerTrack; ++bar)
                track->CreatePatternInstance(patterns[size_t(bar % PatternsPerTrack)], bar, 1);
            // The move hands over ownership only; the track stays at the same address.
            tracks.push_back(std::move(track));
        }
    }

    // Writes the project first and then the tracks in channel order, with no track count between
    // them. BM_LoadLargeSong has to read in exactly this order.
    std::vector<uint8_t> Save()
    {
        ProjectSaveBuffer buffer(&project, ProjectBufferFlags::None);
        project.Serialize(buffer);
        for (auto& track : tracks)
            track->Serialize(buffer);
        return Compression::CompressBytes(buffer.GetBufferSpan(), CompressionLevel::Optimal);
    }
};

// Built on the first call and then shared by all the benchmarks here, which call it before their
// timed loops. From this point the plain name Song means this function and hides the model's
// class, so code that needs the class must stand above it, as LargeSong does.
LargeSong& Song()
{
    static LargeSong song;
    return song;
}

void BM_SaveLargeSong(benchmark::State& state)
{
    LargeSong& song = Song();
    size_t size = 0;
    for (auto _ : state) {
        auto bytes = song.Save();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = double(size);
}
BENCHMARK(BM_SaveLargeSong)->Unit(benchmark::kMillisecond);

void BM_LoadLargeSong(benchmark::State& state)
{
    LargeSong& song = Song();
    // Saved once before the loop, so that compression does not count towards the load time.
    const auto file = song.Save();
    for (auto _ : state) {
        const auto body = Compression::DecompressBytes(file, 0);
        // A new project for each pass. It is destroyed along with the tracks at the end of the
        // loop body, so the time includes tearing them down.
        Project project(false);
        ProjectLoadBuffer buffer(&project, std::span<const uint8_t>(body), Project::CurrentVersion,
                                 ProjectBufferFlags::None);
        project.Serialize(buffer);
        std::vector<std::unique_ptr<PianoRollTrack>> tracks;
        // The count comes from the constant Channels, as the data holds none of its own.
        for (int c = 0; c < Channels; ++c) {
            auto track = std::make_unique<PianoRollTrack>();
            track->Serialize(buffer);
            tracks.push_back(std::move(track));
        }
        benchmark::DoNotOptimize(tracks.data());
    }
}
BENCHMARK(BM_LoadLargeSong)->Unit(benchmark::kMillisecond);

// What an undo step of scope Pattern does when it begins: serialize the
// pattern in undo mode and compress at the fastest level.
void BM_PatternSnapshot(benchmark::State& state)
{
    LargeSong& song = Song();
    Pattern& pattern = *song.tracks[0]->Patterns()[0];
    for (auto _ : state) {
        ProjectSaveBuffer buffer(&song.project, ProjectBufferFlags::UndoRedo);
        pattern.Serialize(buffer);
        auto snapshot = Compression::CompressBytes(buffer.GetBufferSpan(), CompressionLevel::Fastest);
        benchmark::DoNotOptimize(snapshot.data());
    }
}
BENCHMARK(BM_PatternSnapshot)->Unit(benchmark::kMicrosecond);

// The reverse of BM_PatternSnapshot: each pass decompresses the snapshot and loads it into the
// live pattern it was taken from, using the same UndoRedo flag it was written with.
void BM_PatternRestore(benchmark::State& state)
{
    LargeSong& song = Song();
    Pattern& pattern = *song.tracks[0]->Patterns()[0];
    ProjectSaveBuffer saved(&song.project, ProjectBufferFlags::UndoRedo);
    pattern.Serialize(saved);
    const auto snapshot = Compression::CompressBytes(saved.GetBufferSpan(), CompressionLevel::Fastest);
    for (auto _ : state) {
        const auto bytes = Compression::DecompressBytes(snapshot, 0);
        ProjectLoadBuffer buffer(&song.project, std::span<const uint8_t>(bytes), Project::CurrentVersion,
                                 ProjectBufferFlags::UndoRedo);
        pattern.Serialize(buffer);
    }
}
BENCHMARK(BM_PatternRestore)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
