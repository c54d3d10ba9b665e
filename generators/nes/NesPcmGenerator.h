#pragma once
// Raw 7-bit PCM written straight to the 2A03's DAC, from the samples of its
// sample map.
#include <cstdint>

#include "generators/nes/NesPcmSampleMap.h"
#include "generators/nes/NesSampleMapGenerator.h"
#include "model/instruments/GeneratorParameters.h"

namespace ostra {

class NesPcmParameters : public GeneratorParameters {
public:
    NesPcmParameters();
};

class NesPcmGenerator : public NesSampleMapGenerator<NesPcmSampleMap> {
public:
    NesPcmGenerator() = default;
    NesPcmGenerator(ostra::Instrument* instrument, int32_t id) : NesSampleMapGenerator(instrument, id) {}

    static NesPcmParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
};

} // namespace ostra
