/*
 * Checks the FM generators with two, three and four operators: the algorithm tables, the parameter
 * tables built from them, the starting values and the rules for changing values. The algorithm
 * tables are compared cell by cell with literal data. The expected parameter rows are generated
 * from the operator and algorithm counts, then matched by position against a live generator. The
 * remaining tests write through parameter entries or setters and read back the stored value, which
 * for an algorithm index may lie outside the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/fm/FMAlgorithms.h"
#include "generators/fm/FMClipMode.h"
#include "generators/fm/FMGeneratorKinds.h"
#include "generators/support/ChipKindTest.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "platform/formatters/StringFormatters.h"
#include "support/GeneratorKindsEnvironment.h"

// These tests stay clear of the envelope and buffer headers, whose point
// type clashes with the one the algorithm diagram uses; the envelope and
// round-trip checks of these kinds live in FMGeneratorEnvelopeTest.cpp.

namespace ostra {
namespace {

// One operator's expected place in an algorithm. Bit n of the mask stands for OP(n+1) as a target,
// so 2 feeds OP2, 6 feeds OP2 and OP3, and 0 feeds no other operator. The coordinates are its
// position in the diagram, with y growing from a modulator towards its target.
struct Cell {
    int32_t mask;
    int32_t x;
    int32_t y;
};

// The size assertions come before the indexing they protect. They leave just this helper, so a
// mismatch in one table doesn't keep the caller from checking the next.
void ExpectTable(const std::vector<FMAlgorithm>& table, const std::vector<std::vector<Cell>>& expected)
{
    ASSERT_EQ(table.size(), expected.size());
    for (size_t a = 0; a < table.size(); ++a) {
        ASSERT_EQ(table[a].size(), expected[a].size()) << "algorithm " << a;
        for (size_t op = 0; op < table[a].size(); ++op) {
            SCOPED_TRACE("algorithm " + std::to_string(a) + " OP" + std::to_string(op + 1));
            const FMAlgorithmOpInfo& info = table[a][op];
            EXPECT_EQ(info.OutputMask, expected[a][op].mask);
            EXPECT_EQ(info.Position.X(), expected[a][op].x);
            EXPECT_EQ(info.Position.Y(), expected[a][op].y);
            // OP1 is the one operator that may feed back into itself, in each algorithm. The
            // parameter table matches this by having a feedback entry for OP1 alone.
            EXPECT_EQ(info.FeedbackAllowed, op == 0);
        }
    }
}

TEST(FMAlgorithms, TablesHoldTheExpectedConnectionsCellByCell)
{
    // In the first algorithm OP1 feeds OP2 and sits above it. In the second neither feeds the
    // other, and they stand side by side.
    ExpectTable(FMAlgorithms::Algorithms2Op, {{{2, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 1, 0}}});
    // In the third row OP1 and OP2 both carry mask 4 and feed OP3. They stand in columns 0 and 2
    // so that OP3 can be placed between them in column 1.
    ExpectTable(FMAlgorithms::Algorithms3Op, {
                                                 {{2, 0, 0}, {4, 0, 1}, {0, 0, 2}},
                                                 {{2, 0, 0}, {0, 0, 1}, {0, 1, 1}},
                                                 {{4, 0, 0}, {4, 2, 0}, {0, 1, 1}},
                                                 {{6, 1, 0}, {0, 0, 1}, {0, 2, 1}},
                                                 {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}},
                                             });
    // The order of the rows matters, since a generator stores its algorithm as an index into this
    // table. In each row an operator feeds only operators with a higher number, so there are no
    // loops apart from OP1's own feedback. In the fifth row, for example, OP1 feeds OP2, whose
    // mask 12 (4 + 8) feeds OP3 and OP4.
    ExpectTable(FMAlgorithms::Algorithms4Op, {
                                                 {{2, 0, 0}, {4, 0, 1}, {8, 0, 2}, {0, 0, 3}},
                                                 {{4, 0, 0}, {4, 2, 0}, {8, 1, 1}, {0, 1, 2}},
                                                 {{2, 0, 0}, {8, 0, 1}, {8, 2, 1}, {0, 1, 2}},
                                                 {{2, 0, 0}, {4, 0, 1}, {0, 0, 2}, {0, 1, 2}},
                                                 {{2, 1, 0}, {12, 1, 1}, {0, 0, 2}, {0, 2, 2}},
                                                 {{2, 0, 0}, {0, 0, 1}, {8, 1, 0}, {0, 1, 1}},
                                                 {{4, 0, 0}, {4, 2, 0}, {0, 1, 1}, {0, 3, 1}},
                                                 {{8, 0, 0}, {8, 1, 0}, {8, 2, 0}, {0, 1, 1}},
                                                 {{2, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1}},
                                                 {{14, 1, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1}},
                                                 {{6, 1, 0}, {8, 0, 1}, {8, 2, 1}, {0, 1, 2}},
                                                 {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}},
                                             });

    // Addresses are compared, so the lookup must hand out the static table itself and not a copy.
    EXPECT_EQ(FMAlgorithms::GetAlgorithms(2), &FMAlgorithms::Algorithms2Op);
    EXPECT_EQ(FMAlgorithms::GetAlgorithms(3), &FMAlgorithms::Algorithms3Op);
    EXPECT_EQ(FMAlgorithms::GetAlgorithms(4), &FMAlgorithms::Algorithms4Op);
    // A count outside 2 to 4 gives null, so a caller with an unchecked count has to test the
    // result.
    for (int32_t count : {0, 1, 5, -1})
        EXPECT_EQ(FMAlgorithms::GetAlgorithms(count), nullptr) << count;
}

// One expected row of the parameter table; the shared adders' own rows
// are checked by id and position only.
struct Row {
    std::string id;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f;
    float min = 0.0f;
    float max = 1.0f;
    // Zero is expected for entries that name no native parameter, such as the algorithm and the
    // envelopes.
    uint32_t native = 0;
    int32_t column = 0;
    uint32_t flags = 0;
    // The zero-based operator that the entry belongs to, or -1 for an entry of the whole
    // generator.
    int32_t arrayIndex = -1;
    // Null means that the formatter is not checked, not that the entry must have none.
    const StringFormatter* formatter = nullptr;
    bool shared = false;
};

// The fields left at their defaults here are not expectations, because the table test stops
// comparing a shared row after its id.
Row Shared(const char* id)
{
    Row row;
    row.id = id;
    row.shared = true;
    return row;
}

// Builds the rows in the exact order of the table: seven leading rows, eight for each operator,
// then thirteen closing ones. This gives 36, 44 and 52 entries for two, three and four operators.
// A new parameter must be added at its own position, or the ids after it no longer match.
std::vector<Row> ExpectedRows(int32_t numOperators, int32_t numAlgorithms)
{
    using F = StringFormatters;
    const auto I = ParameterType::Integer;
    const auto R = ParameterType::Float;
    std::vector<Row> rows{
        {"AlgorithmControl", I, 0, 0, 1, 0, 0, 0, -1, nullptr},
        {"Algorithm", I, 0, 0, float(numAlgorithms - 1), 0, 1, 0, -1, &F::FloatFormatter0},
        Shared("Volume"),
        Shared("Pan"),
        {"LfoFrequency", R, 6, 0, 100, OstraCore::PARAM_FM_LFO_FREQ, 1, 0, -1, &F::FrequencyFormatter},
        {"ClipMode", I, 1, 0, 2, OstraCore::PARAM_FM_CLIP_MODE, 0, 0, -1, &F::FloatFormatter0},
        {"FeedbackOP1", R, 0, 0, 4, OstraCore::PARAM_FM_OP_FEEDBACK, 1, 30, 0, nullptr},
    };
    // The ids count operators from one and the array index counts from zero, so LevelOP1 has index
    // 0. Feedback is missing from this group because it exists for OP1 alone and is listed above.
    for (int32_t op = 0; op < numOperators; ++op) {
        const std::string n = std::to_string(op + 1);
        const std::vector<Row> group{
            {"EnvelopeOP" + n, R, 1, 0, 1, 0, 0, 23809, op, &F::FloatFormatter3},
            {"LevelOP" + n, R, 1, 0, 1, OstraCore::PARAM_FM_OP_GAIN, 0, 31, op, &F::GainFormatter},
            {"CurveOP" + n, R, 0, -1, 1, 0, 1, 1057026, op, &F::FloatFormatter3},
            {"OctaveOP" + n, I, 0, -4, 4, OstraCore::PARAM_FM_OP_OCTAVE, 0, 30, op, &F::FloatFormatter0},
            {"SemitoneOP" + n, I, 0, -6, 6, OstraCore::PARAM_FM_OP_SEMI, 1, 30, op, &F::FloatFormatter0},
            {"CentOP" + n, R, 0, -1, 1, OstraCore::PARAM_FM_OP_CENT, 1, 30, op, &F::CentsFractionFormatter},
            {"TremoloOP" + n, R, 0, 0, 1, OstraCore::PARAM_FM_OP_TREMOLO, 0, 31, op, &F::GainFormatter},
            {"VibratoOP" + n, R, 0, 0, 1, OstraCore::PARAM_FM_OP_VIBRATO, 0, 31, op, &F::CentsFormatter},
        };
        rows.insert(rows.end(), group.begin(), group.end());
    }
    for (const char* id : {"Transpose", "Tune", "Group", "BasePitch"})
        rows.push_back(Shared(id));
    rows.push_back({"LowPass", R, 8000, 0, 24000, OstraCore::PARAM_FM_LOW_PASS_FREQ, 0, 0, -1, &F::FrequencyFormatter});
    rows.push_back({"HighPass", R, 16, 2, 100, OstraCore::PARAM_FM_HIGH_PASS_FREQ, 1, 0, -1, &F::FrequencyFormatter});
    for (const char* id : {"BlendMode", "BlendAlpha", "PerNoteVelocity", "PerNoteTune", "PerNoteAfterTouch",
                           "PerNoteGeneratorGroup", "PerNotePan"})
        rows.push_back(Shared(id));
    return rows;
}

class FMGeneratorTest : public testing::ChipKindTest {
protected:
    FMGeneratorTest() : ChipKindTest("Bell") {}

    // Hides the base's template so that tests name just the kind. The qualified call is needed to
    // reach that template from here.
    FMGenerator& Create(HashName kind) { return ChipKindTest::Create<FMGenerator>(kind); }

    // Looks an entry up by its text id, which lets tests build names such as LevelOP3. A
    // misspelled id throws, which fails the test with the id in its message and avoids
    // dereferencing null.
    static ParameterInfo& Param(FMGenerator& generator, const std::string& id)
    {
        ParameterInfo* info = generator.Parameters().Find(HashName(id));
        if (!info)
            throw std::out_of_range(id);
        return *info;
    }
};

TEST_F(FMGeneratorTest, ParameterTablesFollowTheExpectedOrderAndValues)
{
    const struct {
        HashName kind;
        int32_t operators;
        int32_t algorithms;
    } kinds[] = {{GeneratorType::FM2Op, 2, 2}, {GeneratorType::FM3Op, 3, 5}, {GeneratorType::FM4Op, 4, 12}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind.ToString());
        FMGenerator& generator = Create(kind.kind);
        const ParameterSet& set = generator.Parameters();
        EXPECT_EQ(set.Id(), kind.kind.hash);
        EXPECT_EQ(generator.NumOperators(), kind.operators);
        EXPECT_EQ(generator.NativeType(), int32_t(OstraCore::TYPE_FM));
        const std::vector<Row> rows = ExpectedRows(kind.operators, kind.algorithms);
        // The counts must match before the loop, which uses one index for both lists.
        ASSERT_EQ(set.Count(), int32_t(rows.size()));
        for (int32_t i = 0; i < set.Count(); ++i) {
            const Row& row = rows[size_t(i)];
            const ParameterInfo& info = set[i];
            SCOPED_TRACE(row.id);
            // Stops at the first wrong id, since one missing or extra entry shifts the rows after
            // it and would report each of them as well.
            ASSERT_EQ(info.Id(), HashName(row.id).hash);
            if (row.shared)
                continue;
            EXPECT_EQ(info.Type(), row.type);
            EXPECT_FLOAT_EQ(info.DefaultValue().Float(), row.defaultValue);
            // The limits are asked for with the generator, because the entry's getters take the
            // object that they are read for.
            EXPECT_FLOAT_EQ(info.GetMinValue(&generator), row.min);
            EXPECT_FLOAT_EQ(info.GetMaxValue(&generator), row.max);
            EXPECT_EQ(info.NativeParameter(), int32_t(row.native));
            EXPECT_EQ(info.Column(), row.column);
            EXPECT_EQ(uint32_t(info.Flags()), row.flags);
            EXPECT_EQ(info.ArrayIndex(), row.arrayIndex);
            if (row.formatter) {
                EXPECT_EQ(info.Formatter(), row.formatter);
            }
        }
        EXPECT_EQ(set[0].CustomControl(), "FMAlgorithmControl");
        EXPECT_TRUE(set[0].LocalizedName().empty());
        // Fixed positions work for the three kinds because the seven leading rows come before the
        // operator groups, which puts ClipMode at 5 regardless of the operator count.
        EXPECT_EQ(set[5].GetListItems(&generator).size(), size_t(FMClipMode::Count));
        EXPECT_EQ(generator.AlgorithmParameter(), &set[1]);
        // No shared volume envelope and no band-limiting parameters.
        EXPECT_EQ(set.Find(GeneratorParameters::Envelope), nullptr);
        EXPECT_EQ(set.Find(GeneratorParameters::BlipTrebleAtt), nullptr);
        EXPECT_EQ(set.Find(HashName("FeedbackOP2")), nullptr);
    }
    // The id array counts from zero, so element 3 belongs to OP4.
    EXPECT_EQ(FMGeneratorParameters::Level[3].hash, HashName("LevelOP4").hash);
}

TEST_F(FMGeneratorTest, KindsNameTheirTypeAndTable)
{
    const struct {
        HashName kind;
        const std::vector<FMAlgorithm>* table;
    } kinds[] = {{GeneratorType::FM2Op, &FMAlgorithms::Algorithms2Op},
                 {GeneratorType::FM3Op, &FMAlgorithms::Algorithms3Op},
                 {GeneratorType::FM4Op, &FMAlgorithms::Algorithms4Op}};
    for (const auto& kind : kinds) {
        std::unique_ptr<Generator> loaded = GeneratorType::CreateForLoading(kind.kind);
        // The cast is unchecked and relies on the kinds listed above creating FM generators. A
        // kind of another family must not be added to this list.
        auto& fm = static_cast<FMGenerator&>(*loaded);
        EXPECT_EQ(fm.TypeName(), kind.kind);
        // Equal data pointers mean that the generator refers to the static table's own storage and
        // holds no copy of it.
        EXPECT_EQ(fm.Algorithms().data(), kind.table->data());
        // Made for loading: every level 1, nothing else, no envelopes.
        EXPECT_TRUE(fm.Envelopes().empty());
        EXPECT_EQ(fm.AlgorithmIndex(), 0);
        for (int32_t op = 0; op < fm.NumOperators(); ++op) {
            EXPECT_FLOAT_EQ(fm.GetOpLevel(op), 1.0f);
            EXPECT_FLOAT_EQ(fm.GetOpFeeback(op), 0.0f);
        }
        // These match the defaults in the parameter table (8000, 16 and 6), so a generator made
        // for loading and a reset entry agree.
        EXPECT_FLOAT_EQ(fm.LowPass(), 8000.0f);
        EXPECT_FLOAT_EQ(fm.HighPass(), 16.0f);
        EXPECT_FLOAT_EQ(fm.LfoFrequency(), 6.0f);
        EXPECT_EQ(fm.ClipMode(), FMClipMode::EachCarrier);
    }
}

TEST_F(FMGeneratorTest, DefaultPresetsSetTheirOwnValues)
{
    // A newly created generator gets a playable preset, unlike one made for loading, where the
    // levels are 1 and the feedback is 0. OP1 is turned down to 0.09 and OP2 raised by one octave
    // in each kind. With three or four operators the chosen algorithm has OP1 feeding the others.
    const struct {
        HashName kind;
        int32_t algorithm;
        std::vector<float> levels;
        std::vector<int32_t> octaves;
    } cases[] = {
        {GeneratorType::FM2Op, 0, {0.09f, 1.0f}, {0, 1}},
        {GeneratorType::FM3Op, 3, {0.09f, 1.0f, 1.0f}, {0, 1, 0}},
        {GeneratorType::FM4Op, 9, {0.09f, 1.0f, 0.25f, 1.0f}, {0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.ToString());
        FMGenerator& fm = Create(c.kind);
        EXPECT_EQ(fm.AlgorithmIndex(), c.algorithm);
        // 4 is the upper end of the feedback range, so the presets start at full feedback.
        EXPECT_FLOAT_EQ(fm.GetOpFeeback(0), 4.0f);
        for (int32_t op = 0; op < fm.NumOperators(); ++op) {
            EXPECT_FLOAT_EQ(fm.GetOpLevel(op), c.levels[size_t(op)]) << op;
            EXPECT_EQ(fm.GetOpOctave(op), c.octaves[size_t(op)]) << op;
            EXPECT_EQ(fm.GetOpSemitones(op), 0);
        }
        EXPECT_EQ(fm.Envelopes().size(), size_t(2 * fm.NumOperators()));
    }
    // Algorithm 9 of four operators: OP1 modulates all the others.
    EXPECT_EQ(Create(GeneratorType::FM4Op).Algorithm()[0].OutputMask, 14);
}

TEST_F(FMGeneratorTest, ValueRulesClampWhereTheyShould)
{
    FMGenerator& fm3 = Create(GeneratorType::FM3Op);
    FMGenerator& fm4 = Create(GeneratorType::FM4Op);
    // Rounding goes away from zero at the half: 2.5 becomes 3 and -2.5 becomes -3. Values out of
    // range stop at the nearest limit, such as -9 semitones at -6. NAN needs a rule of its own, as
    // it compares false with both limits, and is expected to become 0.
    const struct {
        FMGenerator* generator;
        const char* id;
        ParameterValue input;
        ParameterValue stored;
    } cases[] = {
        // The algorithm is stored as given; only the control stops at the end.
        {&fm3, "Algorithm", int32_t(7), int32_t(7)},
        {&fm3, "Algorithm", 2.5f, int32_t(3)},
        {&fm4, "SemitoneOP2", int32_t(-9), int32_t(-6)},
        {&fm4, "OctaveOP2", int32_t(-9), int32_t(-4)},
        {&fm4, "OctaveOP1", -2.5f, int32_t(-3)},
        {&fm4, "FeedbackOP1", 7.0f, 4.0f},
        {&fm4, "CentOP1", 2.0f, 1.0f},
        {&fm4, "LevelOP3", -1.0f, 0.0f},
        {&fm4, "TremoloOP4", 3.0f, 1.0f},
        {&fm4, "VibratoOP2", NAN, 0.0f},
        {&fm4, "HighPass", 0.0f, 2.0f},
        {&fm4, "LowPass", 30000.0f, 24000.0f},
        {&fm4, "LfoFrequency", 101.0f, 100.0f},
        {&fm4, "Pan", -3.0f, -1.0f},
        {&fm4, "ClipMode", int32_t(2), int32_t(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ParameterInfo& info = Param(*c.generator, c.id);
        info.SetValue(c.generator, c.input);
        // Compared exactly, which works for floats here because a clamped value is the limit
        // itself and not the result of arithmetic.
        EXPECT_EQ(info.GetValue(c.generator), c.stored);
    }
    // Reading an algorithm past the table gives its last entry, not a crash.
    fm3.SetAlgorithmIndex(7);
    // The index stays at 7 while the lookup is held within the five entries and returns the last,
    // index 4. Code that indexes the table itself must apply the same limit.
    EXPECT_EQ(&fm3.Algorithm(), &FMAlgorithms::Algorithms3Op.back());
    fm3.SetAlgorithmIndex(-5);
    EXPECT_EQ(&fm3.Algorithm(), &FMAlgorithms::Algorithms3Op.front());

    FMGenerator& fm2 = Create(GeneratorType::FM2Op);
    // The setters clamp by themselves, so callers that bypass the parameter entries get the same
    // limits. Operators are numbered from zero here: SetOpOctave(1, -9) changes OP2 and stores -4.
    fm2.SetOpFeeback(0, 7.0f);
    EXPECT_FLOAT_EQ(fm2.GetOpFeeback(0), 4.0f);
    fm2.SetOpOctave(1, -9);
    EXPECT_EQ(fm2.GetOpOctave(1), -4);
    fm2.SetOpCents(0, 2.0f);
    EXPECT_FLOAT_EQ(fm2.GetOpCents(0), 1.0f);
}

TEST_F(FMGeneratorTest, FeedbackIsEditableOnlyWhereTheAlgorithmAllowsIt)
{
    FMGenerator& fm = Create(GeneratorType::FM4Op);
    ParameterInfo& feedback = Param(fm, "FeedbackOP1");
    for (int32_t algorithm = 0; algorithm < 12; ++algorithm) {
        // Editability depends on the current algorithm, so the index is set before each query. The
        // twelve algorithms of four operators each allow feedback on OP1, hence the same answer
        // throughout the loop. A new algorithm that forbids it would need its own expectation
        // here.
        fm.SetAlgorithmIndex(algorithm);
        EXPECT_TRUE(feedback.IsEditable(&fm)) << algorithm;
    }
}

} // namespace
} // namespace ostra
