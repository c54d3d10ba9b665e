/*
 * Gives each kind its operator count, algorithm table, shared parameter set and starting sound. An
 * instrument constructor sizes the operator arrays in the base, then calls CreateDefaults(), which
 * makes the envelopes and comes back to the kind's SetDefaultPreset(). The presets share one core:
 * OP1 at level 0.09 and feedback 4 modulates OP2 an octave higher.
 */
#include "generators/fm/FMGeneratorKinds.h"

#include "generators/fm/FMAlgorithms.h"
#include "model/instruments/GeneratorType.h"

namespace ostra {

namespace {

// Operator envelope shapes of the default presets: every kind starts with
// a short modulator on OP1 and a decaying carrier on OP2.
const fm::OperatorEnvelopeShape ModulatorEnvelope{0.02f, -0.8f, 0.015f, std::nullopt, 0.7f, 1.5f, 1.0f};
const fm::OperatorEnvelopeShape CarrierEnvelope{0.1f, -0.8f, 1.25f, 1.0f, 0.0f, 0.01f, std::nullopt};
const fm::OperatorEnvelopeShape SustainedEnvelope{0.03f, std::nullopt, 0.5f, std::nullopt, 1.0f, 0.0f, std::nullopt};
const fm::OperatorEnvelopeShape ShortEnvelope{0.05f, -0.8f, 0.04f, std::nullopt, 0.8f, 0.1f, 1.0f};

} // namespace

FM2OpGenerator::FM2OpGenerator(ostra::Instrument* instrument, int32_t id) : FMGenerator(instrument, id, 2)
{
    CreateDefaults();
}

FMGeneratorParameters& FM2OpGenerator::StaticParameters()
{
    // Constructed on first use, so the parameter set exists before the first generator asks for
    // it; its count must match NumOperators().
    static FMGeneratorParameters parameters(GeneratorType::FM2Op, 2);
    return parameters;
}

HashName FM2OpGenerator::TypeName() const
{
    return GeneratorType::FM2Op;
}

std::span<const FMAlgorithm> FM2OpGenerator::Algorithms() const
{
    // The span refers to a static table, so it stays valid without a copy.
    return FMAlgorithms::Algorithms2Op;
}

void FM2OpGenerator::SetDefaultPreset()
{
    // Row 0 is the chain OP1 into OP2, leaving OP2 as the only carrier.
    SetAlgorithmIndex(0);
    SetOpFeeback(0, 4.0f);
    SetOpLevel(0, 0.09f);
    SetOpOctave(0, 0);
    SetOpOctave(1, 1);
    ShapeOperatorEnvelope(0, ModulatorEnvelope);
    ShapeOperatorEnvelope(1, CarrierEnvelope);
}

FM3OpGenerator::FM3OpGenerator(ostra::Instrument* instrument, int32_t id) : FMGenerator(instrument, id, 3)
{
    CreateDefaults();
}

FMGeneratorParameters& FM3OpGenerator::StaticParameters()
{
    static FMGeneratorParameters parameters(GeneratorType::FM3Op, 3);
    return parameters;
}

HashName FM3OpGenerator::TypeName() const
{
    return GeneratorType::FM3Op;
}

std::span<const FMAlgorithm> FM3OpGenerator::Algorithms() const
{
    return FMAlgorithms::Algorithms3Op;
}

void FM3OpGenerator::SetDefaultPreset()
{
    // Row 3 feeds OP1 into both OP2 and OP3; OP3 stays at the base octave under the higher,
    // decaying OP2.
    SetAlgorithmIndex(3);
    SetOpFeeback(0, 4.0f);
    SetOpLevel(0, 0.09f);
    SetOpOctave(0, 0);
    SetOpOctave(1, 1);
    SetOpOctave(2, 0);
    ShapeOperatorEnvelope(0, ModulatorEnvelope);
    ShapeOperatorEnvelope(1, CarrierEnvelope);
    ShapeOperatorEnvelope(2, SustainedEnvelope);
}

FM4OpGenerator::FM4OpGenerator(ostra::Instrument* instrument, int32_t id) : FMGenerator(instrument, id, 4)
{
    CreateDefaults();
}

FMGeneratorParameters& FM4OpGenerator::StaticParameters()
{
    static FMGeneratorParameters parameters(GeneratorType::FM4Op, 4);
    return parameters;
}

HashName FM4OpGenerator::TypeName() const
{
    return GeneratorType::FM4Op;
}

std::span<const FMAlgorithm> FM4OpGenerator::Algorithms() const
{
    return FMAlgorithms::Algorithms4Op;
}

void FM4OpGenerator::SetDefaultPreset()
{
    // Row 9 feeds OP1 into the three carriers OP2, OP3 and OP4.
    SetAlgorithmIndex(9);
    SetOpFeeback(0, 4.0f);
    SetOpLevel(0, 0.09f);
    // OP3 is turned down to a quarter; OP2 and OP4 keep the initial level of 1.
    SetOpLevel(2, 0.25f);
    SetOpOctave(0, 0);
    SetOpOctave(1, 1);
    SetOpOctave(2, 0);
    SetOpOctave(3, 0);
    ShapeOperatorEnvelope(0, ModulatorEnvelope);
    ShapeOperatorEnvelope(1, CarrierEnvelope);
    ShapeOperatorEnvelope(2, ShortEnvelope);
    ShapeOperatorEnvelope(3, SustainedEnvelope);
}

} // namespace ostra
