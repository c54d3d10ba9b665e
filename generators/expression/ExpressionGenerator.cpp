/*
 * Keeps the formula voice's state consistent with the preset it names. Editing the formula or one
 * of its values marks the preset custom, while choosing a named preset replaces them all and keeps
 * the name. Loading writes the fields directly, so it does not count as an edit.
 */
#include "generators/expression/ExpressionGenerator.h"

#include <utility>

#include "ostracore/binding/OstraCore.h"
#include "generators/ClampOrLow.h"
#include "generators/expression/ExpressionOperatorPrecedence.h"
#include "generators/expression/ExpressionText.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

ExpressionGenerator::ExpressionGenerator(ostra::Instrument* instrument, int32_t id) : Generator(instrument, id)
{
    // The virtual Parameters() call resolves to this class's own set here. The result of Find is
    // dereferenced at once, so the envelope parameter must be in that set.
    CreateEnvelope(EnvelopeType::Adsr, *Parameters().Find(GeneratorParameters::Envelope), false);
}

ExpressionGeneratorParameters& ExpressionGenerator::StaticParameters()
{
    static ExpressionGeneratorParameters parameters;
    return parameters;
}

HashName ExpressionGenerator::TypeName() const
{
    return GeneratorType::Expression;
}

int32_t ExpressionGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_EXPRESSION);
}

void ExpressionGenerator::SetExpression(const std::string& text)
{
    // Bounded before the comparison, so a text that is cut down to the current one changes nothing
    // and the preset keeps its name.
    std::string bounded = ExpressionText::Bound(text);
    if (bounded == expression_)
        return;
    expression_ = std::move(bounded);
    MarkCustomPreset();
}

void ExpressionGenerator::SetOperatorPrecedence(int32_t value)
{
    // Marks the preset custom even if the value is the same as before.
    operatorPrecedence_ = value;
    MarkCustomPreset();
}

void ExpressionGenerator::SetVariableX(int32_t value)
{
    varX_ = value;
    MarkCustomPreset();
}

void ExpressionGenerator::SetPeriodBits(int32_t value)
{
    periodBits_ = value;
    MarkCustomPreset();
}

void ExpressionGenerator::SetOctaveShift(int32_t value)
{
    octaveShift_ = value;
    MarkCustomPreset();
}

void ExpressionGenerator::SetPan(float value)
{
    // Pan is not part of a preset, so moving it leaves the preset's name alone.
    pan_ = ClampOrLow(value, -1.0f, 1.0f);
}

void ExpressionGenerator::SetFromPreset(HashName preset)
{
    preset_ = preset;
    // Custom has no data to load; the present formula and values stay.
    if (preset == ExpressionGeneratorPreset::Custom)
        return;
    const auto& data = ExpressionGeneratorPreset::GetPresetDataForName(preset);
    // The fields are assigned directly because the setters would turn the name just stored back
    // into Custom.
    expression_ = data.Expression;
    varX_ = data.VarX;
    // A preset with no positive period gets the full 32 bits: 0 becomes 32, while 16 stays 16.
    periodBits_ = data.PeriodBits > 0 ? data.PeriodBits : 32;
    octaveShift_ = data.Octave;
    operatorPrecedence_ = ExpressionOperatorPrecedence::Cpp;
}

void ExpressionGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    // This sequence is the stored layout and must stay the same for reading and writing.
    Generator::SerializeParameterValues(buffer);
    buffer.Serialize(varX_);
    buffer.Serialize(octaveShift_);
    buffer.Serialize(periodBits_);
    buffer.Serialize(preset_);
    buffer.Serialize(operatorPrecedence_);
    buffer.Serialize(expression_);
    // Stored text is outside input; it is bounded as an edit would be.
    if (buffer.IsReading() && !ExpressionText::IsAcceptable(expression_))
        expression_ = ExpressionText::Bound(expression_);
    buffer.Serialize(pan_);
    blipSettings_.Serialize(buffer);
}

} // namespace ostra
