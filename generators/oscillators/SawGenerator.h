#pragma once
// A band-limited sawtooth that can be quantized to a number of steps.
#include <cstdint>

#include "generators/oscillators/OscillatorBase.h"
#include "generators/oscillators/OscillatorParameters.h"

namespace ostra {

class SawGeneratorParameters : public OscillatorParameters {
public:
    SawGeneratorParameters();

    static inline LocalizedString StepsLabel, StepsTooltip;
    static const LocalizedTexts Texts;
};

class SawGenerator : public OscillatorBase {
public:
    SawGenerator() = default;
    SawGenerator(ostra::Instrument* instrument, int32_t id);

    static SawGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    int32_t Steps() const { return steps_; }
    // Clamps to 0..16; a change stamps the owning instrument.
    void SetSteps(int32_t value) { StoreSteps(steps_, value); }
    // Band limiting only applies to the stepped wave.
    bool BlipBufferSettingsEditable() const override { return steps_ > 0; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    int32_t steps_ = 0;
};

} // namespace ostra
