/*
 * Turns queued note requests into sounding voices on the current song's instrument channels and
 * shows the editors what those voices are doing. The UI side keeps its own list of held keys and
 * pushes requests into noteQueue. RenderAudioFrame pops them, but only on frames where the model
 * updates, and starts or releases notes from a fixed pool of Note objects. After each frame
 * CollectReadback gathers envelope, wave-table and sample positions, GetFrameAudioData attaches
 * them to the frame, and PreAudioStreamRefill writes them to the rings that the UI queries read.
 * The two note lists are separate on purpose: playingNotesMainThread belongs to the UI side,
 * playingNotesPlayerThread to the rendering side.
 */
#include "engine/players/InstrumentPlayer.h"

#include <algorithm>

#include "engine/states/GeneratorState.h"
#include "engine/states/InstrumentChannelState.h"
#include "engine/states/MasterChannelState.h"
#include "engine/states/VoiceState.h"
#include "model/envelopes/Envelope.h"
#include "model/instruments/Generator.h"
#include "model/project/Project.h"
#include "model/song/MasterChannel.h"
#include "model/song/Note.h"
#include "model/song/Song.h"
#include "platform/Platform.h"

namespace ostra {

namespace {

// Equal to BasePlayer::TicksPerQuarterNote. This player ends its notes by their Lifetime or by a
// request and does not read this duration back.
constexpr int32_t kDefaultNoteDuration = 96;
// Room for the records of one frame before the lists must grow.
constexpr size_t kReservedRecords = 256;

// A frame with nothing to show still writes one marker carrying its frame number, so each call
// leaves at least one record in the ring. Record must provide a static Marker(frameNumber).
template <typename Record>
void WriteOrMark(ReadbackRingBuffer& ring, const std::vector<Record>& records, int32_t frameNumber)
{
    if (records.empty()) {
        const Record marker = Record::Marker(frameNumber);
        ring.WriteData(std::span<const Record>(&marker, 1));
    } else {
        ring.WriteData(std::span<const Record>(records));
    }
}

} // namespace

InstrumentPlayer::InstrumentPlayer(IAudioStream* stream, int32_t sampleRate, bool clipOutput, bool useRenderThread)
    : AudioPlayer(stream, sampleRate, clipOutput, useRenderThread)
{
    envelopePreviewTimes = true;
    playingNotesMainThread.reserve(MaxPlayingNotes);
    playingNotesPlayerThread.reserve(MaxPlayingNotes);
    notePool.reserve(MaxPlayingNotes);
    // The pool is filled once and its objects never move, since voices and the playing list hold
    // raw pointers into it. The values given here are placeholders: HandleQueuedNote overwrites
    // the note before each trigger.
    for (size_t i = 0; i < MaxPlayingNotes; ++i)
        notePool.push_back(std::make_unique<ostra::Note>(60, 0, kDefaultNoteDuration));
    frameEnvelopes.reserve(kReservedRecords);
    frameWavetables.reserve(kReservedRecords);
    frameSamples.reserve(kReservedRecords);
}

InstrumentPlayer::~InstrumentPlayer() = default;

// Song, channel states and tick rate must be in place before the last call, because rendering can
// begin as soon as the stream starts. Without a song the clock runs at 120 BPM.
void InstrumentPlayer::Start(ostra::Song* newSong)
{
    if (!audioStream)
        return;
    BeginPlaySong(newSong);
    const MasterChannel* master = newSong ? newSong->GetMasterChannel() : nullptr;
    UpdateSubTickIncrement(master ? double(master->Bpm()) : 120.0);
    StartRenderThreadAndStream();
}

// The duration is counted twice, independently: Tick drops the key from the drawn list by wall
// clock, and ExpireTimedNotes releases the sound by rendered audio time.
void InstrumentPlayer::NoteOn(Channel* channel, int32_t note, float durationSeconds)
{
    if (!IsPlaying())
        return;
    // A full list only keeps the key from being drawn; the request is still queued.
    if (playingNotesMainThread.size() < MaxPlayingNotes)
        playingNotesMainThread.push_back({Platform::TimeSeconds(), double(durationSeconds), note});
    noteQueue.TryPush(QueuedNote{channel, note, durationSeconds, true});
}

// Removes each held entry of this value, whatever channel it was pressed for, since the list does
// not record channels.
void InstrumentPlayer::NoteOff(Channel* channel, int32_t note)
{
    if (!IsPlaying())
        return;
    std::erase_if(playingNotesMainThread, [note](const PlayingNoteMainThread& held) { return held.Note == note; });
    noteQueue.TryPush(QueuedNote{channel, note, 0.0f, false});
}

// Runs on the UI thread while the stream thread may be popping in RenderAudioFrame, so the queue
// has to allow two consumers at once.
void InstrumentPlayer::DrainQueue()
{
    QueuedNote dropped;
    while (noteQueue.TryPop(dropped)) {
    }
}

// With immediate set, the notes are dead when this returns; otherwise they die at the next model
// update. Either way, requests still waiting are discarded first so that none of them starts a
// note after the stop.
void InstrumentPlayer::StopAllNotes(bool immediate)
{
    if (!IsPlaying())
        return;
    playingNotesMainThread.clear();
    DrainQueue();
    if (!immediate) {
        // A default QueuedNote has Value -1, which HandleQueuedNote takes as stop everything.
        noteQueue.TryPush(QueuedNote{});
        return;
    }
    // The write lock keeps the stream thread out of the channel states
    // while the notes die here.
    ostra::Project* project = Project();
    // The caller may already hold the write lock; then it is neither taken again nor released
    // here, and stays with the caller.
    const bool lock = project && !project->IsPlayerWriteLockHeld();
    if (lock)
        project->LockPlayerWrite();
    CheckForUserModifications();
    KillAllChannelNotes();
    if (lock)
        project->UnlockPlayerWrite();
}

void InstrumentPlayer::Tick()
{
    const double now = Platform::TimeSeconds();
    // Walking backwards lets an erase shift only entries that were already checked.
    for (size_t i = playingNotesMainThread.size(); i-- > 0;) {
        const PlayingNoteMainThread& held = playingNotesMainThread[i];
        // A key pressed at 10.0 s for 0.5 s goes at the first Tick after 10.5 s.
        if (held.Duration < now - held.PressTime)
            playingNotesMainThread.erase(playingNotesMainThread.begin() + std::ptrdiff_t(i));
    }
}

// Newest keys come first, so a span that is too short loses the oldest ones. Returns how many were
// written.
int32_t InstrumentPlayer::GetPlayingNotes(std::span<int32_t> notes) const
{
    int32_t count = 0;
    for (size_t i = playingNotesMainThread.size(); i-- > 0 && size_t(count) < notes.size();)
        notes[size_t(count++)] = playingNotesMainThread[i].Note;
    return count;
}

// Answered from the ring rather than from the live voices, which the stream thread changes while
// it renders.
int32_t InstrumentPlayer::GetPlayingEnvelopeValues(int32_t controllerId, int32_t envelopeId,
                                                   std::span<EnvelopeTimeValue> values) const
{
    return ReadbackQueries::GetPlayingEnvelopeValues(envelopeRingBuffer, controllerId, envelopeId, values);
}

int32_t InstrumentPlayer::GetPlayingWavetablePositions(int32_t wavetableId, std::span<int32_t> positions) const
{
    return ReadbackQueries::GetPlayingWavetablePositions(wavetableRingBuffer, wavetableId, positions);
}

int32_t InstrumentPlayer::GetPlayingSamplePositions(int32_t sampleId, std::span<int32_t> positions) const
{
    return ReadbackQueries::GetPlayingSamplePositions(sampleRingBuffer, sampleId, positions);
}

// Touches the channel states and the player-side list, so it must run either on the stream thread
// within a frame or under the project's write lock, as in StopAllNotes.
void InstrumentPlayer::KillAllChannelNotes()
{
    for (const auto& state : channelStates)
        if (auto* instrument = dynamic_cast<InstrumentChannelState*>(state.get()))
            instrument->KillAllNotes();
    playingNotesPlayerThread.clear();
}

InstrumentChannelState* InstrumentPlayer::FindInstrumentChannelState(const Channel* channel) const
{
    // Compared by address only: a channel deleted since the request was
    // queued has no state and is never read.
    if (!channel)
        return nullptr;
    for (const auto& state : channelStates)
        if (state->GetChannel() == channel)
            return dynamic_cast<InstrumentChannelState*>(state.get());
    return nullptr;
}

// A released note leaves the playing list at once, but its voice may still be active and point to
// the Note. Both places must be checked, or a reused object would change under a sounding voice.
bool InstrumentPlayer::IsNoteInUse(const ostra::Note* note) const
{
    for (const PlayingNotePlayerThread& playing : playingNotesPlayerThread)
        if (playing.Note == note)
            return true;
    for (const auto& state : channelStates)
        if (auto* instrument = dynamic_cast<const InstrumentChannelState*>(state.get()))
            for (const VoiceState* voice : instrument->ActiveVoices())
                if (voice->Note() == note)
                    return true;
    return false;
}

// Can return none even with fewer than MaxPlayingNotes in the list, because voices still active
// after release keep their notes. The new request is then dropped.
ostra::Note* InstrumentPlayer::TakeFreeNote()
{
    for (const auto& note : notePool)
        if (!IsNoteInUse(note.get()))
            return note.get();
    return nullptr;
}

void InstrumentPlayer::ExpireTimedNotes(int32_t frames)
{
    for (size_t i = playingNotesPlayerThread.size(); i-- > 0;) {
        PlayingNotePlayerThread& playing = playingNotesPlayerThread[i];
        playing.Lifetime -= float(timeInc) * float(frames);
        if (playing.Lifetime > 0.0f)
            continue;
        playing.ChannelState->ReleaseNote(playing.Note, songTick);
        playingNotesPlayerThread.erase(playingNotesPlayerThread.begin() + std::ptrdiff_t(i));
    }
}

// Notes are matched by value alone, so a request for note 60 on one channel also releases a 60
// sounding on another. An On request then goes on to start the note afresh; an Off request ends
// there.
void InstrumentPlayer::HandleQueuedNote(const QueuedNote& queued)
{
    if (queued.Value < 0) {
        KillAllChannelNotes();
        return;
    }
    // The same value arriving again releases the note already sounding.
    for (size_t i = 0; i < playingNotesPlayerThread.size(); ++i) {
        PlayingNotePlayerThread& playing = playingNotesPlayerThread[i];
        if (playing.Note->Value() != queued.Value)
            continue;
        playing.ChannelState->ReleaseNote(playing.Note, songTick);
        playingNotesPlayerThread.erase(playingNotesPlayerThread.begin() + std::ptrdiff_t(i));
        break;
    }
    if (!queued.On)
        return;
    InstrumentChannelState* state = FindInstrumentChannelState(queued.Channel);
    // A channel without an instrument state, or a full list, drops the request; no older note is
    // cut to make room.
    if (!state || playingNotesPlayerThread.size() >= MaxPlayingNotes)
        return;
    ostra::Note* note = TakeFreeNote();
    if (!note)
        return;
    *note = ostra::Note(queued.Value, 0, kDefaultNoteDuration);
    playingNotesPlayerThread.push_back({state, note, queued.Duration});
    state->TriggerNote(note, nullptr, songTick, songTick);
}

// With a denominator of 100 and an increment of 40, the sum goes 40, 80, 120; the fourth frame
// counts the tick, leaves 20 and ends at 60. One carry per frame is enough only while the
// increment does not exceed the denominator.
void InstrumentPlayer::AdvanceClock(int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        // The carry is tested before the sum grows, so a tick counts one
        // frame after the sum reached it.
        if (subTickNumer >= subTickDenom) {
            ++songTick;
            subTickNumer -= subTickDenom;
        }
        subTickNumer += subTickInc;
    }
}

