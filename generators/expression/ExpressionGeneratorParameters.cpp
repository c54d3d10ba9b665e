/*
 * Builds the parameter set of the formula voice: the formula text, the preset list, and the
 * integer values sent to the DSP library with the formula. The set is shared by all such
 * generators, so each getter and setter casts the provider it receives and works on that object.
 * Choosing a preset goes through SetFromPreset, which replaces the formula and the values behind
 * the other parameters; changing one of those through its setter makes the preset custom.
 * Parameters common to other generators come from base class helpers.
 */
#include "generators/expression/ExpressionGeneratorParameters.h"

#include <cstdint>
#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/expression/ExpressionGenerator.h"
#include "generators/expression/ExpressionOperatorPrecedence.h"
#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/GeneratorType.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

// Unchecked cast: the provider must be an ExpressionGenerator, as it is when the set was obtained
// from one.
ExpressionGenerator& AsExpression(IParameterProvider* provider)
{
    return *static_cast<ExpressionGenerator*>(provider);
}

// Makes a delegate that lists an array's texts. It captures the array by reference, so the array
// must outlive the delegate, as the static name tables do. The texts are read at each call, so
// later changes to them show up.
template <size_t N>
GetListItemsDelegate ItemsOf(const LocalizedString (&names)[N])
{
    return [&names](IParameterProvider*) {
        std::vector<std::string> items;
        for (const auto& name : names)
            items.push_back(name.Value());
        return items;
    };
}

// 2^bits - 1 without overflow for 32 bits and beyond.
uint64_t LargestCounterValue(int bits)
{
    // Also keeps a negative count away from the shift, where it would be undefined.
    if (bits <= 0)
        return 0;
    // Shifting a 64-bit value by 64 is undefined, so the largest value is returned directly.
    if (bits >= 64)
        return UINT64_MAX;
    // 8 bits give 255, 16 give 65535 and 32 give 4294967295; the shift is done in 64 bits so that
    // the last one fits.
    return (uint64_t(1) << bits) - 1;
}

} // namespace

const LocalizedTexts ExpressionGeneratorParameters::Texts{
    "ExpressionGeneratorParameters",
    {{"ExpressionTooltip", &ExpressionTooltip},
     {"PresetLabel", &PresetLabel},
     {"PresetTooltip", &PresetTooltip},
     {"OperatorPrecedenceLabel", &OperatorPrecedenceLabel},
     {"OperatorPrecedenceTooltip", &OperatorPrecedenceTooltip},
     {"PeriodBitsLabel", &PeriodBitsLabel},
     {"PeriodBitsTooltip", &PeriodBitsTooltip},
     {"OctaveShiftLabel", &OctaveShiftLabel},
     {"OctaveShiftTooltip", &OctaveShiftTooltip},
     {"VariableXLabel", &VariableXLabel},
     {"VariableXTooltip", &VariableXTooltip},
     {"PeriodBitsFormat", &PeriodBitsFormat}}};

// Shows the bit count together with the largest counter value, for example 8 and 255.
// PeriodBitsFormat is read when a value is formatted, not when this object is built.
const IntegerFormatterLambda ExpressionGeneratorParameters::PeriodBitsFormatter(
    [](int bits) { return PeriodBitsFormat.Format(bits, std::to_string(LargestCounterValue(bits))); });

