#include "generators/YM2610SampleMap.h"

#include "model/ParameterSet.h"
#include "model/SampleFormat.h"

namespace ostra {

ParameterSet& YM2610SampleMapEntry::StaticParameters()
{
    // The entries have no values beyond the sample and its keys.
    static ParameterSet parameters(SetId.hash);
    static const bool built = (parameters.Build(), true);
    (void)built;
    return parameters;
}

bool YM2610SampleMap::SupportsSampleFormat(HashName format) const
{
    return format == SampleFormat::AdpcmA || format == SampleFormat::AdpcmB;
}

bool YM2610SampleMap::SupportsKeyRange(HashName format) const
{
    return format == SampleFormat::AdpcmB;
}

std::unique_ptr<SampleMapEntry> YM2610SampleMap::CreateEntry(int32_t note, Sample* sample) const
{
    return std::make_unique<YM2610SampleMapEntry>(note, sample);
}

} // namespace ostra