// Always returns true, as live playing has no end of song. Frames with no model update skip notes
// and channel states but still collect readback, advance time and render.
bool InstrumentPlayer::RenderAudioFrame()
{
    BeginAudioFrame();
    const int32_t frames = GetNumFramesToAdvance();
    if (frames > 0) {
        CheckForUserModifications();
        ExpireTimedNotes(frames);
        QueuedNote queued;
        while (noteQueue.TryPop(queued))
            HandleQueuedNote(queued);
        // Taken before AdvanceClock, so the states are updated for the start of the interval: tick
        // 10 with 48 of 96 sub-ticks gives 10.5.
        const double playerTick = double(songTick) + double(subTickNumer) / double(subTickDenom);
        AdvanceClock(frames);
        updateContext.Time = time;
        updateContext.PlayerTick = playerTick;
        updateContext.Delta = timeInc * frames;
        const MasterChannel* master = song ? song->GetMasterChannel() : nullptr;
        updateContext.Bpm = master ? double(master->Bpm()) : 120.0;
        // Recounted from zero at each model update and left as it was on the frames between.
        numActiveVoices = 0;
        for (const auto& state : channelStates) {
            state->Update(updateContext);
            if (auto* instrument = dynamic_cast<InstrumentChannelState*>(state.get()))
                numActiveVoices += int32_t(instrument->ActiveVoices().size());
        }
    }
    CollectReadback();
    time += timeInc;
    bool clipped = false;
    EndAudioFrame(clipped);
    return true;
}