ExpressionGeneratorParameters::ExpressionGeneratorParameters() : GeneratorParameters(GeneratorType::Expression)
{
    // The default formula matches the initial text of a new generator.
    auto& text = Add(std::make_unique<ParameterInfo>(ExpressionControl, std::string(), std::string("t")));
    Place(text, GeneralTabLabel, -1);
    text.SetCustomControl("ExpressionControl");
    text.SetLocalizedTooltip(ExpressionTooltip.Value());
    text.SetNativeParameter(int32_t(OstraCore::PARAM_EXP_EXPRESSION));
    text.SetGetter([](IParameterProvider* p) { return ParameterValue(AsExpression(p).Expression()); });

    AddEnvelopeParameter(GeneralTabLabel, 0, 0.1f);
    AddVolumeParameter(GeneralTabLabel, 1, 0.1f);
    AddPanParameter(GeneralTabLabel, 0, false);

    // Works with positions in the preset list. It has no native parameter of its own: a preset
    // reaches the library through the formula and values it loads.
    auto& preset = AddInteger(Preset, PresetLabel, 0, 0, ExpressionGeneratorPreset::Count - 1);
    Place(preset, GeneralTabLabel, 1);
    preset.SetLocalizedTooltip(PresetTooltip.Value());
    preset.SetFormatter(&StringFormatters::FloatFormatter0);
    preset.SetListItems(ItemsOf(ExpressionGeneratorPreset::LocalizedNames));
    // Names x because a named preset overwrites its value as well.
    preset.SetClearControlOnChange({VariableX.hash});
    // The generator stores the preset's name, so reading has to turn it into a position.
    preset.SetGetter([](IParameterProvider* p) {
        return ParameterValue(ExpressionGeneratorPreset::GetIndexForName(AsExpression(p).Preset()));
    });
    preset.SetSetter([](IParameterProvider* p, ParameterValue v) {
        const int32_t index = v.Integer();
        // Only the list's own items name a preset.
        if (index >= 0 && index < ExpressionGeneratorPreset::Count)
            AsExpression(p).SetFromPreset(ExpressionGeneratorPreset::Names[index]);
    });

    // Here the position in the list is the stored value itself, so neither direction needs a
    // lookup.
    auto& precedence =
        AddInteger(OperatorPrecedence, OperatorPrecedenceLabel, 0, 0, ExpressionOperatorPrecedence::Count - 1);
    Place(precedence, GeneralTabLabel, 0);
    precedence.SetLocalizedTooltip(OperatorPrecedenceTooltip.Value());
    precedence.SetFormatter(&StringFormatters::FloatFormatter0);
    precedence.SetNativeParameter(int32_t(OstraCore::PARAM_EXP_OP_PRECEDENCE));
    precedence.SetListItems(ItemsOf(ExpressionOperatorPrecedence::LocalizedNames));
    precedence.SetGetter([](IParameterProvider* p) { return ParameterValue(AsExpression(p).OperatorPrecedence()); });
    precedence.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { AsExpression(p).SetOperatorPrecedence(v.Integer()); });

    // Editing is limited to 8 to 32 bits. The default is 16, while a new generator starts at 32.
    auto& periodBits = AddInteger(PeriodBits, PeriodBitsLabel, 16, 8, 32);
    Place(periodBits, GeneralTabLabel, 1);
    periodBits.SetLocalizedTooltip(PeriodBitsTooltip.Value());
    periodBits.SetFormatter(&PeriodBitsFormatter);
    periodBits.SetNativeParameter(int32_t(OstraCore::PARAM_EXP_PERIOD_BITS));
    periodBits.SetGetter([](IParameterProvider* p) { return ParameterValue(AsExpression(p).PeriodBits()); });
    periodBits.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { AsExpression(p).SetPeriodBits(v.Integer()); });

    // Whole octaves, up to four either way, with 0 for no shift.
    auto& octave = AddInteger(OctaveShift, OctaveShiftLabel, 0, -4, 4);
    Place(octave, GeneralTabLabel, 0);
    octave.SetLocalizedTooltip(OctaveShiftTooltip.Value());
    octave.SetFormatter(&StringFormatters::FloatFormatter0);
    octave.SetNativeParameter(int32_t(OstraCore::PARAM_EXP_OCTAVE));
    octave.SetGetter([](IParameterProvider* p) { return ParameterValue(AsExpression(p).OctaveShift()); });
    octave.SetSetter([](IParameterProvider* p, ParameterValue v) { AsExpression(p).SetOctaveShift(v.Integer()); });

    auto& x = AddInteger(VariableX, VariableXLabel, 0, 0, 255);
    Place(x, GeneralTabLabel, 1);
    x.SetLocalizedTooltip(VariableXTooltip.Value());
    // The grid ends at 256, one above the largest value of x, so it divides evenly: 16 minor steps
    // of 16 and 4 major steps of 64. Ending at 255 would leave the last step short.
    x.SetMinGridValue([](IParameterProvider*) { return 0.0f; });
    x.SetMaxGridValue([](IParameterProvider*) { return 256.0f; });
    x.SetMinorGrid(16.0f);
    x.SetMajorGrid(64.0f);
    x.SetFormatter(&StringFormatters::FloatFormatter0);
    x.SetNativeParameter(int32_t(OstraCore::PARAM_EXP_VAR_X));
    x.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    x.SetGetter([](IParameterProvider* p) { return ParameterValue(AsExpression(p).VariableX()); });
    x.SetSetter([](IParameterProvider* p, ParameterValue v) { AsExpression(p).SetVariableX(v.Integer()); });

    AddPitchParameters();
    AddBlipBufferParameters(false, BlipBufferSettings::DefaultTrebleAtt, BlipBufferSettings::DefaultTrebleFreq,
                            16.0f);
    AddBlendParameters();
    AddPerNoteParameters(true, 1.0f);
    // Runs after the shared pitch, blip buffer, blend and per-note parameters have joined the ones
    // above.
    Build();
}

} // namespace ostra
