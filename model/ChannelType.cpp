/*
 * Turns a stored kind hash into a new, default-constructed channel that the caller owns. A hash
 * matching none of the four kinds gives null, so the result needs a test.
 */
#include "model/ChannelType.h"

#include "model/InstrumentChannel.h"
#include "model/MasterChannel.h"
#include "model/SampleChannel.h"

namespace ostra {

std::unique_ptr<Channel> ChannelType::CreateForName(HashName type)
{
    if (type == Master)
        return std::make_unique<MasterChannel>();
    if (type == EffectChain)
        return std::make_unique<EffectChannel>();
    if (type == Instrument)
        return std::make_unique<InstrumentChannel>();
    if (type == Sample)
        return std::make_unique<SampleChannel>();
    return nullptr;
}

} // namespace ostra
