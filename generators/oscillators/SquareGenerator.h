/*
 * Declares the pulse oscillator and its parameter set. The set describes the duty row and is
 * shared through StaticParameters, while the duty itself lives in each generator; the row's getter
 * and setter connect the two by way of Duty and SetDuty.
 */
#pragma once
// A band-limited pulse wave with a variable duty cycle.
#include <cstdint>

#include "generators/oscillators/OscillatorBase.h"
#include "generators/oscillators/OscillatorParameters.h"

namespace ostra {

class SquareGeneratorParameters : public OscillatorParameters {
public:
    SquareGeneratorParameters();

    static constexpr HashName Duty{"Duty"};
    static inline LocalizedString DutyLabel, DutyTooltip;
    static const LocalizedTexts Texts;
};

class SquareGenerator : public OscillatorBase {
public:
    // Leaves the generator without a default envelope, unlike the constructor that takes an
    // instrument.
    SquareGenerator() = default;
    SquareGenerator(ostra::Instrument* instrument, int32_t id);

    static SquareGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;

    float Duty() const { return duty_; }
    // Clamps to 0.01..0.99.
    void SetDuty(float value);

    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    // A fraction of the period, so 0.5 is an even square wave.
    float duty_ = 0.5f;
};

} // namespace ostra
