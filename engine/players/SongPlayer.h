#pragma once
// Plays the current song in real time on the song stream, from a start
// tick, and tells the editors where the play cursor is.
#include <atomic>
#include <cstdint>

#include "engine/players/AudioPlayer.h"

namespace ostra {

class Song;

class SongPlayer : public AudioPlayer {
public:
    SongPlayer(IAudioStream* stream, int32_t sampleRate, bool clipOutput, bool useRenderThread);

    void SetStartTick(int32_t tick);
    int32_t StartTick() const { return startTick.load(std::memory_order_relaxed); }
    // Prepares the song (seeking silently to the start tick) and starts the
    // stream; does nothing without a stream.
    void Start(ostra::Song* song);
    void Stop();
    void Shutdown() override;
    // The song tick of the latest fill while playing, else the start tick.
    int32_t DisplayPlayPositionTick() const;

protected:
    bool RenderAudioFrame() override;

private:
    std::atomic<int32_t> startTick{0};
};

} // namespace ostra
