// The cost of one audio frame of the player clock and the stream machinery
// with an empty song: clock step, native render of the empty audio system,
// pooled buffer, local queue, device write. Reported against the real-time
// budget of one frame (32 samples at 48000 Hz, 667 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/players/BasePlayer.h"
#include "ostracore/binding/OstraCore.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/NullAudioOutputDevice.h"

namespace {

constexpr double kFrameBudgetSeconds = 32.0 / 48000.0;

using Clock = std::chrono::steady_clock;

// Microseconds per frame and the share of the frame budget, in percent.
void ReportBudget(benchmark::State& state, Clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double perFrame = seconds / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["budget_percent"] = 100.0 * perFrame / kFrameBudgetSeconds;
}

void Prepare(ostra::BasePlayer& player, ostra::Project& project, int32_t updateHz)
{
    project.SetUpdateFrequencyHz(updateHz);
    ostra::Song* song = project.Songs().front().get();
    song->SetLoopPoint(0);  // never ends
    player.SetMonitorUserModifications(true);
    player.BeginPlaySong(song);
}

// One frame as the stream thread runs it: the producer plays a song frame
// into a pooled buffer, the buffer waits in the local queue, is written to
// the device and released back to the pool.
void BM_EmptyPlayerFrameThroughStream(benchmark::State& state)
{
    ostra::OstraCore::Initialize();
    ostra::Project project(true);
    ostra::BasePlayer player(48000);
    Prepare(player, project, int32_t(state.range(0)));
    ostra::NullAudioOutputDevice device(48000, 2, 1 << 20);
    ostra::AudioBufferQueue queue;
    const auto start = Clock::now();
    for (auto _ : state) {
        ostra::AlignedAudioBuffer* frame = nullptr;
        player.PlaySongAudioFrame(&frame);
        queue.Enqueue(frame);
        if (device.FrameCapacity() < 64)
            device.Stop();  // empties the device, as playing would
        ostra::AlignedAudioBuffer* oldest = queue.Dequeue();
        device.WriteFrames(oldest->NumFrames(), oldest->Data());
        oldest->Release();
    }
    ReportBudget(state, start);
    player.DeleteAudioSystem();
}
BENCHMARK(BM_EmptyPlayerFrameThroughStream)->Arg(1500)->Arg(50);

// The clock alone, without the native render.
void BM_EmptyPlayerClockOnly(benchmark::State& state)
{
    ostra::Project project(true);
    ostra::BasePlayer player(48000);
    player.SetCreateNativeObjects(false);
    Prepare(player, project, int32_t(state.range(0)));
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(player.PlaySongAudioFrame());
    ReportBudget(state, start);
}
BENCHMARK(BM_EmptyPlayerClockOnly)->Arg(1500)->Arg(50);

} // namespace

BENCHMARK_MAIN();
