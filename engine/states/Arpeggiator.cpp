/*
 * Steps one channel voice through a changing set of notes. QueueNote collects new notes; Advance,
 * called per tick, moves them on to the active and later the released list and picks the next
 * note, while Update runs the step timer and the voice. Ends and releases are matched by equality
 * with PlayerTick, so Advance has to see every tick or a note's end is missed. The voice belongs
 * to the channel, which may reassign it, so ownership is checked again on each Advance and Update.
 */
#include "engine/states/Arpeggiator.h"

#include <algorithm>
#include <cmath>

#include "engine/states/InstrumentChannelState.h"
#include "engine/states/PianoRollTrackState.h"
#include "engine/states/VoiceState.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"

namespace ostra {

namespace {

// A sequence value other than these three runs downwards and wraps from the lowest index to the
// last.
constexpr int32_t kSequenceUp = 0;
constexpr int32_t kSequenceUpDown = 2;
constexpr int32_t kSequenceDownUp = 3;
constexpr int32_t kReleaseOnManualRelease = 1;

// Counted in player ticks, which go on rising when the song loops, so a note held across the loop
// point still ends.
int32_t EndTick(const ArpeggioNote& note)
{
    return note.PlayerTickStart + note.Note->Duration();
}

} // namespace

Arpeggiator::Arpeggiator(PianoRollTrackState* owner) : channel(owner->InstrumentChannelState()), track(owner)
{
    // Notes join on the audio thread; the lists never grow there for the
    // chords people play.
    releasedNotes.reserve(ReservedNotes);
    activeNotes.reserve(ReservedNotes);
    newNotes.reserve(ReservedNotes);
}

// When this is null, callers fall back to an upward sequence from index 0, four steps per quarter
// note and no retrigger.
const InstrumentChannel* Arpeggiator::Settings() const
{
    return channel ? channel->InstrumentChannel() : nullptr;
}

void Arpeggiator::QueueNote(Note* note, int32_t songTick, int32_t playerTick)
{
    newNotes.push_back(ArpeggioNote{note, playerTick, songTick});
}

const std::vector<ArpeggioNote>* Arpeggiator::GetStateNoteList() const
{
    switch (state) {
    case ArpeggiatorState::ArpeggiatingActiveNotes: return &activeNotes;
    case ArpeggiatorState::ArpeggiatingReleasedNotes: return &releasedNotes;
    default: return nullptr;
    }
}

std::vector<ArpeggioNote>* Arpeggiator::CurrentList()
{
    return const_cast<std::vector<ArpeggioNote>*>(GetStateNoteList());
}

bool Arpeggiator::OwnsVoice() const
{
    if (!voice || !voice->IsArpeggioVoice())
        return false;
    const auto& active = channel->ActiveVoices();
    return std::find(active.begin(), active.end(), voice) != active.end();
}

void Arpeggiator::Silence()
{
    voice->Deactivate(true);
}

// Replaces the target's contents. Copying and clearing, instead of moving the vector, lets both
// lists keep their reserved storage.
void Arpeggiator::MoveInto(std::vector<ArpeggioNote>& target, std::vector<ArpeggioNote>& source)
{
    target.assign(source.begin(), source.end());
    source.clear();
}

// One releasing note is enough. A ManualRelease of 0 or less means that the note has no release
// point.
bool Arpeggiator::ActiveNoteReleasesAt(int32_t playerTick) const
{
    return std::any_of(activeNotes.begin(), activeNotes.end(), [playerTick](const ArpeggioNote& note) {
        return note.Note->ManualRelease() > 0 && note.PlayerTickStart + note.Note->ManualRelease() == playerTick;
    });
}

// True for an empty list too.
bool Arpeggiator::AllEndAt(const std::vector<ArpeggioNote>& notes, int32_t playerTick)
{
    return std::all_of(notes.begin(), notes.end(),
                       [playerTick](const ArpeggioNote& note) { return EndTick(note) == playerTick; });
}

// A single new note with an attack makes the whole group count as not legato.
bool Arpeggiator::NewNotesAreLegato() const
{
    return !newNotes.empty() &&
           std::all_of(newNotes.begin(), newNotes.end(), [](const ArpeggioNote& note) { return note.Note->NoAttack(); });
}

// Note ends come first, then the step, then a new start, so an arpeggio that stops on this tick
// can be followed by another on the same tick.
void Arpeggiator::Advance(const AdvanceContext& context)
{
    if (newNotes.empty() && activeNotes.empty() && releasedNotes.empty())
        return;
    if (state != ArpeggiatorState::Off) {
        if (!OwnsVoice() || !voice->Note()) {
            // The channel took the voice away or it finished.
            releasedNotes.clear();
            activeNotes.clear();
            // A voice that is still ours but has no note is kept, so that StartArpeggio can
            // trigger it again.
            if (OwnsVoice())
                Silence();
            else
                voice = nullptr;
            state = ArpeggiatorState::Off;
        } else {
            FollowNoteEnds(context);
            // The state is tested again because FollowNoteEnds may have called Stop, which clears
            // the voice that Step uses.
            if (state != ArpeggiatorState::Off && StepDue())
                Step();
        }
    }
    if (state != ArpeggiatorState::ArpeggiatingActiveNotes && !newNotes.empty())
        StartArpeggio(context);
}

// In manual release mode, notes starting at tick 100 with ManualRelease 24 and Duration 48 move to
// the released list at 124 and stop the arpeggio at 148. In the other mode they move when all
// active notes end together, and UpdateVoice stops the arpeggio once the voice is done.
void Arpeggiator::FollowNoteEnds(const AdvanceContext& context)
{
    const int32_t tick = context.PlayerTick;
    const bool released = manualRelease ? ActiveNoteReleasesAt(tick) : AllEndAt(activeNotes, tick);
    const bool allEnded = manualRelease && AllEndAt(*CurrentList(), tick);
    const bool legato = NewNotesAreLegato();
    // Tested before the release, so notes that release and end on the same tick stop outright.
    // Legato notes take over the list and the voice plays on; otherwise Stop(false) keeps the new
    // notes for Advance to start.
    if (allEnded) {
        if (legato)
            MoveInto(*CurrentList(), newNotes);
        else
            Stop(false);
    } else if (released && state == ArpeggiatorState::ArpeggiatingActiveNotes) {
        if (legato) {
            MoveInto(activeNotes, newNotes);
        } else {
            MoveInto(releasedNotes, activeNotes);
            state = ArpeggiatorState::ArpeggiatingReleasedNotes;
            voice->Release(tick);
        }
    } else if (legato && state == ArpeggiatorState::ArpeggiatingReleasedNotes) {
        MoveInto(releasedNotes, newNotes);
    } else if (state == ArpeggiatorState::ArpeggiatingActiveNotes) {
        // Only some notes ended, or none: the rest play on and new notes join them. Sorting by
        // Value makes an upward sequence rise in pitch, and the stable sort keeps equal notes in
        // order of arrival.
        std::erase_if(activeNotes, [tick](const ArpeggioNote& note) { return EndTick(note) == tick; });
        activeNotes.insert(activeNotes.end(), newNotes.begin(), newNotes.end());
        newNotes.clear();
        std::stable_sort(activeNotes.begin(), activeNotes.end(), [](const ArpeggioNote& a, const ArpeggioNote& b) {
            return a.Note->Value() < b.Note->Value();
        });
    }
}

// At rate 0 the timer counts fractions of a step; otherwise it counts updates, so rate 3 steps on
// every third one.
bool Arpeggiator::StepDue() const
{
    return rate == 0 ? timer >= 1.0f : timer >= float(rate);
}

void Arpeggiator::Step()
{
    std::vector<ArpeggioNote>& list = *CurrentList();
    // The fraction carries over, so a timer at 1.25 restarts at 0.25 and the steps do not drift
    // from the tempo.
    timer -= std::floor(timer);
    if (list.empty())
        return;
    const int32_t last = int32_t(list.size()) - 1;
    // The list may have shrunk since the last step.
    if (seqIndex < 0 || seqIndex > last)
        seqIndex = 0;
    const InstrumentChannel* settings = Settings();
    const int32_t sequence = settings ? settings->ArpeggioSequence() : kSequenceUp;
    // Turning at the ends plays each end note once per pass: three notes go 0, 1, 2, 1, 0, 1.
    if (sequence == kSequenceUpDown || sequence == kSequenceDownUp)
        if ((seqUp && seqIndex == last) || (!seqUp && seqIndex == 0))
            seqUp = !seqUp;
    seqIndex = seqUp ? (seqIndex == last ? 0 : seqIndex + 1) : (seqIndex == 0 ? last : seqIndex - 1);
    const ArpeggioNote& next = list[size_t(seqIndex)];
    // The index has moved on, but a note of the same pitch keeps sounding without a new start.
    if (voice->Note() && voice->Note()->Value() == next.Note->Value())
        return;
    // Released notes are never retriggered, so the voice can go on with its release.
    if (settings && settings->ArpeggioRetrigger() && state == ArpeggiatorState::ArpeggiatingActiveNotes) {
        Silence();
        voice->Trigger(next.Note, track, next.SongTickStart, next.PlayerTickStart);
        voice->SetIsArpeggioVoice(true);
    } else {
        voice->ChangeNote(next.Note, next.SongTickStart, next.PlayerTickStart);
    }
}

void Arpeggiator::StartArpeggio(const AdvanceContext& context)
{
    state = ArpeggiatorState::ArpeggiatingActiveNotes;
    MoveInto(activeNotes, newNotes);
    releasedNotes.clear();
    timer = 0.0f;

    const InstrumentChannel* settings = Settings();
    const Instrument* instrument = channel->Instrument();
    // Release mode and rate are fixed here until the next start, while Step reads the sequence
    // afresh each time.
    manualRelease = instrument && instrument->ReleaseMode() == kReleaseOnManualRelease;
    rate = !settings || settings->ArpeggioUnits() == 0 ? 0 : settings->ArpeggioFrequencyProjectRate();
    const int32_t sequence = settings ? settings->ArpeggioSequence() : kSequenceUp;
    seqUp = sequence == kSequenceUp || sequence == kSequenceUpDown;

    const int32_t count = int32_t(activeNotes.size());
    const int32_t start = settings ? settings->ArpeggioSequenceStart() : 0;
    // A negative start counts from the end: with four notes, -1 picks index 3 and -3 picks 1.
    // Starts out of range, and -4 as well, give 0.
    if (start >= 0)
        seqIndex = start < count ? start : 0;
    else
        seqIndex = -start < count ? count + start : 0;

    // The index is valid because Advance calls this only with new notes waiting.
    Note* first = activeNotes[size_t(seqIndex)].Note;
    if (OwnsVoice()) {
        if (voice->Note())
            Silence();
        voice->Trigger(first, track, context.SongTick, context.PlayerTick);
        return;
    }
    // If no voice comes back, the state stays active until the next Advance, which finds no owned
    // voice and switches off.
    voice = channel->TriggerNoteAndGetVoice(first, track, context.SongTick, context.PlayerTick);
    if (voice)
        voice->SetIsArpeggioVoice(true);
}

void Arpeggiator::UpdateVoice(const UpdateContext& context)
{
    if (!OwnsVoice()) {
        voice = nullptr;
        return;
    }
    if (rate != 0) {
        timer += 1.0f;
    } else {
        const InstrumentChannel* settings = Settings();
        const Rational perStep = settings ? settings->ArpeggioFrequencyQuarterNotes() : Rational(1, 4);
        const float quarterNotesPerStep = float(perStep.Numerator) / float(perStep.Denominator);
        // At 120 bpm, an update of 0.01 seconds adds 0.08 for quarter-of-a-beat steps, one step
        // per 0.125 seconds. A step length of 0 leaves the timer standing.
        if (quarterNotesPerStep > 0.0f)
            timer += float(context.Delta) * float(context.Bpm) / 60.0f / quarterNotesPerStep;
    }
    if (!voice->Note())
        return;
    if (voice->IsDonePlaying())
        Stop(true);
    else
        voice->Update(context);
}

void Arpeggiator::Stop(bool clearNew)
{
    activeNotes.clear();
    releasedNotes.clear();
    if (clearNew)
        newNotes.clear();
    state = ArpeggiatorState::Off;
    // The voice is freed only while it is still ours; the channel may already be using it for
    // another note.
    if (OwnsVoice())
        channel->DeactivateAndFreeVoice(voice);
    voice = nullptr;
}

} // namespace ostra
