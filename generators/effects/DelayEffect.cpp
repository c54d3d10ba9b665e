/*
 * Describes the delay's parameters and passes its values to the project buffer. The constructor
 * adds the panel control, then the mode list, the sliders and the filter switch, each bound to
 * accessors of DelayEffect; the two filter sliders come from the base class. The resulting set is
 * shared by all delay objects, so its callbacks receive the object in question as a provider.
 */
#include "generators/effects/DelayEffect.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

// Covers the labels and tooltips only; the names of the modes have their own table in DelayMode.
const LocalizedTexts DelayEffectParameters::Texts{"DelayEffectParameters",
                                                  {{"ModeLabel", &ModeLabel},
                                                   {"ModeTooltip", &ModeTooltip},
                                                   {"MixLabel", &MixLabel},
                                                   {"MixTooltip", &MixTooltip},
                                                   {"DelayLabel", &DelayLabel},
                                                   {"DelayTooltip", &DelayTooltip},
                                                   {"FeedbackLabel", &FeedbackLabel},
                                                   {"FeedbackTooltip", &FeedbackTooltip},
                                                   {"FilterLabel", &FilterLabel},
                                                   {"FilterTooltip", &FilterTooltip},
                                                   {"FilterFreqLabel", &FilterFreqLabel},
                                                   {"FilterFreqTooltip", &FilterFreqTooltip},
                                                   {"FilterQLabel", &FilterQLabel},
                                                   {"FilterQTooltip", &FilterQTooltip}}};

DelayEffectParameters::DelayEffectParameters() : ResonantFilterParameters(EffectType::Delay)
{
    using D = DelayEffect;
    AddCustomControl(DelayControl, "DelayControl", -1);

    // The entries shown are DelayMode::LocalizedNames, whose indices are the mode values
    // themselves, so Normal selects the name at index 0.
    auto& mode = AddList(Mode, ModeLabel, ModeTooltip, DelayMode::Normal, DelayMode::LocalizedNames,
                         OstraCore::PARAM_DEL_MODE, 0);
    Bind(mode, &D::Mode, &D::SetMode);

    auto& mix = AddFloatSlider(Mix, MixLabel, MixTooltip, 1.0f / 3.0f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                               OstraCore::PARAM_DEL_MIX, 1);
    // Thirds, so the default mix sits on the grid.
    mix.SetMinorGrid(1.0f / 3.0f);
    Bind(mix, &D::Mix, &D::SetMix);

    // The formatter shows seconds, so the longest delay offered is one second.
    auto& delay = AddFloatSlider(Delay, DelayLabel, DelayTooltip, 0.15f, 0.0f, 1.0f, StringFormatters::SecondsFormatter,
                                 OstraCore::PARAM_DEL_DELAY, 0);
    Bind(delay, &D::Delay, &D::SetDelay);

    auto& feedback = AddFloatSlider(Feedback, FeedbackLabel, FeedbackTooltip, 0.5f, 0.0f, 1.0f,
                                    StringFormatters::PercentFormatter, OstraCore::PARAM_DEL_FEEDBACK, 1);
    Bind(feedback, &D::Feedback, &D::SetFeedback);

    // Bound like the sliders, but through accessors that use bool.
    auto& filter = AddSwitch(Filter, FilterLabel, FilterTooltip, false, OstraCore::PARAM_DEL_FILTER_ON, 0);
    Bind(filter, &D::Filter, &D::SetFilter);

    // The base class template adds both filter sliders from this group of texts and native
    // numbers. The callback reports whether the filter is switched on for the provider it is
    // given. Its cast is unchecked, so this parameter set must be used only with DelayEffect
    // objects.
    AddFilterSliders<D>({FilterFreqLabel, FilterFreqTooltip, OstraCore::PARAM_DEL_FILTER_FREQ, FilterQLabel,
                         FilterQTooltip, OstraCore::PARAM_DEL_FILTER_Q},
                        [](IParameterProvider* p) { return static_cast<D*>(p)->Filter(); });
    Build();
}

// The set is built on the first call rather than at program start, and lives until the program
// ends.
DelayEffectParameters& DelayEffect::StaticParameters()
{
    static DelayEffectParameters parameters;
    return parameters;
}

HashName DelayEffect::TypeName() const
{
    return EffectType::Delay;
}

int32_t DelayEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_DELAY);
}

// The order differs from that of the sliders: the mode and the three filter values come before
// mix, delay and feedback. The buffer gets no names, so this order must stay even if the panel is
// rearranged.
void DelayEffect::SerializeParameterValues(ProjectBuffer& buffer)
{
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(mode_);
    buffer.Serialize(filter_);
    buffer.Serialize(filterFreq_);
    buffer.Serialize(filterQ_);
    buffer.Serialize(mix_);
    buffer.Serialize(delay_);
    buffer.Serialize(feedback_);
}

} // namespace ostra
