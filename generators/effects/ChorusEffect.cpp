/*
 * Sets up the chorus sliders and limits the values they control. Each slider is bound to a getter
 * and setter of ChorusEffect, and the setters apply the same ranges again, so callers that bypass
 * the sliders are limited too. The parameter set is created on first use and shared by the effect
 * objects, which hold only their own four values.
 */
#include "generators/effects/ChorusEffect.h"

#include "ostracore/binding/OstraCore.h"
#include "generators/ClampOrLow.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

// The keys are matched to the static strings by address, so the strings must outlive this table;
// as static members they do.
const LocalizedTexts ChorusEffectParameters::Texts{"ChorusEffectParameters",
                                                   {{"MixLabel", &MixLabel},
                                                    {"MixTooltip", &MixTooltip},
                                                    {"RateLabel", &RateLabel},
                                                    {"RateTooltip", &RateTooltip},
                                                    {"DepthLabel", &DepthLabel},
                                                    {"DepthTooltip", &DepthTooltip},
                                                    {"FeedbackLabel", &FeedbackLabel},
                                                    {"FeedbackTooltip", &FeedbackTooltip}}};

ChorusEffectParameters::ChorusEffectParameters() : EffectParameters(EffectType::Chorus)
{
    using C = ChorusEffect;
    auto& mix = AddFloatSlider(Mix, MixLabel, MixTooltip, 0.5f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                               OstraCore::PARAM_CHO_MIX, 0);
    Bind(mix, &C::Mix, &C::SetMix);

    auto& rate = AddFloatSlider(Rate, RateLabel, RateTooltip, 0.25f, 0.1f, 2.0f,
                                StringFormatters::FrequencyFloatFormatter, OstraCore::PARAM_CHO_RATE, 1);
    // The rate starts at 0.1, yet the grid is based at 0, so its lines do not inherit the odd
    // offset.
    SetGridMin(rate, 0.0f);
    Bind(rate, &C::Rate, &C::SetRate);

    // A new chorus starts at 0.25 while a reset gives 0.5.
    auto& depth = AddFloatSlider(Depth, DepthLabel, DepthTooltip, 0.5f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                                 OstraCore::PARAM_CHO_DEPTH, 0);
    Bind(depth, &C::Depth, &C::SetDepth);

    auto& feedback = AddFloatSlider(Feedback, FeedbackLabel, FeedbackTooltip, 0.0f, 0.0f, 0.5f,
                                    StringFormatters::PercentFormatter, OstraCore::PARAM_CHO_FEEDBACK, 1);
    // The grid is laid out up to 1 although the slider ends at 0.5.
    SetGridMax(feedback, 1.0f);
    Bind(feedback, &C::Feedback, &C::SetFeedback);
    Build();
}

// The set is built by the first call, and the language guarantees a single construction even if
// several threads make that call together.
ChorusEffectParameters& ChorusEffect::StaticParameters()
{
    static ChorusEffectParameters parameters;
    return parameters;
}

HashName ChorusEffect::TypeName() const
{
    return EffectType::Chorus;
}

int32_t ChorusEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_CHORUS);
}

// NaN becomes 0 here, where std::clamp would have returned it unchanged.
void ChorusEffect::SetMix(float value)
{
    mix_ = ClampOrLow(value, 0.0f, 1.0f);
}

// The limits repeat those of the rate slider and must change with them. A value of 5 is stored as
// 2, and both 0 and NaN are stored as 0.1.
void ChorusEffect::SetRate(float value)
{
    rate_ = ClampOrLow(value, 0.1f, 2.0f);
}

void ChorusEffect::SetDepth(float value)
{
    depth_ = ClampOrLow(value, 0.0f, 1.0f);
}

void ChorusEffect::SetFeedback(float value)
{
    feedback_ = ClampOrLow(value, 0.0f, 0.5f);
}

// The values follow the base class's in slider order. They carry no names, so moving a line would
// assign stored numbers to the wrong fields.
void ChorusEffect::SerializeParameterValues(ProjectBuffer& buffer)
{
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(mix_);
    buffer.Serialize(rate_);
    buffer.Serialize(depth_);
    buffer.Serialize(feedback_);
}

} // namespace ostra
