#pragma once
// The sample map of raw 7-bit PCM written to the 2A03's DAC: the samples
// are transposed over their key ranges.
#include "model/base/HashName.h"
#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterSet.h"
#include "model/samples/SampleMap.h"

namespace ostra {

// The entries have no values beyond the sample and its keys.
class NesPcmSampleMapEntryParameters : public ParameterSet {
public:
    static constexpr HashName SetId{"NesPcmSampleMapEntry"};

    NesPcmSampleMapEntryParameters();
};

class NesPcmSampleMapEntry : public SampleMapEntry, public IParameterProvider {
public:
    using SampleMapEntry::SampleMapEntry;
    static NesPcmSampleMapEntryParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }

    // Stored keys outside the note range are brought into it when read.
    void Serialize(ProjectBuffer& buffer) override;
};

class NesPcmSampleMap : public SampleMap {
public:
    using SampleMap::SampleMap;

    ParameterSet& EntryParameters() const override { return NesPcmSampleMapEntry::StaticParameters(); }
    bool SupportsSampleFormat(HashName format) const override;
    bool SupportsMultipleFormats() const override { return false; }
    bool SupportsKeyRange(HashName format) const override;
    std::unique_ptr<SampleMapEntry> CreateEntry(int32_t note, Sample* sample) const override;
};

} // namespace ostra
