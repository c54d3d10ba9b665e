#pragma once
// The 2A03 delta-modulation channel, playing the 1-bit DPCM samples of its
// sample map.
#include <cstdint>
#include <memory>

#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesDpcmSampleMap.h"
#include "generators/nes/NesGeneratorBase.h"
#include "model/ISampleMapGenerator.h"

namespace ostra {

class NesDpcmParameters : public NesBaseParameters {
public:
    // Files name this set by the sample format's hash.
    static constexpr HashName SetId{"Dpcm1Bit"};

    NesDpcmParameters();
};

class NesDpcmGenerator : public NesGeneratorBase, public ISampleMapGenerator {
public:
    NesDpcmGenerator() = default;
    NesDpcmGenerator(ostra::Instrument* instrument, int32_t id);

    static NesDpcmParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    ostra::SampleMap* SampleMap() const override { return sampleMap_.get(); }

    void Serialize(ProjectBuffer& buffer) override;

private:
    std::unique_ptr<NesDpcmSampleMap> sampleMap_;
};

} // namespace ostra
