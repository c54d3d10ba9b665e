#pragma once
// The sample map of the PCM sampler: float PCM samples only, each entry
// transposed over its key range.
#include "model/parameters/ParameterSet.h"
#include "model/samples/SampleMap.h"

namespace ostra {

// The entries have no values beyond the sample and its keys.
class PcmSampleMapEntryParameters : public ParameterSet {
public:
    PcmSampleMapEntryParameters();
};

class PcmSampleMapEntry : public SampleMapEntry {
public:
    static constexpr HashName SetId{"PcmSampleMapEntry"};

    using SampleMapEntry::SampleMapEntry;
    static PcmSampleMapEntryParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
};

class PcmSampleMap : public SampleMap {
public:
    using SampleMap::SampleMap;

    ParameterSet& EntryParameters() const override { return PcmSampleMapEntry::StaticParameters(); }
    bool SupportsSampleFormat(HashName format) const override;
    bool SupportsMultipleFormats() const override { return false; }
    bool SupportsKeyRange(HashName /*format*/) const override { return true; }
    std::unique_ptr<SampleMapEntry> CreateEntry(int32_t note, Sample* sample) const override;
};

} // namespace ostra
