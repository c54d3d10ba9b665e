/*
 * Keeps one software FM voice's values in range and hands them to serialization. The setters here
 * clamp before storing, and operator values sit in arrays sized at construction by the kind's
 * operator count. A newly added generator also gets its envelopes and preset through
 * CreateDefaults(), which relies on the kind's virtual methods.
 */
#include "generators/fm/FMGenerator.h"

#include <algorithm>

#include "ostracore/binding/OstraCore.h"
#include "generators/ClampOrLow.h"
#include "generators/fm/FMGeneratorParameters.h"
#include "generators/fm/FMGeneratorStorage.h"
#include "model/parameters/ParameterSet.h"

namespace ostra {

FMGenerator::FMGenerator(int32_t numOperators)
{
    // The count comes in as an argument because NumOperators() is pure virtual and cannot be
    // called while this base is being constructed.
    values_.CreateOperatorArrays(numOperators);
}

FMGenerator::FMGenerator(ostra::Instrument* instrument, int32_t id, int32_t numOperators)
    : Generator(instrument, id)
{
    values_.CreateOperatorArrays(numOperators);
}

void FMGenerator::CreateDefaults()
{
    for (int32_t op = 0; op < NumOperators(); ++op) {
        // Both lookups are dereferenced, so the kind's parameter set must hold an envelope and a
        // curve for each of its operators.
        const ParameterInfo* level = Parameters().Find(FMGeneratorParameters::EnvelopeOP[size_t(op)]);
        const ParameterInfo* curve = Parameters().Find(FMGeneratorParameters::Curve[size_t(op)]);
        fm::CreateOperatorEnvelopes(*this, *level, *curve);
    }
    // Last, because the presets shape the envelopes made above.
    SetDefaultPreset();
}

void FMGenerator::ShapeOperatorEnvelope(int32_t op, const fm::OperatorEnvelopeShape& shape)
{
    fm::ShapeOperatorEnvelope(FindParamEnvelope(FMGeneratorParameters::EnvelopeOP[size_t(op)]), shape);
}

int32_t FMGenerator::NativeType() const
{
    return int32_t(OstraCore::TYPE_FM);
}

const FMAlgorithm& FMGenerator::Algorithm() const
{
    const std::span<const FMAlgorithm> table = Algorithms();
    const int32_t last = int32_t(table.size()) - 1;
    // With the two-operator table last is 1, so a stored index of 7 reads as row 1; the stored
    // value itself stays unchanged.
    return table[size_t(std::clamp(values_.algorithm, 0, last))];
}

const ParameterInfo* FMGenerator::AlgorithmParameter() const
{
    return Parameters().Find(FMGeneratorParameters::Algorithm);
}

void FMGenerator::SetLowPass(float hertz)
{
    values_.lowPass = ClampOrLow(hertz, 0.0f, 24000.0f);
}

void FMGenerator::SetHighPass(float hertz)
{
    values_.highPass = ClampOrLow(hertz, 2.0f, 100.0f);
}

void FMGenerator::SetLfoFrequency(float hertz)
{
    values_.lfoFreq = ClampOrLow(hertz, 0.0f, 100.0f);
}

void FMGenerator::SetPan(float value)
{
    values_.pan = ClampOrLow(value, -1.0f, 1.0f);
}

void FMGenerator::SetOpLevel(int32_t op, float value)
{
    // at() throws std::out_of_range for an operator the kind does not have.
    values_.levels.at(size_t(op)) = ClampOrLow(value, 0.0f, 1.0f);
}

void FMGenerator::SetOpFeeback(int32_t op, float value)
{
    values_.feedbacks.at(size_t(op)) = ClampOrLow(value, 0.0f, 4.0f);
}

void FMGenerator::SetOpTremoloAmount(int32_t op, float value)
{
    values_.tremolos.at(size_t(op)) = ClampOrLow(value, 0.0f, 1.0f);
}

void FMGenerator::SetOpVibratoAmount(int32_t op, float value)
{
    values_.vibratos.at(size_t(op)) = ClampOrLow(value, 0.0f, 1.0f);
}

void FMGenerator::SetOpOctave(int32_t op, int32_t value)
{
    values_.octaves.at(size_t(op)) = std::clamp(value, -4, 4);
}

void FMGenerator::SetOpSemitones(int32_t op, int32_t value)
{
    values_.semis.at(size_t(op)) = std::clamp(value, -6, 6);
}

void FMGenerator::SetOpCents(int32_t op, float value)
{
    values_.cents.at(size_t(op)) = ClampOrLow(value, -1.0f, 1.0f);
}

void FMGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    fm::SerializeValues(buffer, values_, NumOperators(), int32_t(Algorithms().size()));
}

} // namespace ostra
