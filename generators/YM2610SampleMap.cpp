/*
 * Decides which ADPCM formats the map accepts and which may span keys, and creates its entries,
 * which share one parameter set.
 */
#include "generators/YM2610SampleMap.h"

#include "model/samples/SampleFormat.h"

namespace ostra {

YM2610SampleMapEntryParameters::YM2610SampleMapEntryParameters() : ParameterSet(SetId.hash)
{
    Build();
}

ParameterSet& YM2610SampleMapEntry::StaticParameters()
{
    // Built on the first call; C++ runs this initialization once, even when several threads arrive
    // together.
    static YM2610SampleMapEntryParameters parameters;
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
