/*
 * Builds the pan effect's slider and mode list and saves the two values behind them. Both are
 * bound directly to accessors of PanEffect, and the set is shared by all pan effects.
 */
#include "generators/effects/PanEffect.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

const LocalizedTexts PanEffectParameters::Texts{"PanEffectParameters",
                                                {{"PanLabel", &PanLabel},
                                                 {"PanTooltip", &PanTooltip},
                                                 {"PanModeLabel", &PanModeLabel},
                                                 {"PanModeTooltip", &PanModeTooltip}}};

PanEffectParameters::PanEffectParameters() : EffectParameters(EffectType::Pan)
{
    // Runs from -1 to 1 with 0 as the centre and default.
    auto& pan = AddFloatSlider(Pan, PanLabel, PanTooltip, 0.0f, -1.0f, 1.0f, StringFormatters::PanFormatter,
                               OstraCore::PARAM_PAN_PAN, 0);
    Bind(pan, &PanEffect::Pan, &PanEffect::SetPan);

    // Unlike the filter list this needs no translation: Balance is 0 and Pan is 1, so a mode's
    // value is also its position in LocalizedNames.
    auto& mode = AddList(PanMode, PanModeLabel, PanModeTooltip, PanModeType::Balance, PanModeType::LocalizedNames,
                         OstraCore::PARAM_PAN_MODE, 1);
    Bind(mode, &PanEffect::Mode, &PanEffect::SetMode);
    Build();
}

PanEffectParameters& PanEffect::StaticParameters()
{
    static PanEffectParameters parameters;
    return parameters;
}

HashName PanEffect::TypeName() const
{
    return EffectType::Pan;
}

int32_t PanEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_PAN);
}

void PanEffect::SerializeParameterValues(ProjectBuffer& buffer)
{
    // The base goes first, then position and mode; stored projects rely on this order.
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(pan_);
    buffer.Serialize(mode_);
}

} // namespace ostra
