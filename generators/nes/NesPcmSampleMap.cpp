/*
 * Supplies the raw PCM variant of a sample map: it accepts a single sample format, allows key
 * ranges whatever format is asked about, and creates entries that share one parameter set with no
 * rows.
 */
#include "generators/nes/NesPcmSampleMap.h"

#include "generators/nes/SampleMapKeys.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/SampleFormat.h"

namespace ostra {

NesPcmSampleMapEntryParameters::NesPcmSampleMapEntryParameters() : ParameterSet(SetId.hash)
{
    Build();
}

NesPcmSampleMapEntryParameters& NesPcmSampleMapEntry::StaticParameters()
{
    static NesPcmSampleMapEntryParameters parameters;
    return parameters;
}

void NesPcmSampleMapEntry::Serialize(ProjectBuffer& buffer)
{
    // The keys must be read before they can be clamped; when writing, the entry is left as it is.
    SampleMapEntry::Serialize(buffer);
    if (buffer.IsReading())
        ClampLoadedKeys(*this);
}

bool NesPcmSampleMap::SupportsSampleFormat(HashName format) const
{
    return format == SampleFormat::Pcm7Bit;
}

bool NesPcmSampleMap::SupportsKeyRange(HashName) const
{
    return true;
}

std::unique_ptr<SampleMapEntry> NesPcmSampleMap::CreateEntry(int32_t note, Sample* sample) const
{
    return std::make_unique<NesPcmSampleMapEntry>(note, sample);
}

} // namespace ostra
