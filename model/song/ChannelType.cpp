/*
 * Maps a stored type hash to a channel object through parallel three-entry arrays: GetIndexForName
 * finds the row, and the factory or localized name is read at the same index. GetTypeForName and
 * GetLocalizedNameForName throw on a missing row, while CreateForName returns null.
 */
#include "model/song/ChannelType.h"

#include <stdexcept>

#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/SampleChannel.h"

namespace ostra {

namespace {

// Runs the default constructor, so an InstrumentChannel made here starts without the piano roll
// track that its four-argument constructor adds.
template <typename T>
std::unique_ptr<Channel> Make()
{
    return std::make_unique<T>();
}

} // namespace

// The order must match Names: Instrument is found at index 1, so the InstrumentChannel factory has
// to sit there.
const std::array<ChannelType::Factory, 3> ChannelType::Types{&Make<MasterChannel>, &Make<InstrumentChannel>,
                                                             &Make<EffectChannel>};

const LocalizedTexts ChannelType::Texts{"ChannelType",
                                        {LocalizedArray("LocalizedNames", LocalizedNames, 3),
                                         LocalizedArray("LocalizedDescriptions", LocalizedDescriptions, 3)}};

int ChannelType::GetIndexForName(HashName type)
{
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == type)
            return int(i);
    return -1;
}

ChannelType::Factory ChannelType::GetTypeForName(HashName type)
{
    const int index = GetIndexForName(type);
    if (index < 0)
        throw std::out_of_range("no channel kind row for " + type.ToString());
    return Types[size_t(index)];
}

const std::string& ChannelType::GetLocalizedNameForName(HashName type)
{
    const int index = GetIndexForName(type);
    if (index < 0)
        throw std::out_of_range("no channel kind row for " + type.ToString());
    return LocalizedNames[index].Value();
}

std::unique_ptr<Channel> ChannelType::CreateForName(HashName type)
{
    // Tested before the row lookup, which would yield -1 for this kind and so null.
    if (type == Sample)
        return std::make_unique<SampleChannel>();
    const int index = GetIndexForName(type);
    return index < 0 ? nullptr : Types[size_t(index)]();
}

} // namespace ostra
