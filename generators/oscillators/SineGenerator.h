#pragma once
// A pure sine; it renders without band limiting, so its panel has none.
#include <cstdint>

#include "generators/oscillators/OscillatorBase.h"
#include "generators/oscillators/OscillatorParameters.h"

namespace ostra {

class SineGeneratorParameters : public OscillatorParameters {
public:
    SineGeneratorParameters();
};

class SineGenerator : public OscillatorBase {
public:
    SineGenerator() = default;
    SineGenerator(ostra::Instrument* instrument, int32_t id);

    static SineGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
};

} // namespace ostra
