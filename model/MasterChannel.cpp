/*
 * Names the master channel, gives all master channels one shared parameter table, and appends the
 * high-pass frequency and then the tempo to the effect channel's record.
 */
#include "model/MasterChannel.h"

#include "model/ChannelParameters.h"
#include "model/ChannelType.h"
#include "model/ProjectBuffer.h"

namespace ostra {

namespace {

MasterChannelParameters& Table()
{
    // Built on the first call, and the same object is returned from then on.
    static MasterChannelParameters table;
    return table;
}

} // namespace

MasterChannel::MasterChannel(Song* song, int32_t id) : EffectChannel(song, id, "Master")
{
    // The name Master given to the base stays when the localized text is empty.
    const std::string& localized = ChannelType::LocalizedNames[0].Value();
    if (!localized.empty())
        SetName(localized);
}

// Calling this early moves the building of the table, and any exception from it, ahead of the
// first use.
void MasterChannel::BuildParameterTable()
{
    Table();
}

ParameterSet& MasterChannel::Parameters() const
{
    return Table();
}

AutomationTrack* MasterChannel::BpmTrack() const
{
    return FindAutomationTrack(ControllerParamId(Id(), MasterChannelParameters::Bpm));
}

void MasterChannel::SerializeParameterValues(ProjectBuffer& buffer)
{
    EffectChannel::SerializeParameterValues(buffer);
    buffer.Serialize(finalHighPassFreq_);
    buffer.Serialize(bpm_);
}

} // namespace ostra
