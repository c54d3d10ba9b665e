/*
 * Checks the envelopes that new FM generators receive, then the way their values are stored.
 * Generators are created by kind name and handled through the base class, with parameters looked
 * up by their ids. The last test goes one level lower and serializes the bare value block, so that
 * it can write operator counts and algorithm indices that don't match the reader's.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "generators/fm/FMGeneratorStorage.h"
#include "generators/fm/FMGeneratorValues.h"
#include "generators/support/ProjectRoundTrip.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/base/CorruptedDataError.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "support/GeneratorKindsEnvironment.h"

// The FM kinds' envelopes and stored form, reached through the Generator
// base and the parameter system: the FM class headers cannot meet the
// envelope and buffer headers in one source file.

namespace ostra {
namespace {

// The expected form of one operator's ADSR envelope. A power left empty means that the operator
// keeps the one from the Lead preset, while times and sustain are always given.
struct Shape {
    float attack;
    float decay;
    float sustain;
    float release;
    std::optional<float> attackPower;
    std::optional<float> decayPower;
    std::optional<float> releasePower;
};

// Modulator describes OP1 and Carrier OP2 in each kind. Sustained describes the last operator of
// the three- and four-operator kinds, and Short is used for OP3 of four.
const Shape Modulator{0.02f, 0.015f, 0.7f, 1.5f, -0.8f, std::nullopt, 1.0f};
const Shape Carrier{0.1f, 1.25f, 0.0f, 0.01f, -0.8f, 1.0f, std::nullopt};
const Shape Sustained{0.03f, 0.5f, 1.0f, 0.0f, std::nullopt, std::nullopt, std::nullopt};
const Shape Short{0.05f, 0.04f, 0.8f, 0.1f, -0.8f, std::nullopt, 1.0f};

TEST(FMGeneratorEnvelopes, NewGeneratorsGetTwoEnvelopesPerOperatorShapedByTheirPreset)
{
    Project project;
    Instrument* instrument = project.CreateInstrument("Keys");
    // The fallback powers are read from the preset itself, so a change to the Lead curve doesn't
    // need its numbers repeated here.
    AdsrEnvelope lead;
    lead.SetFromPreset(AdsrEnvelopePreset::Lead);

    const struct {
        HashName kind;
        std::vector<Shape> shapes;
    } cases[] = {
        {GeneratorType::FM2Op, {Modulator, Carrier}},
        {GeneratorType::FM3Op, {Modulator, Carrier, Sustained}},
        {GeneratorType::FM4Op, {Modulator, Carrier, Short, Sustained}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.ToString());
        Generator& generator = *instrument->CreateGenerator(c.kind);
        const auto& envelopes = generator.Envelopes();
        // Asserted first because the loop below indexes up to 2 * op + 1, which is 7 for four
        // operators.
        ASSERT_EQ(envelopes.size(), 2 * c.shapes.size());
        for (size_t op = 0; op < c.shapes.size(); ++op) {
            SCOPED_TRACE("OP" + std::to_string(op + 1));
            const std::string n = std::to_string(op + 1);
            // ADSR of the operator, then its curve, operator by operator.
            auto* adsr = dynamic_cast<AdsrEnvelope*>(envelopes[2 * op].get());
            auto* curve = dynamic_cast<CurveEnvelope*>(envelopes[2 * op + 1].get());
            ASSERT_NE(adsr, nullptr);
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(adsr->Parameter()->Id(), HashName("EnvelopeOP" + n).hash);
            EXPECT_EQ(curve->Parameter()->Id(), HashName("CurveOP" + n).hash);
            EXPECT_GE(adsr->Id(), 100);
            // Consecutive ids show that an operator's curve takes its id directly after its ADSR.
            // Creating the ADSRs first and the curves afterwards would break this.
            EXPECT_EQ(curve->Id(), adsr->Id() + 1);

            const Shape& shape = c.shapes[op];
            EXPECT_NEAR(adsr->AttackTime(), shape.attack, 1e-6f);
            EXPECT_NEAR(adsr->DecayTime(), shape.decay, 1e-6f);
            EXPECT_NEAR(adsr->ReleaseTime(), shape.release, 1e-6f);
            EXPECT_FLOAT_EQ(adsr->SustainGain(), shape.sustain);
            EXPECT_FLOAT_EQ(adsr->HoldTime(), 0.0f);
            EXPECT_FLOAT_EQ(adsr->AttackPower(), shape.attackPower.value_or(lead.AttackPower()));
            EXPECT_FLOAT_EQ(adsr->DecayPower(), shape.decayPower.value_or(lead.DecayPower()));
            EXPECT_FLOAT_EQ(adsr->ReleasePower(), shape.releasePower.value_or(lead.ReleasePower()));
            // The preset reads Custom even for Sustained, which keeps the three Lead powers,
            // because its times and sustain are set separately.
            EXPECT_EQ(adsr->Preset(), AdsrEnvelopePreset::Custom);

            EXPECT_EQ(curve->Preset(), CurveEnvelopePreset::FMSine.hash);
            EXPECT_FLOAT_EQ(curve->PresetMin(), -1.0f);
            EXPECT_FLOAT_EQ(curve->PresetMax(), 1.0f);
            EXPECT_EQ(curve->Units(), EnvelopeUnits::Phase);
        }
    }
}

// Values are written through the parameter entries and compared through them again after loading.
// The edits touch different operators, so a mixed-up array or index changes at least one result.
// Algorithm 4 is the last one of three operators, which checks that the upper end is not cut off.
TEST(FMGeneratorEnvelopes, GeneratorsSaveAndLoadBackEqual)
{
    Project project;
    Instrument* instrument = project.CreateInstrument("Keys");
    Generator& original = *instrument->CreateGenerator(GeneratorType::FM3Op);
    const struct {
        const char* id;
        ParameterValue value;
    } edits[] = {{"Algorithm", int32_t(4)}, {"LowPass", 12000.0f}, {"HighPass", 40.0f}, {"LfoFrequency", 3.5f},
                 {"Pan", 0.25f},            {"ClipMode", int32_t(2)}, {"LevelOP3", 0.5f}, {"OctaveOP2", int32_t(-2)},
                 {"SemitoneOP3", int32_t(5)}, {"CentOP1", -0.5f},     {"TremoloOP2", 0.3f}, {"VibratoOP3", 0.7f}};
    for (const auto& edit : edits)
        original.Parameters().Find(HashName(edit.id))->SetValue(&original, edit.value);

    const std::vector<uint8_t> saved = testing::SaveGenerator(project, original);
    std::unique_ptr<Generator> loaded = GeneratorType::CreateForLoading(GeneratorType::FM3Op);
    testing::LoadGenerator(project, saved, *loaded);

    for (const auto& info : original.Parameters()) {
        // An entry without a getter has no value to compare and is passed over.
        if (info->HasGetter()) {
            EXPECT_EQ(info->GetValue(loaded.get()), info->GetValue(&original)) << info->ToString();
        }
    }
    EXPECT_EQ(loaded->Envelopes().size(), original.Envelopes().size());
    // Saving the loaded generator again must give identical bytes, which also covers envelope
    // contents that the size check doesn't look at.
    EXPECT_EQ(testing::SaveGenerator(project, *loaded), saved);
}

// Stored operator arrays of the wrong length and algorithm indices outside
// the table are damage; the loader keeps every operator index valid.
TEST(FMGeneratorStorage, LoadedArraysFitTheOperatorCountAndTheAlgorithmFitsTheTable)
{
    // The reader below expects four operators and five algorithms, so its last valid index is 4. A
    // stored 11 is therefore reduced to 4 and -3 raised to 0, while 2 and 4 stay as they are. The
    // operator counts cover too few, too many, none and an exact match.
    const struct {
        int32_t storedOperators;
        int32_t storedAlgorithm;
        int32_t expectedAlgorithm;
    } cases[] = {{2, 11, 4}, {6, -3, 0}, {0, 2, 2}, {4, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedOperators);
        FMGeneratorValues stored;
        stored.CreateOperatorArrays(c.storedOperators);
        stored.algorithm = c.storedAlgorithm;
        for (float& level : stored.levels)
            level = 0.5f;
        ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
        // The writer is given its own operator count and twelve algorithms, so that 11 is valid
        // when written and out of range only for the reader.
        fm::SerializeValues(save, stored, c.storedOperators, 12);

        FMGeneratorValues loaded;
        ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), 20, ProjectBufferFlags::None);
        fm::SerializeValues(load, loaded, 4, 5);
        EXPECT_EQ(loaded.algorithm, c.expectedAlgorithm);
        for (const auto* array : {&loaded.feedbacks, &loaded.tremolos, &loaded.vibratos, &loaded.cents})
            EXPECT_EQ(array->size(), 4u);
        EXPECT_EQ(loaded.octaves.size(), 4u);
        EXPECT_EQ(loaded.semis.size(), 4u);
        ASSERT_EQ(loaded.levels.size(), 4u);
        // Operators present in the data keep 0.5, and those that were missing get the level 1.0.
        // With two stored, OP3 and OP4 are filled in; with six stored, the last two are dropped.
        for (int32_t op = 0; op < 4; ++op)
            EXPECT_FLOAT_EQ(loaded.levels[size_t(op)], op < c.storedOperators ? 0.5f : 1.0f) << op;
    }

    // A truncated record fails the load instead of reading past the end.
    FMGeneratorValues stored;
    stored.CreateOperatorArrays(4);
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    fm::SerializeValues(save, stored, 4, 12);
    const auto bytes = save.GetBufferSpan();
    // The shortened copy is a named local so that it outlives the buffer that reads from it.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    FMGeneratorValues loaded;
    ProjectLoadBuffer load(nullptr, cut, 20, ProjectBufferFlags::None);
    // Writer and reader agree on four operators and twelve algorithms here, which leaves the
    // missing three bytes as the reason to throw.
    EXPECT_THROW(fm::SerializeValues(load, loaded, 4, 12), CorruptedDataError);
}

} // namespace
} // namespace ostra
