#pragma once
// Plays the arpeggio-flagged notes of one piano-roll track one after
// another on a single voice of the instrument channel: through the held
// notes in the channel's order and rate, then through the released notes
// while the voice releases. Steps change the sounding note instead of
// starting a new voice, unless the channel asks for a retrigger.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/states/AdvanceContext.h"
#include "engine/states/ArpeggiatorState.h"
#include "engine/states/ArpeggioNote.h"
#include "engine/states/UpdateContext.h"

namespace ostra {

class InstrumentChannel;
class InstrumentChannelState;
class Note;
class PianoRollTrackState;
class VoiceState;

class Arpeggiator {
public:
    // Room for this many notes per list before a list must grow.
    static constexpr size_t ReservedNotes = 32;

    explicit Arpeggiator(PianoRollTrackState* track);

    void QueueNote(Note* note, int32_t songTick, int32_t playerTick);
    // The list being stepped through; none while off.
    const std::vector<ArpeggioNote>* GetStateNoteList() const;
    void Advance(const AdvanceContext& context);
    // Runs for every arpeggiator on every update; most have no voice.
    void Update(const UpdateContext& context)
    {
        if (voice)
            UpdateVoice(context);
    }
    void Stop(bool clearNew);
    void NotifyTrackVersionChanged() { Stop(true); }
    void ValidateIntegrity() {}

    PianoRollTrackState* TrackState() const { return track; }
    ArpeggiatorState State() const { return state; }
    VoiceState* Voice() const { return voice; }
    int32_t SequenceIndex() const { return seqIndex; }

private:
    // Update with a voice.
    void UpdateVoice(const UpdateContext& context);
    const InstrumentChannel* Settings() const;
    std::vector<ArpeggioNote>* CurrentList();
    // The voice is still ours: flagged as the arpeggio's and still active
    // on the channel (the channel may have taken it for another note).
    bool OwnsVoice() const;
    void Silence();
    bool ActiveNoteReleasesAt(int32_t playerTick) const;
    static bool AllEndAt(const std::vector<ArpeggioNote>& notes, int32_t playerTick);
    bool NewNotesAreLegato() const;
    void FollowNoteEnds(const AdvanceContext& context);
    bool StepDue() const;
    void Step();
    void StartArpeggio(const AdvanceContext& context);
    static void MoveInto(std::vector<ArpeggioNote>& target, std::vector<ArpeggioNote>& source);

    InstrumentChannelState* channel;
    PianoRollTrackState* track;
    VoiceState* voice = nullptr;
    ArpeggiatorState state = ArpeggiatorState::Off;
    std::vector<ArpeggioNote> releasedNotes;
    std::vector<ArpeggioNote> activeNotes;
    std::vector<ArpeggioNote> newNotes;
    int32_t seqIndex = 0;
    bool seqUp = true;
    bool manualRelease = false;
    int32_t rate = 0;
    float timer = 0.0f;
};

} // namespace ostra
