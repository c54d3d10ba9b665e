#pragma once
// The sample map of the YM2610 sample generator: it plays ADPCM-A and
// ADPCM-B samples; only ADPCM-B, whose rate the chip can change, is
// transposed over a key range.
#include "model/parameters/ParameterSet.h"
#include "model/samples/SampleMap.h"
#include "model/samples/SampleMapEntry.h"

namespace ostra {

// The entries have no values beyond the sample and its keys.
class YM2610SampleMapEntryParameters : public ParameterSet {
public:
    static constexpr HashName SetId{"YM2610SampleMapEntry"};

    YM2610SampleMapEntryParameters();
};

class YM2610SampleMapEntry : public SampleMapEntry {
public:
    static constexpr HashName SetId = YM2610SampleMapEntryParameters::SetId;

    using SampleMapEntry::SampleMapEntry;
    static ParameterSet& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
};

class YM2610SampleMap : public SampleMap {
public:
    using SampleMap::SampleMap;

    ParameterSet& EntryParameters() const override { return YM2610SampleMapEntry::StaticParameters(); }
    bool SupportsSampleFormat(HashName format) const override;
    bool SupportsMultipleFormats() const override { return true; }
    bool SupportsKeyRange(HashName format) const override;
    std::unique_ptr<SampleMapEntry> CreateEntry(int32_t note, Sample* sample) const override;
};

} // namespace ostra
