// Playback of the edited song, live notes and sample previews, the channel
// masks and the read-backs the editors draw from.
#include <algorithm>

#include "app/OstraStudio.h"
#include "engine/players/InstrumentPlayer.h"
#include "engine/players/SamplePlayer.h"
#include "engine/players/SongPlayer.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "platform/settings/Settings.h"

namespace ostra {

// Starts, stops and seeks the edited song, plays live notes and samples, and reads back what the
// players are doing. The oscilloscope is shared: PlaySong moves it from the instrument player to
// the song player, and StopSong moves it back. lastSongStartTick links the two as well, being the
// place to rewind to. Missing players are tolerated, and the read-backs then give neutral values.
void OstraStudio::PlaySong()
{
    if (!songPlayer || songPlayer->IsPlaying() || !EditedSong())
        return;
    // Noted before Start, while the position is still where playback begins.
    lastSongStartTick = songPlayer->DisplayPlayPositionTick();
    // Disconnected from one player before it joins the other, so the two do not feed it together.
    if (oscilloscope) {
        if (instrumentPlayer)
            instrumentPlayer->ConnectOscilloscope(nullptr);
        songPlayer->ConnectOscilloscope(oscilloscope.get());
    }
    songPlayer->SetChannelMask(EditedSong()->BuildChannelMask());
    songPlayer->Start(EditedSong());
    ConditionalShowSoundFontWarning();
}

// Without RewindAfterPlay, setStartTick decides whether the next start resumes where the song
// stopped; with it, the argument has no effect.
void OstraStudio::StopSong(bool setStartTick)
{
    if (!songPlayer || !songPlayer->IsPlaying())
        return;
    // Read before Stop, so it is the position reached while playing.
    const int32_t position = songPlayer->DisplayPlayPositionTick();
    songPlayer->Stop();
    if (oscilloscope) {
        if (instrumentPlayer)
            instrumentPlayer->ConnectOscilloscope(oscilloscope.get());
        songPlayer->ConnectOscilloscope(nullptr);
    }
    // SeekSong does not restart the song from here, because the player has already been stopped.
    if (Settings::RewindAfterPlay)
        SeekSong(lastSongStartTick);
    else if (setStartTick)
        songPlayer->SetStartTick(position);
    MarkWindowDirty();
}

// Moves the start position; a playing song is stopped and started again around the change.
void OstraStudio::SeekSong(int32_t tick)
{
    if (!songPlayer)
        return;
    const bool wasPlaying = songPlayer->IsPlaying();
    // Must precede SetStartTick: with RewindAfterPlay, StopSong sets a start position of its own,
    // which the line below then replaces.
    if (wasPlaying)
        StopSong(false);
    const int32_t last = EditedSong() ? EditedSong()->LengthInTicks() - 1 : 0;
    // A song of 100 ticks allows 0 to 99, so 250 becomes 99. For an empty song last is -1, and max
    // raises it to 0 because clamp needs an upper bound no lower than the lower one.
    songPlayer->SetStartTick(std::clamp(tick, 0, std::max(last, 0)));
    if (wasPlaying)
        PlaySong();
    MarkWindowDirty();
}

void OstraStudio::TogglePlaySong()
{
    if (IsPlaying())
        StopSong(true);
    else
        PlaySong();
}

// While the song plays this only stops it; PlaySongFromBeginning is the one that restarts.
void OstraStudio::TogglePlaySongFromBeginning()
{
    if (IsPlaying())
        StopSong(true);
    else
        PlaySongFromBeginning();
}

void OstraStudio::PlaySongFromBeginning()
{
    // Stopped first, so that SeekSong finds an idle player and leaves the start to PlaySong.
    if (IsPlaying())
        StopSong(true);
    SeekSong(0);
    PlaySong();
}

void OstraStudio::StopSongAndKillInstrumentNotes()
{
    StopSong(true);
    if (instrumentPlayer)
        instrumentPlayer->StopAllNotes(true);
}

bool OstraStudio::IsPlaying() const { return songPlayer && songPlayer->IsPlaying(); }

int32_t OstraStudio::SongPlayerDisplayPositionTick() const
{
    return songPlayer ? songPlayer->DisplayPlayPositionTick() : 0;
}

// The player's own clock counts while playing; otherwise the time is worked out from the position
// in ticks, or is 0 without a song.
double OstraStudio::SongPlayerTimeSeconds() const
{
    if (IsPlaying())
        return songPlayer->DisplayTime();
    Song* song = EditedSong();
    return song ? double(song->GetTimeForTick(SongPlayerDisplayPositionTick(), SampleRate)) : 0.0;
}

// -1 means that no song is playing, which a load of 0 could not tell apart.
float OstraStudio::AverageCpuUsage() const { return IsPlaying() ? songPlayer->AverageCpuUsage() : -1.0f; }

// Falls back to the sequencer's selected channel, and gives null if that is not an instrument
// channel.
InstrumentChannel* OstraStudio::NoteChannel(InstrumentChannel* channel)
{
    if (channel)
        return channel;
    Channel* selected = sequencer ? sequencer->SelectedChannel() : nullptr;
    return selected ? selected->AsInstrument() : nullptr;
}

// Notes outside MinPlayableNote to MaxPlayableNote are ignored; both limits themselves are
// playable.
void OstraStudio::PlayInstrumentNote(int32_t n, InstrumentChannel* channel, float duration)
{
    if (!instrumentPlayer || n < MinPlayableNote || n > MaxPlayableNote)
        return;
    channel = NoteChannel(channel);
    if (!channel)
        return;
    instrumentPlayer->NoteOn(channel, n, duration);
    // KeepExisting: a run of notes on a muted channel shows one notice.
    if (channel->Muted())
        DisplayNotification(ChannelMutedToast, ToastKeepExisting);
}

// With a null channel the note is released on the channel selected now, by the same rule
// PlayInstrumentNote uses.
void OstraStudio::StopOrReleaseIntrumentNote(int32_t n, InstrumentChannel* channel)
{
    if (!instrumentPlayer)
        return;
    channel = NoteChannel(channel);
    if (channel)
        instrumentPlayer->NoteOff(channel, n);
}

void OstraStudio::StopAllInstrumentNotes(bool wait)
{
    if (instrumentPlayer)
        instrumentPlayer->StopAllNotes(wait);
}

void OstraStudio::PlaySamplePreview(const Sample* sample, bool source)
{
    if (samplePlayer && sample)
        samplePlayer->PlaySample(sample, source);
}

void OstraStudio::StopAllSamples()
{
    if (samplePlayer)
        samplePlayer->StopAllSamples();
}

Instrument* OstraStudio::GetActiveInstrument() const
{
    Channel* selected = sequencer ? sequencer->SelectedChannel() : nullptr;
    InstrumentChannel* channel = selected ? selected->AsInstrument() : nullptr;
    return channel ? channel->GetInstrument() : nullptr;
}

bool OstraStudio::IsChannelEnabled(int idx) const { return EditedSong() && EditedSong()->IsChannelEnabled(idx); }

bool OstraStudio::IsChannelSolo(int idx) const { return EditedSong() && EditedSong()->IsChannelSolo(idx); }

void OstraStudio::ToggleChannelEnabled(int idx) { ChangeChannelMask(&Song::ToggleChannelEnabled, idx); }

void OstraStudio::ToggleChannelSolo(int idx) { ChangeChannelMask(&Song::ToggleChannelSolo, idx); }

void OstraStudio::SoloChannel(int idx) { ChangeChannelMask(&Song::SoloChannel, idx); }

// The change is a member function of Song, so the three callers share these steps: alter the song,
// give both players the new mask, redraw.
void OstraStudio::ChangeChannelMask(void (Song::*change)(int), int idx)
{
    if (!EditedSong())
        return;
    (EditedSong()->*change)(idx);
    UpdatePlayersChannelMask(EditedSong());
    MarkWindowDirty();
}

void OstraStudio::UpdatePlayersChannelMask(Song* song)
{
    UpdateSongPlayerChannelMask(song);
    UpdateInstrumentPlayerChannelMask(song);
}

void OstraStudio::UpdateSongPlayerChannelMask(Song* song)
{
    if (!songPlayer || !song || !project)
        return;
    // The mask is changed under the project's player write lock, and each lock here must be paired
    // with its unlock.
    project->LockPlayerWrite();
    songPlayer->SetChannelMask(song->BuildChannelMask());
    project->UnlockPlayerWrite();
}

void OstraStudio::UpdateInstrumentPlayerChannelMask(Song* song)
{
    if (!instrumentPlayer || !song || !project)
        return;
    project->LockPlayerWrite();
    instrumentPlayer->SetChannelMask(song->BuildChannelMask());
    project->UnlockPlayerWrite();
}

int32_t OstraStudio::GetPlayingNotes(std::span<int32_t> outNoteValues) const
{
    return instrumentPlayer ? instrumentPlayer->GetPlayingNotes(outNoteValues) : 0;
}

int32_t OstraStudio::GetPlayingEnvelopeValues(int32_t controllerId, int32_t envelopeId,
                                              std::span<EnvelopeTimeValue> outValues) const
{
    return instrumentPlayer ? instrumentPlayer->GetPlayingEnvelopeValues(controllerId, envelopeId, outValues) : 0;
}

int32_t OstraStudio::GetPlayingWavetablePositions(int32_t wavetableId, std::span<int32_t> outPositions) const
{
    return instrumentPlayer ? instrumentPlayer->GetPlayingWavetablePositions(wavetableId, outPositions) : 0;
}

// Both players write into one buffer. If it holds 8 and the sample player fills 3, the instrument
// player gets the last 5, and the sum is returned. The first count must not exceed the buffer, as
// subspan requires.
int32_t OstraStudio::GetPlayingSamplePositions(int32_t sampleId, std::span<int32_t> outPositions) const
{
    int32_t count = samplePlayer ? samplePlayer->GetPlayingSamplePositions(sampleId, outPositions) : 0;
    if (instrumentPlayer)
        count += instrumentPlayer->GetPlayingSamplePositions(sampleId, outPositions.subspan(size_t(count)));
    return count;
}

// Adds the levels of both players, since live notes can sound on a channel while the song plays
// it.
float OstraStudio::GetChannelMeter(int32_t channelId) const
{
    float meter = IsPlaying() ? songPlayer->GetChannelMeter(channelId) : 0.0f;
    if (instrumentPlayer)
        meter += instrumentPlayer->GetChannelMeter(channelId);
    return meter;
}

std::span<const float> OstraStudio::GetOscilloscopeGeometry(double& lastClipTime) const
{
    if (!oscilloscope) {
        // A time far in the past, so that no recent clipping is shown without an oscilloscope.
        lastClipTime = -1000.0;
        return {};
    }
    return oscilloscope->GetGeometry(lastClipTime);
}

} // namespace ostra