// Records that do not fit the reserved capacity are dropped, so these lists never allocate while
// rendering.
void InstrumentPlayer::CollectReadback()
{
    // Under the read lock: the ids come from the model.
    const int32_t frameNumber = FrameNumber();
    frameEnvelopes.clear();
    frameWavetables.clear();
    frameSamples.clear();
    for (const auto& state : channelStates) {
        const auto* instrument = dynamic_cast<const InstrumentChannelState*>(state.get());
        if (!instrument)
            continue;
        for (const VoiceState* voice : instrument->ActiveVoices()) {
            const int32_t start = voice->SongTickStart();
            for (const auto& generator : voice->GeneratorStates()) {
                const int32_t generatorId = generator->GetGenerator()->Id();
                for (const auto& [paramId, envelope] : generator->EnvelopesStates())
                    if (frameEnvelopes.size() < frameEnvelopes.capacity())
                        frameEnvelopes.push_back({frameNumber, start, generatorId, envelope->GetEnvelope()->Id(),
                                                  envelope->PreviewTime(), envelope->Value()});
                int32_t idA = -1, idB = -1;
                float positionA = 0.0f, positionB = 0.0f;
                // One generator can add two records, so room for both is required up front. Ids of
                // zero or below are skipped.
                if (generator->GetPlayingWaveTablePosition(idA, idB, positionA, positionB) &&
                    frameWavetables.size() + 2 <= frameWavetables.capacity()) {
                    if (idA > 0)
                        frameWavetables.push_back({frameNumber, start, idA, int32_t(positionA)});
                    if (idB > 0)
                        frameWavetables.push_back({frameNumber, start, idB, int32_t(positionB)});
                }
                int32_t sampleId = -1;
                float position = 0.0f;
                if (generator->GetPlayingSamplePosition(sampleId, position) &&
                    frameSamples.size() < frameSamples.capacity())
                    frameSamples.push_back({frameNumber, start, sampleId, int32_t(position), false, {0, 0, 0}});
            }
        }
    }
}

