#pragma once
// The state of an instrument channel: turns the notes of its piano-roll
// tracks into voices at the right ticks, continues legato notes on the
// voice of the previous note, releases notes at their end or their manual
// release point, and keeps the channel's polyphony.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/states/PianoRollTrackState.h"
#include "engine/states/QueuedNote.h"
#include "engine/states/SynthChannelState.h"

namespace ostra {

class InstrumentChannel;

class InstrumentChannelState : public SynthChannelState {
public:
    // Room for the notes starting on one tick before the queue must grow.
    static constexpr size_t ReservedQueuedNotes = 64;

    InstrumentChannelState(BasePlayer* player, ostra::InstrumentChannel* channel);

    void QueueTriggerNote(Note* note, PianoRollTrackState* trackState, int32_t songTickStart, int32_t playerTickStart);
    bool TriggerNote(Note* note, TrackState* trackState, int32_t songTickStart, int32_t playerTickStart) override;
    VoiceState* TriggerNoteAndGetVoice(Note* note, TrackState* trackState, int32_t songTickStart,
                                       int32_t playerTickStart);
    VoiceState* RecycleOldestVoice(int32_t group) override;
    void StopArpeggiators();
    bool UsesMultipleGroups() const { return maxGeneratorGroup > 0; }

    void OnParameterPlayerVersionChanged() override;
    void CheckForUserModifications(const AdvanceContext& context) override;
    using SynthChannelState::CheckForUserModifications;
    void ValidateIntegrity() override {}
    void Advance(const AdvanceContext& context) override;
    void Update(const UpdateContext& context) override;

    void ReleaseNotesEndingOnTick(int32_t playerTick);
    bool TryContinueReleasedNote(Note* note, TrackState* trackState, int32_t songTickStart, int32_t playerTickStart,
                                 bool afterRelease);
    void LimitPolyphony();

    const std::vector<std::unique_ptr<PianoRollTrackState>>& PianoRollTrackStates() const
    {
        return pianoRollTrackStates;
    }
    const std::vector<QueuedNote>& QueuedNotes() const { return queuedNotes; }
    int64_t InstrumentPlayerVersion() const { return instrumentPlayerVersion; }

private:
    bool ManualReleaseMode() const;

    // The tracks' arpeggiators, in track order, reached straight from the
    // update of every frame; each lives as long as its track state.
    std::vector<Arpeggiator*> arpeggiators;
    std::vector<std::unique_ptr<PianoRollTrackState>> pianoRollTrackStates;
    std::vector<QueuedNote> queuedNotes;
    int64_t instrumentPlayerVersion = 0;
};

} // namespace ostra
