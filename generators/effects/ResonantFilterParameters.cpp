/*
 * Adds the cutoff and resonance sliders without knowing the effect kind; the template in the
 * header then binds them to that kind's accessors.
 */
#include "generators/effects/ResonantFilterParameters.h"

#include "platform/formatters/StringFormatters.h"

namespace ostra {

ResonantFilterParameters::FilterSliders
ResonantFilterParameters::AddUnboundFilterSliders(const FilterSliderTexts& texts, const EditableDelegate& filtering)
{
    auto& frequency = AddFloatSlider(FilterFreq, texts.frequencyLabel, texts.frequencyTooltip, 2000.0f, 100.0f,
                                     16000.0f, StringFormatters::FrequencyFormatter, texts.nativeFrequency, 1);
    // The slider starts at 100 but its grid at 0, so lines every 1000 fall on round frequencies,
    // 16 steps in all.
    SetGridRange(frequency, 0.0f, 16000.0f);
    frequency.SetMajorGrid(1000.0f);
    frequency.SetEditable(filtering);

    auto& q = AddFloatSlider(FilterQ, texts.qLabel, texts.qTooltip, 1.0f, 0.25f, 8.0f,
                             StringFormatters::ResonanceFormatter, texts.nativeQ, 0);
    // Likewise from 0, below the slider's minimum of 0.25, which puts that minimum on the first
    // minor line.
    SetGridMin(q, 0.0f);
    q.SetMinorGrid(0.25f);
    q.SetEditable(filtering);
    return {frequency, q};
}

} // namespace ostra
