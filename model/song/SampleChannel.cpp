/*
 * Builds sample channels, each starting with one sample track, and gives them all a single shared
 * parameter table.
 */
#include "model/song/SampleChannel.h"

#include "model/song/ChannelParameters.h"
#include "model/project/Project.h"
#include "model/song/SampleTrack.h"

namespace ostra {

namespace {

// Constructed on the first call; BuildParameterTable calls it just to make that happen at a chosen
// moment.
SampleChannelParameters& Table()
{
    static SampleChannelParameters table;
    return table;
}

} // namespace

SampleChannel::SampleChannel(Song* song, int32_t id, std::string name) : Channel(song, id, std::move(name))
{
    CreateSampleTrack();
}

void SampleChannel::BuildParameterTable()
{
    Table();
}

ParameterSet& SampleChannel::Parameters() const
{
    return Table();
}

SampleTrack* SampleChannel::CreateSampleTrack()
{
    // Without a project there is no id source, so the track gets -1.
    const int32_t id = Project() ? Project()->GenerateUniqueId() : -1;
    return static_cast<SampleTrack*>(InsertTrackBeforeAutomation(std::make_unique<SampleTrack>(this, id)));
}

} // namespace ostra
