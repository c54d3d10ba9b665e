#include "engine/players/WavPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ISlowTaskInterface.h"
#include "engine/states/MasterChannelState.h"
#include "model/song/Song.h"

namespace ostra {

WavPlayer::WavPlayer(int32_t sampleRate, int32_t maxLoopCount) : BasePlayer(sampleRate)
{
    this->maxLoopCount = maxLoopCount;
    // No one watches the load or the meters of an export; it runs as fast
    // as it can.
    measureCpuUsage = false;
    readsMeters = false;
}

int32_t WavPlayer::TotalRenderTicks() const
{
    if (!song || song->LengthInBars() <= 0)
        return 0;
    const int64_t endTick = song->GetBarStartInTicks(song->LengthInBars());
    const int32_t loopBar = song->LoopPointBar();
    // Without a loop point the song ends at its end whatever the loop count
    // says; with one, each pass after the first replays the looped bars.
    if (loopBar < 0 || loopBar >= song->LengthInBars())
        return int32_t(endTick);
    const int64_t loopStartTick = song->GetBarStartInTicks(loopBar);
    const int64_t passes = std::max<int32_t>(maxLoopCount, 1);
    const int64_t total = loopStartTick + (endTick - loopStartTick) * passes;
    return int32_t(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

size_t WavPlayer::EstimatedSongSamples(int32_t totalTicks) const
{
    // At the starting tempo; a render that runs longer grows the buffer as
    // it goes, but the usual one fills it without a copy.
    const MasterChannelState* master = GetMasterChannelState();
    const double bpm = master ? double(master->Bpm()) : 0.0;
    if (totalTicks <= 0 || !(bpm > 0.0))
        return 0;
    const double seconds = double(totalTicks) * 60.0 / (bpm * TicksPerQuarterNote);
    const double frames = std::ceil(seconds * sampleRate / FrameSize) + 2.0;
    // Beyond an hour of audio the guess is left to the growth of the buffer.
    if (!(frames * FrameSize <= 3600.0 * sampleRate))
        return 0;
    return size_t(frames) * FrameSize * 2;
}

float WavPlayer::Progress(size_t limit, bool fixedDuration, int32_t totalTicks) const
{
    float progress = 1.0f;
    if (fixedDuration)
        progress = float(samples.size()) / float(limit);
    else if (totalTicks > 0)
        progress = float(songTick + playerTickOffset) / float(totalTicks);
    return std::clamp(progress, 0.0f, 1.0f);
}

std::optional<std::vector<float>> WavPlayer::GetSongSamples(ostra::Song* newSong, int32_t durationSeconds,
                                                            ISlowTaskInterface* slowTask)
{
    const bool fixedDuration = durationSeconds > 0;
    const size_t limit = fixedDuration ? size_t(durationSeconds) * size_t(sampleRate) * 2
                                       : size_t(std::numeric_limits<int32_t>::max());
    // A render to the end of a looping song must end: at least one pass.
    if (!fixedDuration && maxLoopCount < 1)
        maxLoopCount = 1;

    samples.clear();
    BeginPlaySong(newSong);
    const int32_t totalTicks = TotalRenderTicks();
    if (fixedDuration)
        samples.reserve(limit + 2 * FrameSize);
    else
        samples.reserve(EstimatedSongSamples(totalTicks));

    while (PlaySongAudioFrame()) {
        if (samples.size() >= limit)
            break;
        if (slowTask) {
            slowTask->SetProgress(Progress(limit, fixedDuration, totalTicks));
            if (slowTask->ShouldAbort())
                return std::nullopt;
        }
    }
    if (samples.size() > limit)
        samples.resize(limit);
    return std::move(samples);
}

AlignedAudioBuffer* WavPlayer::EndAudioFrame(bool& clipped)
{
    clipped = false;
    if (!system)
        return nullptr;
    // The frame goes straight to the end of the samples: no pooled buffer
    // to take, copy out of and give back for every frame.
    const size_t end = samples.size();
    samples.resize(end + size_t(FrameSize) * 2);
    clipped = OstraCore::RenderAudioSystem(system, samples.data() + end) != 0;
    return nullptr;
}

} // namespace ostra
