#pragma once
// A band-limited triangle that can be quantized to a number of steps.
#include <cstdint>

#include "generators/oscillators/OscillatorBase.h"
#include "generators/oscillators/OscillatorParameters.h"

namespace ostra {

class TriangleGeneratorParameters : public OscillatorParameters {
public:
    TriangleGeneratorParameters();

    static inline LocalizedString StepsLabel, StepsTooltip;
    static const LocalizedTexts Texts;
};

class TriangleGenerator : public OscillatorBase {
public:
    TriangleGenerator() = default;
    TriangleGenerator(ostra::Instrument* instrument, int32_t id);

    static TriangleGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    int32_t Steps() const { return steps_; }
    // Clamps to 0..16; a change stamps the owning instrument.
    void SetSteps(int32_t value) { StoreSteps(steps_, value); }

    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    int32_t steps_ = 0;
};

} // namespace ostra
