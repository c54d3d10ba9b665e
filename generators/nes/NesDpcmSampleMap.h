#pragma once
// The DMC channel's sample map: 1-bit DPCM samples, each played only at
// its own key (the chip cannot transpose them).
#include "generators/nes/NesDpcmSampleMapEntry.h"
#include "model/samples/SampleMap.h"

namespace ostra {

class NesDpcmSampleMap : public SampleMap {
public:
    using SampleMap::SampleMap;

    ParameterSet& EntryParameters() const override { return NesDpcmSampleMapEntry::StaticParameters(); }
    bool SupportsSampleFormat(HashName format) const override;
    bool SupportsMultipleFormats() const override { return false; }
    std::unique_ptr<SampleMapEntry> CreateEntry(int32_t note, Sample* sample) const override;
};

} // namespace ostra