// Copies the records into the frame, because the member lists are cleared again at the next
// rendered frame.
AudioPlayer::FrameAudioData* InstrumentPlayer::GetFrameAudioData()
{
    FrameAudioData* frame = AudioPlayer::GetFrameAudioData();
    frame->envelopeValues.assign(frameEnvelopes.begin(), frameEnvelopes.end());
    frame->wavetablePositions.assign(frameWavetables.begin(), frameWavetables.end());
    frame->samplePositions.assign(frameSamples.begin(), frameSamples.end());
    return frame;
}

void InstrumentPlayer::PreAudioStreamRefill(FrameAudioData& frame, bool first)
{
    AudioPlayer::PreAudioStreamRefill(frame, first);
    // Only the first frame of a refill reaches the rings; the records of the others are discarded
    // below.
    if (first) {
        WriteOrMark(envelopeRingBuffer, frame.envelopeValues, frame.frameNumber);
        WriteOrMark(wavetableRingBuffer, frame.wavetablePositions, frame.frameNumber);
        WriteOrMark(sampleRingBuffer, frame.samplePositions, frame.frameNumber);
    }
    frame.envelopeValues.clear();
    frame.wavetablePositions.clear();
    frame.samplePositions.clear();
}

void InstrumentPlayer::Dispose()
{
    // The base goes first because PreAudioStreamRefill writes to the rings disposed after it.
    AudioPlayer::Dispose();
    envelopeRingBuffer.Dispose();
    sampleRingBuffer.Dispose();
    wavetableRingBuffer.Dispose();
}

} // namespace ostra
