#pragma once
// Raw 7-bit PCM written straight to the 2A03's DAC, from the samples of its
// sample map.
#include <cstdint>
#include <memory>

#include "generators/nes/NesGeneratorBase.h"
#include "generators/nes/NesPcmSampleMap.h"
#include "model/GeneratorParameters.h"
#include "model/ISampleMapGenerator.h"

namespace ostra {

class NesPcmParameters : public GeneratorParameters {
public:
    NesPcmParameters();
};

class NesPcmGenerator : public NesGeneratorBase, public ISampleMapGenerator {
public:
    NesPcmGenerator() = default;
    NesPcmGenerator(ostra::Instrument* instrument, int32_t id);

    static NesPcmParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    ostra::SampleMap* SampleMap() const override { return sampleMap_.get(); }

    void Serialize(ProjectBuffer& buffer) override;

private:
    std::unique_ptr<NesPcmSampleMap> sampleMap_;
};

} // namespace ostra
