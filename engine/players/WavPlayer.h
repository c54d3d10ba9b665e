#pragma once
// Renders a whole song into memory, as fast as the sound engine goes, for
// audio export: either for a fixed duration or to the end of the song with
// a number of passes through its loop. Runs on the export's worker thread,
// without the player lock (the export dialog is modal, so the model stays
// still), and stops early when the task it reports to is cancelled.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/players/BasePlayer.h"

namespace ostra {

class ISlowTaskInterface;
class Song;

class WavPlayer : public BasePlayer {
public:
    // maxLoopCount: how many times the end of the song is passed before the
    // render ends.
    WavPlayer(int32_t sampleRate, int32_t maxLoopCount);

    // Interleaved stereo floats; none when the task was aborted. A
    // duration of 0 renders to the end of the song. slowTask (optional)
    // gets the fraction done after every frame.
    std::optional<std::vector<float>> GetSongSamples(ostra::Song* song, int32_t durationSeconds,
                                                     ISlowTaskInterface* slowTask);
    // The player ticks a render to the end of the song covers.
    int32_t TotalRenderTicks() const;

    AlignedAudioBuffer* EndAudioFrame(bool& clipped) override;

private:
    float Progress(size_t limit, bool fixedDuration, int32_t totalTicks) const;
    // Room for the samples of a render to the end of the song.
    size_t EstimatedSongSamples(int32_t totalTicks) const;

    std::vector<float> samples;
};

} // namespace ostra
