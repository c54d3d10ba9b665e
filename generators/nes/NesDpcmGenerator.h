#pragma once
// The 2A03 delta-modulation channel, playing the 1-bit DPCM samples of its
// sample map.
#include <cstdint>

#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesDpcmSampleMap.h"
#include "generators/nes/NesSampleMapGenerator.h"

namespace ostra {

class NesDpcmParameters : public NesBaseParameters {
public:
    // Files name this set by the sample format's hash.
    static constexpr HashName SetId{"Dpcm1Bit"};

    NesDpcmParameters();
};

class NesDpcmGenerator : public NesSampleMapGenerator<NesDpcmSampleMap> {
public:
    NesDpcmGenerator() = default;
    NesDpcmGenerator(ostra::Instrument* instrument, int32_t id) : NesSampleMapGenerator(instrument, id) {}

    static NesDpcmParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
};

} // namespace ostra
