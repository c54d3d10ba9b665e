// The three players, their output streams and the oscilloscope. Streams
// outlive the players and are rebuilt only when asked; a player is always
// shut down before its stream, and no stream is stopped under the player
// write lock (its thread may be waiting for the read side).
#include "app/OstraStudio.h"
#include "engine/players/InstrumentPlayer.h"
#include "engine/players/SamplePlayer.h"
#include "engine/players/SongPlayer.h"
#include "platform/audio/WasapiAudioStream.h"
#include "platform/settings/Settings.h"

namespace ostra {

namespace {

// Stop, then Dispose, then free. Taking the owner by reference leaves the member itself null, so a
// second call returns at once and the next Initialize call sees that a new stream has to be made.
void ShutdownStream(std::unique_ptr<WasapiAudioStream>& stream)
{
    if (!stream)
        return;
    stream->Stop();
    stream->Dispose();
    stream.reset();
}

// The preview players own nothing but their state; shutting one down is the
// same for both.
template <typename Player>
void ShutdownPreviewPlayer(std::unique_ptr<Player>& player, std::unique_ptr<WasapiAudioStream>& stream,
                           bool shutdownStream)
{
    // The player was built with the raw pointer of this stream, so it has to be gone before the
    // stream is freed below. A null player is skipped, but its stream can still be closed.
    if (player) {
        player->Shutdown();
        player->Dispose();
        player.reset();
    }
    if (shutdownStream)
        ShutdownStream(stream);
}

} // namespace

// Returns null, after telling the user, when there is no factory or the factory fails. The callers
// then build their player with a null stream pointer, and because the member stays null the next
// Initialize call tries again.
std::unique_ptr<WasapiAudioStream> OstraStudio::CreateStream()
{
    std::unique_ptr<WasapiAudioStream> stream =
        streamFactory ? streamFactory(SampleRate, true, Settings::AudioBufferSize) : nullptr;
    if (!stream)
        DisplayNotification(AudioStreamError, ToastBeep | ToastLongDuration);
    return stream;
}

void OstraStudio::InitializeAudioPlayers()
{
    // The oscilloscope comes last because it connects itself to the instrument player, which must
    // exist by then.
    InitializeInstrumentPlayer(EditedSong());
    InitializeSamplePlayer();
    InitializeSongPlayer();
    InitializeOscilloscope();
}

void OstraStudio::ShutdownAudioPlayers(bool shutdownStream)
{
    // Both players are already null when the oscilloscope goes, so the disconnecting in
    // ShutdownOscilloscope matters only when it is called without them being shut down first.
    ShutdownSongPlayer(shutdownStream);
    ShutdownSamplePlayer(shutdownStream);
    ShutdownInstrumentPlayer(shutdownStream);
    ShutdownOscilloscope();
}

// The buffer size is read when a stream is created, so a change to it needs true here. Clipping
// and multithreaded rendering go to the player constructors and take effect with false as well.
void OstraStudio::RecreateAudioPlayers(bool recreateStream)
{
    ShutdownAudioPlayers(recreateStream);
    InitializeAudioPlayers();
}

void OstraStudio::InitializeInstrumentPlayer(Song* song)
{
    // A stream kept by an earlier shutdown with false is used again.
    if (!instrumentStream)
        instrumentStream = CreateStream();
    instrumentPlayer = std::make_unique<ostra::InstrumentPlayer>(instrumentStream.get(), SampleRate, Settings::ClipAudio,
                                                                 Settings::MultithreadedAudioRendering);
    instrumentPlayer->Start(song);
}

void OstraStudio::InitializeSamplePlayer()
{
    if (!sampleStream)
        sampleStream = CreateStream();
    samplePlayer = std::make_unique<ostra::SamplePlayer>(project.get(), sampleStream.get(), SampleRate);
    samplePlayer->Start();
}

void OstraStudio::InitializeSongPlayer()
{
    if (!songStream)
        songStream = CreateStream();
    // Created stopped; only PlaySong starts it.
    songPlayer = std::make_unique<ostra::SongPlayer>(songStream.get(), SampleRate, Settings::ClipAudio,
                                                     Settings::MultithreadedAudioRendering);
}

void OstraStudio::InitializeOscilloscope()
{
    oscilloscope = std::make_unique<OscilloscopeRenderer>();
    oscilloscope->Start();
    if (instrumentPlayer)
        instrumentPlayer->ConnectOscilloscope(oscilloscope.get());
}

void OstraStudio::ShutdownSongPlayer(bool shutdownStream)
{
    // The song player may be playing, so it is stopped first, and it has an audio system to delete
    // between Shutdown and Dispose. That is why it does not go through ShutdownPreviewPlayer.
    if (songPlayer) {
        songPlayer->Stop();
        songPlayer->Shutdown();
        songPlayer->DeleteAudioSystem();
        songPlayer->Dispose();
        songPlayer.reset();
    }
    if (shutdownStream)
        ShutdownStream(songStream);
}

void OstraStudio::ShutdownSamplePlayer(bool shutdownStream)
{
    ShutdownPreviewPlayer(samplePlayer, sampleStream, shutdownStream);
}

void OstraStudio::ShutdownInstrumentPlayer(bool shutdownStream)
{
    ShutdownPreviewPlayer(instrumentPlayer, instrumentStream, shutdownStream);
}

void OstraStudio::ShutdownOscilloscope()
{
    if (!oscilloscope)
        return;
    // The players were given a raw pointer to the oscilloscope, so it is taken away from them
    // before the object is stopped and freed.
    if (songPlayer)
        songPlayer->ConnectOscilloscope(nullptr);
    if (instrumentPlayer)
        instrumentPlayer->ConnectOscilloscope(nullptr);
    oscilloscope->Stop();
    oscilloscope.reset();
}

} // namespace ostra
