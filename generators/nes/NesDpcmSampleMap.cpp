/*
 * Decides what the map may hold: it accepts one sample format and creates entries of the matching
 * class, handing each to the caller as owner.
 */
#include "generators/nes/NesDpcmSampleMap.h"

#include "model/samples/SampleFormat.h"

namespace ostra {

bool NesDpcmSampleMap::SupportsSampleFormat(HashName format) const
{
    return format == SampleFormat::Dpcm1Bit;
}

std::unique_ptr<SampleMapEntry> NesDpcmSampleMap::CreateEntry(int32_t note, Sample* sample) const
{
    return std::make_unique<NesDpcmSampleMapEntry>(note, sample);
}

} // namespace ostra
