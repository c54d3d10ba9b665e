#pragma once
// Base of the parameter sets of the effects that run a resonant filter: the
// cutoff and resonance sliders they share.
#include <cstdint>

#include "model/instruments/EffectParameters.h"
#include "model/base/HashName.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

class ResonantFilterParameters : public EffectParameters {
public:
    explicit ResonantFilterParameters(int32_t setId) : EffectParameters(setId) {}

    static constexpr HashName FilterFreq{"FilterFreq"};
    static constexpr HashName FilterQ{"FilterQ"};

protected:
    // The texts and native parameters of one kind's two sliders.
    struct FilterSliderTexts {
        const LocalizedString& frequencyLabel;
        const LocalizedString& frequencyTooltip;
        uint32_t nativeFrequency;
        const LocalizedString& qLabel;
        const LocalizedString& qTooltip;
        uint32_t nativeQ;
    };

    // The cutoff (column 1), then the resonance (column 0); both editable
    // only while `filtering` holds. T is the effect kind, with
    // FilterFrequency() and FilterQ() and their setters.
    template <class T>
    void AddFilterSliders(const FilterSliderTexts& texts, const EditableDelegate& filtering)
    {
        const FilterSliders sliders = AddUnboundFilterSliders(texts, filtering);
        Bind(sliders.frequency, &T::FilterFrequency, &T::SetFilterFrequency);
        Bind(sliders.q, &T::FilterQ, &T::SetFilterQ);
    }

private:
    struct FilterSliders {
        ParameterInfo& frequency;
        ParameterInfo& q;
    };
    FilterSliders AddUnboundFilterSliders(const FilterSliderTexts& texts, const EditableDelegate& filtering);
};

} // namespace ostra
