/*
 * Builds the reverb's parameter set and saves the reverb's four values. The constructor adds a
 * custom control and four sliders from 0 to 1, each bound to a getter and setter of
 * FreeverbEffect, and finishes with Build(). One set serves all reverbs, so the bindings receive
 * the effect they act on at each call.
 */
#include "generators/effects/FreeverbEffect.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

// Pairs each text's key with the address of its string. A new label needs an entry here as well as
// its declaration in the header.
const LocalizedTexts FreeverbEffectParameters::Texts{"FreeverbEffectParameters",
                                                     {{"MixLabel", &MixLabel},
                                                      {"MixTooltip", &MixTooltip},
                                                      {"RoomSizeLabel", &RoomSizeLabel},
                                                      {"RoomSizeTooltip", &RoomSizeTooltip},
                                                      {"DampLabel", &DampLabel},
                                                      {"DampTooltip", &DampTooltip},
                                                      {"WidthLabel", &WidthLabel},
                                                      {"WidthTooltip", &WidthTooltip}}};

FreeverbEffectParameters::FreeverbEffectParameters() : EffectParameters(EffectType::Freeverb)
{
    using F = FreeverbEffect;
    auto& control = AddCustomControl(Control, "FreeverbControl", -1);
    // The maximum is a constant 0, whichever effect is asked.
    control.SetMaxValue([](IParameterProvider*) { return 0.0f; });

    // The default of one third equals the member's initializer, so a new reverb and a reset one
    // agree on the mix. The last argument is the column: mix and damp go to column 0, room size
    // and width to column 1.
    auto& mix = AddFloatSlider(Mix, MixLabel, MixTooltip, 1.0f / 3.0f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                               OstraCore::PARAM_FREEVERB_MIX, 0);
    Bind(mix, &F::Mix, &F::SetMix);

    // A new reverb starts at 0.5 while a reset gives 0.7.
    auto& roomSize = AddFloatSlider(RoomSize, RoomSizeLabel, RoomSizeTooltip, 0.7f, 0.0f, 1.0f,
                                    StringFormatters::PercentFormatter, OstraCore::PARAM_FREEVERB_ROOM_SIZE, 1);
    Bind(roomSize, &F::RoomSize, &F::SetRoomSize);

    auto& damp = AddFloatSlider(Damp, DampLabel, DampTooltip, 0.5f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                                OstraCore::PARAM_FREEVERB_DAMP, 0);
    Bind(damp, &F::Damp, &F::SetDamp);

    auto& width = AddFloatSlider(Width, WidthLabel, WidthTooltip, 1.0f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                                 OstraCore::PARAM_FREEVERB_WIDTH, 1);
    Bind(width, &F::Width, &F::SetWidth);
    // Comes last, once every parameter has been added and bound.
    Build();
}

FreeverbEffectParameters& FreeverbEffect::StaticParameters()
{
    // Built on the first call and kept until the program ends; the language makes this
    // initialization safe when threads race for it.
    static FreeverbEffectParameters parameters;
    return parameters;
}

HashName FreeverbEffect::TypeName() const
{
    return EffectType::Freeverb;
}

int32_t FreeverbEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_FREEVERB);
}

void FreeverbEffect::SerializeParameterValues(ProjectBuffer& buffer)
{
    // Base values first, then these four in a fixed order that stored projects depend on.
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(mix_);
    buffer.Serialize(roomSize_);
    buffer.Serialize(damp_);
    buffer.Serialize(width_);
}

} // namespace ostra
