/*
 * Plays the notes of one instrument channel on its voices. Tracks queue notes, and Advance turns
 * the queue into sound for the tick: legato notes take over ending voices, ended voices are
 * released, and the remaining notes get voices within the polyphony limit. Arpeggiators hold
 * voices of their own, which the note-end and legato passes leave alone. Because they keep
 * pointers to those voices, they are stopped before voices are cleared for a changed generator
 * layout.
 */
#include "engine/states/InstrumentChannelState.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/players/BasePlayer.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Track.h"

namespace ostra {

namespace {

constexpr int32_t kReleaseOnNoteEnd = 0;
constexpr int32_t kReleaseOnManualRelease = 1;

} // namespace

InstrumentChannelState::InstrumentChannelState(BasePlayer* player, ostra::InstrumentChannel* channel)
    : SynthChannelState(player, channel)
{
    queuedNotes.reserve(ReservedQueuedNotes);
    // The track states own the arpeggiators; the list built after them holds plain pointers, so
    // that updates need not walk the tracks.
    if (player->AllowTracks())
        for (const auto& track : channel->Tracks())
            if (PianoRollTrack* pianoRoll = track->AsPianoRoll())
                pianoRollTrackStates.push_back(std::make_unique<PianoRollTrackState>(this, pianoRoll));
    for (const auto& track : pianoRollTrackStates)
        if (Arpeggiator* arpeggiator = track->Arpeggiator())
            arpeggiators.push_back(arpeggiator);
    // The starting point for CheckForUserModifications, which compares later versions and group
    // counts with these.
    if (const ostra::Instrument* instrument = channel->GetInstrument()) {
        maxGeneratorGroup = instrument->GetMaxGeneratorGroup();
        instrumentPlayerVersion = instrument->PlayerVersion();
    }
    UpdateUncontrolledNativeParameters();
}

bool InstrumentChannelState::ManualReleaseMode() const
{
    const ostra::Instrument* instrument = Instrument();
    return instrument && instrument->ReleaseMode() == kReleaseOnManualRelease;
}

void InstrumentChannelState::QueueTriggerNote(Note* note, PianoRollTrackState* trackState, int32_t songTickStart,
                                              int32_t playerTickStart)
{
    // Nothing sounds yet: Advance decides, with the whole queue at hand, whether the note
    // continues a voice or gets its own.
    queuedNotes.push_back(QueuedNote{note, trackState, songTickStart, playerTickStart, true, false});
}

void InstrumentChannelState::Advance(const AdvanceContext& context)
{
    SynthChannelState::Advance(context);
    for (auto& track : pianoRollTrackStates)
        track->Advance(context);
    // Legato notes first take over the voices that end exactly where they
    // start, before those voices are released.
    for (QueuedNote& queued : queuedNotes)
        if (queued.Active && queued.Note->NoAttack() &&
            TryContinueReleasedNote(queued.Note, queued.Track, queued.SongTickStart, queued.PlayerTickStart, false))
            queued.Active = false;
    // Runs before the remaining notes start, so that voices freed on this tick do not count
    // against the polyphony.
    ReleaseNotesEndingOnTick(context.PlayerTick);
    for (QueuedNote& queued : queuedNotes) {
        if (!queued.Active)
            continue;
        // Asked again for every note, since each one started before it may have taken the last
        // place.
        LimitPolyphony();
        // The second attempt looks at voices that were already released, including those released
        // just above. If none fits, the note starts with an attack like any other.
        if (!(queued.Note->NoAttack() &&
              TryContinueReleasedNote(queued.Note, queued.Track, queued.SongTickStart, queued.PlayerTickStart, true)))
            SynthChannelState::TriggerNote(queued.Note, queued.Track, queued.SongTickStart, queued.PlayerTickStart);
        queued.Active = false;
    }
    for (auto& track : pianoRollTrackStates)
        track->AdvanceArpeggiator(context);
    queuedNotes.clear();
}

void InstrumentChannelState::Update(const UpdateContext& context)
{
    // Skips the arpeggiators while none holds a voice. The flag is raised in
    // TriggerNoteAndGetVoice and drops here once no arpeggiator reports a voice after its update.
    if (arpeggiatorsMayHoldVoices) {
        bool held = false;
        for (Arpeggiator* arpeggiator : arpeggiators) {
            arpeggiator->Update(context);
            held = held || arpeggiator->Voice();
        }
        arpeggiatorsMayHoldVoices = held;
    }
    UpdateChannelAndVoices(context);
}

void InstrumentChannelState::ReleaseNotesEndingOnTick(int32_t playerTick)
{
    const bool manual = ManualReleaseMode();
    // Goes backwards because freeing a voice takes it out of the list; the indices still to be
    // visited stay valid.
    for (size_t i = activeVoices.size(); i-- > 0;) {
        VoiceState* voice = activeVoices[i];
        if (!voice->Note() || voice->IsArpeggioVoice())
            continue;
        // A manual release of 0 means the note has no release point. With start 100, manual
        // release 30 and duration 48, the voice is released at 130 and freed at 148.
        const bool hasReleasePoint = manual && voice->NoteManualRelease() != 0;
        const int32_t releaseAt = voice->PlayerTickStart() + voice->NoteManualRelease();
        const int32_t endAt = voice->PlayerTickStart() + voice->NoteDuration();
        // The voice itself is released, not the first voice that plays the
        // same note object: a pattern placed twice plays one note object on
        // two voices.
        if (hasReleasePoint && playerTick == releaseAt && !voice->IsReleased()) {
            voice->Release(releaseAt);
            if (voice->IsDonePlaying()) {
                DeactivateAndFreeVoice(int32_t(i));
                // The voice is gone, so the end check below must not touch it.
                continue;
            }
        }
        // The match is exact, so a tick that is never passed in releases nothing.
        if (playerTick != endAt)
            continue;
        // In manual mode the note's end cuts the voice off, whatever its envelopes still do.
        // Otherwise the end starts the release, and the voice lives on until it is done playing.
        if (manual) {
            DeactivateAndFreeVoice(int32_t(i));
        } else if (!voice->IsReleased()) {
            voice->Release(endAt);
            if (voice->IsDonePlaying())
                DeactivateAndFreeVoice(int32_t(i));
        }
    }
}

bool InstrumentChannelState::TryContinueReleasedNote(Note* note, TrackState* trackState, int32_t songTickStart,
                                                     int32_t playerTickStart, bool afterRelease)
{
    const ostra::Instrument* instrument = Instrument();
    const bool releaseOnNoteEnd = instrument && instrument->ReleaseMode() == kReleaseOnNoteEnd;
    VoiceState* best = nullptr;
    int64_t bestTimeDistance = std::numeric_limits<int64_t>::max();
    int32_t bestPitchDistance = std::numeric_limits<int32_t>::max();
    for (VoiceState* voice : activeVoices) {
        if (!voice->Note() || voice->TrackState() != trackState || voice->IsArpeggioVoice())
            continue;
        // Summed in 64 bits so that a late start plus a long duration cannot overflow.
        int64_t end = int64_t(voice->PlayerTickStart()) + voice->NoteDuration();
        if (afterRelease)
            end += voice->NoteSlideExtension();
        // In the first pass a voice must end exactly at the new note's start and not be in its
        // release. In the second it must be released, in an instrument that releases at note end,
        // and have ended, slide extension included, at or before that start.
        const bool releasedAtEnd = voice->IsReleased() && releaseOnNoteEnd;
        const bool qualifies = afterRelease ? (releasedAtEnd && end <= playerTickStart)
                                            : (!releasedAtEnd && end == playerTickStart);
        if (!qualifies)
            continue;
        // The voice that ended nearest in time wins, and pitch breaks a tie. For a new note 64,
        // voices ending on 60 and 67 are 4 and 3 away, so 67 is taken. On a full tie the earlier
        // one in the list stays.
        const int64_t timeDistance = std::llabs(int64_t(playerTickStart) - end);
        const int32_t pitchDistance = std::abs(voice->NoteEndValue() - note->Value());
        const bool nearer = timeDistance < bestTimeDistance ||
                            (timeDistance == bestTimeDistance && pitchDistance < bestPitchDistance);
        if (nearer) {
            best = voice;
            bestTimeDistance = timeDistance;
            bestPitchDistance = pitchDistance;
        }
    }
    if (!best)
        return false;
    best->ChangeNote(note, songTickStart, playerTickStart);
    return true;
}

void InstrumentChannelState::LimitPolyphony()
{
    const ostra::InstrumentChannel* channel = InstrumentChannel();
    // At least one voice is allowed, even if the channel asks for 0.
    const int32_t polyphony = channel ? std::max(channel->Polyphony(), 1) : 1;
    const bool softKill = channel && channel->PolyphonySoftKill();
    // Makes room for one more voice: with a limit of 4 and 4 sounding, one has to go. A soft kill
    // leaves the voice in the list, so the loop relies on GetCurrentPolyphony no longer counting
    // it, or on the index turning negative.
    while (GetCurrentPolyphony() + 1 > polyphony) {
        const int32_t index = GetActiveVoiceIndexToKill();
        if (index < 0)
            return;
        VoiceState* voice = activeVoices[size_t(index)];
        PianoRollTrackState* track = voice->TrackState() ? voice->TrackState()->AsPianoRoll() : nullptr;
        // A voice its arpeggiator still holds is ended through the track, so that the arpeggiator
        // does not keep a pointer to a freed voice.
        if (softKill)
            voice->QuickRelease();
        else if (voice->IsArpeggioVoice() && track && track->Arpeggiator() && track->Arpeggiator()->Voice() == voice)
            track->StopArpeggiator();
        else
            DeactivateAndFreeVoice(index);
    }
}

bool InstrumentChannelState::TriggerNote(Note* note, TrackState* trackState, int32_t songTickStart,
                                         int32_t playerTickStart)
{
    LimitPolyphony();
    // Starts a note at once, without the queue, so just the pass over released voices applies.
    if (note->NoAttack() && TryContinueReleasedNote(note, trackState, songTickStart, playerTickStart, true))
        return true;
    return SynthChannelState::TriggerNote(note, trackState, songTickStart, playerTickStart);
}

VoiceState* InstrumentChannelState::TriggerNoteAndGetVoice(Note* note, TrackState* trackState,
                                                           int32_t songTickStart, int32_t playerTickStart)
{
    // Always a voice of its own: a legato note continuing another voice
    // would leave the caller holding whichever voice came last.
    LimitPolyphony();
    if (!SynthChannelState::TriggerNote(note, trackState, songTickStart, playerTickStart))
        return nullptr;
    // Only arpeggiators ask for a voice of their own.
    arpeggiatorsMayHoldVoices = true;
    UpdateHighFrequencyUpdateFlag();
    // Relies on the base class adding a new voice at the end of the list.
    return activeVoices.empty() ? nullptr : activeVoices.back();
}

VoiceState* InstrumentChannelState::RecycleOldestVoice(int32_t group)
{
    // With a single group there is nothing to rebuild a voice for, so null is returned, as it is
    // when no voice is free.
    if (!UsesMultipleGroups() || freeVoices.empty())
        return nullptr;
    size_t oldest = 0;
    for (size_t i = 1; i < freeVoices.size(); ++i)
        if (freeVoices[i]->PlayerTickStart() <= freeVoices[oldest]->PlayerTickStart())
            oldest = i;
    VoiceState* voice = freeVoices[oldest];
    // The voice may have been built for another group, so its native generators are made anew for
    // this one before it leaves the free list.
    voice->CreateNativeGenerators(group);
    freeVoices.erase(freeVoices.begin() + std::ptrdiff_t(oldest));
    return voice;
}

void InstrumentChannelState::StopArpeggiators()
{
    for (auto& track : pianoRollTrackStates)
        track->StopArpeggiator();
}

void InstrumentChannelState::OnParameterPlayerVersionChanged()
{
    StopArpeggiators();
    UpdateUncontrolledNativeParameters();
}

void InstrumentChannelState::CheckForUserModifications(const AdvanceContext& context)
{
    SynthChannelState::CheckForUserModifications(context);
    const ostra::Instrument* instrument = Instrument();
    if (instrument && instrument->PlayerVersion() != instrumentPlayerVersion) {
        const int32_t groups = instrument->GetMaxGeneratorGroup();
        // Existing voices were built for the old number of groups and cannot be kept. Arpeggiators
        // stop first, while the voices they point to still exist.
        if (groups != maxGeneratorGroup) {
            StopArpeggiators();
            ClearAndFreeAllVoices();
            maxGeneratorGroup = groups;
        }
        // Stored even when the group count is unchanged, so that one edit is handled once.
        instrumentPlayerVersion = instrument->PlayerVersion();
    }
    for (auto& track : pianoRollTrackStates)
        track->CheckForUserModifications(context);
}

} // namespace ostra
