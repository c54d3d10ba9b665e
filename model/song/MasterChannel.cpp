/*
 * Supplies the master bus with its own shared parameter table, its localized name, its tempo
 * automation lookup and the storage of its two extra values.
 */
#include "model/song/MasterChannel.h"

#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

MasterChannelParameters& Table()
{
    static MasterChannelParameters table;
    return table;
}

} // namespace

MasterChannel::MasterChannel(Song* song, int32_t id) : EffectChannel(song, id, "Master")
{
    // Index 0 is the Master row of ChannelType. An empty text leaves the name "Master" in place.
    const std::string& localized = ChannelType::LocalizedNames[0].Value();
    if (!localized.empty())
        SetName(localized);
}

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
    // The filter frequency precedes the tempo in the data, unlike the member order; keep it so for
    // existing files.
    buffer.Serialize(finalHighPassFreq_);
    buffer.Serialize(bpm_);
}

} // namespace ostra
