/*
 * Drives the base player's song playback from a chosen start tick, which is kept apart from the
 * moving play position so the cursor can fall back to it when nothing plays.
 */
#include "engine/players/SongPlayer.h"

namespace ostra {

SongPlayer::SongPlayer(IAudioStream* stream, int32_t sampleRate, bool clipOutput, bool useRenderThread)
    : AudioPlayer(stream, sampleRate, clipOutput, useRenderThread)
{
}

void SongPlayer::SetStartTick(int32_t tick)
{
    startTick.store(tick, std::memory_order_relaxed);
    playPositionTick.store(tick, std::memory_order_relaxed);
}

void SongPlayer::Start(ostra::Song* newSong)
{
    if (!audioStream)
        return;
    BeginPlaySong(newSong);
    // At the start the player tick equals the song tick.
    if (StartTick() > 0)
        SeekTo(StartTick());
    // Comes last, so the stream starts only once the song is prepared and any seek is done.
    StartRenderThreadAndStream();
}

void SongPlayer::Stop()
{
    StopStreamAndClearRenderQueue();
}

void SongPlayer::Shutdown()
{
    Stop();
    AudioPlayer::Shutdown();
}

int32_t SongPlayer::DisplayPlayPositionTick() const
{
    return IsPlaying() ? PlayPositionTick() : StartTick();
}

bool SongPlayer::RenderAudioFrame()
{
    return PlaySongAudioFrame();
}

} // namespace ostra
