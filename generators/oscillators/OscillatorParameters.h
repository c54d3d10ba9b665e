#pragma once
// Base of the basic oscillators' parameter sets.
#include <cstdint>

#include "model/instruments/GeneratorParameters.h"

namespace ostra {

class OscillatorParameters : public GeneratorParameters {
public:
    static inline LocalizedString InvertedLabel, InvertedTooltip;
    static const LocalizedTexts Texts;

    static constexpr HashName Inverted{"Inverted"};
    static constexpr HashName Steps{"Steps"};

    explicit OscillatorParameters(int32_t setId) : GeneratorParameters(setId) {}

protected:
    // The polarity switch of any oscillator.
    void AddSignParameter(const LocalizedString& tab, int32_t column);
    // A step count 0 or 2..16 on the general tab; `field` reads the kind's
    // count and `store` writes it through the kind's clamping setter.
    void AddStepsParameter(const LocalizedString& label, const LocalizedString& tooltip, uint32_t nativeParameter,
                           int32_t column, GetValueDelegate get, SetValueDelegate store);
    // Every oscillator's first four rows: envelope, volume, pan, polarity.
    void AddLeadingParameters();
    // What follows the kind's own rows in a band-limited oscillator.
    void AddBandLimitedTrailingParameters();
    // The per-note rows every oscillator ends with.
    void AddPerNoteRows();
};

} // namespace ostra
