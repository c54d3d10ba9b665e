/*
 * Renders a song into memory as floats, two per audio frame. GetSongSamples starts playback and
 * pulls frames until the song ends, the length limit is reached or the user cancels, while
 * EndAudioFrame collects each finished buffer in the shared samples vector. The loop count has to
 * be settled before playback begins and the total length is computed.
 */
#include "engine/WavPlayer.h"

#include <algorithm>
#include <limits>

#include "engine/IProgressDialog.h"
#include "model/Song.h"
#include "platform/audio/AlignedAudioBuffer.h"

namespace ostra {

WavPlayer::WavPlayer(int32_t sampleRate, int32_t maxLoopCount) : BasePlayer(sampleRate)
{
    this->maxLoopCount = maxLoopCount;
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
    // With the loop starting at tick 400, the end at 1000 and 3 passes, this gives 400 + 600 * 3 =
    // 2200. The 64-bit arithmetic lets the clamp below see the true total.
    const int64_t total = loopStartTick + (endTick - loopStartTick) * passes;
    return int32_t(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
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
                                                            IProgressDialog* dialog)
{
    const bool fixedDuration = durationSeconds > 0;
    // The limit counts floats, not frames: 2 seconds at 44100 Hz give 176400.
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

    while (PlaySongAudioFrame()) {
        if (samples.size() >= limit)
            break;
        if (dialog) {
            dialog->SetProgress(Progress(limit, fixedDuration, totalTicks));
            if (dialog->GetDialogResult() == DialogResult::Cancel)
                return std::nullopt;
        }
    }
    // Whole buffers are appended, so the last one can run past the limit. A song that ends early
    // returns fewer samples.
    if (samples.size() > limit)
        samples.resize(limit);
    // The explicit move is needed because samples is a member and would otherwise be copied.
    return std::move(samples);
}

AlignedAudioBuffer* WavPlayer::EndAudioFrame(bool& clipped)
{
    AlignedAudioBuffer* buffer = BasePlayer::EndAudioFrame(clipped);
    if (!buffer)
        return nullptr;
    const float* data = buffer->Data();
    samples.insert(samples.end(), data, data + size_t(buffer->NumFrames()) * 2);
    // Released only after the copy, since data points into this buffer. The null result leaves the
    // caller no buffer to use.
    buffer->Release();
    return nullptr;
}

} // namespace ostra
