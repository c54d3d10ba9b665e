/*
 * Builds the reverb's parameter set from a table of five rows that share one range, formatter and
 * set of flags. A loop turns each row into a ParameterInfo and binds it to the matching getter and
 * setter of DattorroVerbEffect. StaticParameters creates the set on its first call and returns the
 * same one afterwards.
 */
#include "generators/effects/DattorroVerbEffect.h"

#include <memory>

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/EffectType.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

constexpr ParameterFlags ReverbFlags = ParameterFlags::AllowAdsrEnvelope | ParameterFlags::AllowCurveEnvelope |
                                       ParameterFlags::AllowSequenceEnvelope | ParameterFlags::AllowAutomationTrack;
// Pins the combined value, so renumbering one of the flags stops the build instead of silently
// changing what the parameters allow.
static_assert(ReverbFlags == ParameterFlags(15));

} // namespace

const LocalizedTexts ReverbEffectParameters::Texts{"ReverbEffectParameters",
                                                   {{"MixLabel", &MixLabel},
                                                    {"DecayLabel", &DecayLabel},
                                                    {"DampingLabel", &DampingLabel},
                                                    {"PreDelayLabel", &PreDelayLabel},
                                                    {"PreFilterLabel", &PreFilterLabel}}};

ReverbEffectParameters::ReverbEffectParameters() : EffectParameters(EffectType::DattorroVerb)
{
    using D = DattorroVerbEffect;
    // What differs between the parameters. The member pointers let one loop bind different
    // accessors, which works because all of them take and return float.
    struct Row {
        HashName id;
        const LocalizedString* label;
        float defaultValue;
        uint32_t nativeParameter;
        float (D::*get)() const;
        void (D::*set)(float);
    };
    const Row rows[] = {
        {Mix, &MixLabel, 1.0f / 3.0f, OstraCore::PARAM_DREV_MIX, &D::Mix, &D::SetMix},
        {Decay, &DecayLabel, 0.4f, OstraCore::PARAM_DREV_DECAY, &D::Decay, &D::SetDecay},
        {Damping, &DampingLabel, 0.1f, OstraCore::PARAM_DREV_DAMPING, &D::Damping, &D::SetDamping},
        {PreDelay, &PreDelayLabel, 0.1f, OstraCore::PARAM_DREV_PREDELAY, &D::PreDelay, &D::SetPreDelay},
        {PreFilter, &PreFilterLabel, 0.7f, OstraCore::PARAM_DREV_PREFILTER, &D::PreFilter, &D::SetPreFilter},
    };
    for (const Row& row : rows) {
        // Added directly rather than through a slider helper, so the range, formatter, flags and
        // native number have to be set by hand below. The label text is read at this point, when
        // the set is first built.
        auto& info = Add(std::make_unique<ParameterInfo>(row.id, row.label->Value(), row.defaultValue));
        // The range callbacks ignore the provider: all five values run from 0 to 1.
        info.SetMinValue([](IParameterProvider*) { return 0.0f; });
        info.SetMaxValue([](IParameterProvider*) { return 1.0f; });
        info.SetFormatter(&StringFormatters::PercentFormatter);
        info.SetFlags(ReverbFlags);
        info.SetNativeParameter(int32_t(row.nativeParameter));
        Bind(info, row.get, row.set);
    }
    Build();
}

ReverbEffectParameters& DattorroVerbEffect::StaticParameters()
{
    static ReverbEffectParameters parameters;
    return parameters;
}

HashName DattorroVerbEffect::TypeName() const
{
    return EffectType::DattorroVerb;
}

int32_t DattorroVerbEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_DATTORROVERB);
}

} // namespace ostra
