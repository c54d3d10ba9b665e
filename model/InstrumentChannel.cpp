/*
 * Adds the instrument channel's own values to the channel record: the instrument ahead of the
 * common part, voice and arpeggio values after the common values, and the per-note pairs after the
 * tracks. Each call follows the buffer's mode, so reordering calls changes the format.
 */
#include "model/InstrumentChannel.h"

#include "model/Instrument.h"
#include "model/ProjectBuffer.h"

namespace ostra {

void InstrumentChannel::SerializePreController(ProjectBuffer& buffer)
{
    buffer.Serialize(instrument_);
}

void InstrumentChannel::SerializeParameterValues(ProjectBuffer& buffer)
{
    Channel::SerializeParameterValues(buffer);
    buffer.Serialize(polyphony_);
    buffer.Serialize(polySoftKill_);
    buffer.Serialize(arpRetrigger_);
    buffer.Serialize(arpSequence_);
    buffer.Serialize(arpSequenceStart_);
    buffer.Serialize(arpFrequencyQuarterNotes_);
    buffer.Serialize(arpUnit_);
    buffer.Serialize(arpFrequencyProjectRate_);
}

void InstrumentChannel::SerializePostTracks(ProjectBuffer& buffer)
{
    // Has to come before the loop, which on reading fills the entries already in the list.
    buffer.InitializeList(perNoteParameters_);
    for (auto& [controllerId, parameterId] : perNoteParameters_) {
        buffer.Serialize(controllerId, true);
        buffer.Serialize(parameterId);
    }
}

} // namespace ostra
