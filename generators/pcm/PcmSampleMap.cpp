#include "generators/pcm/PcmSampleMap.h"

#include "model/samples/SampleFormat.h"

namespace ostra {

PcmSampleMapEntryParameters::PcmSampleMapEntryParameters() : ParameterSet(PcmSampleMapEntry::SetId.hash)
{
    Build();
}

PcmSampleMapEntryParameters& PcmSampleMapEntry::StaticParameters()
{
    static PcmSampleMapEntryParameters parameters;
    return parameters;
}

bool PcmSampleMap::SupportsSampleFormat(HashName format) const
{
    return format == SampleFormat::PcmFloat;
}

std::unique_ptr<SampleMapEntry> PcmSampleMap::CreateEntry(int32_t note, Sample* sample) const
{
    return std::make_unique<PcmSampleMapEntry>(note, sample);
}

} // namespace ostra
