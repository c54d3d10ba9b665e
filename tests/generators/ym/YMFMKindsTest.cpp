/*
 * Runs the YM2612, YM3812 and YMF262 FM generators through the same checks, mostly by way of their
 * common base class. Expected parameter rows, default patches, algorithm graphs and register
 * ranges are written out as data, and loops compare them with a generator of the matching kind.
 * The kinds share one set of getters and setters but differ in operator count, register ranges and
 * which registers exist, so the tests look at clamping and at setters that must do nothing. The
 * last group saves generators and loads them back, including records written by another kind.
 * Several expected tables are matched by position, so their order is part of what is tested.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/support/ProjectRoundTrip.h"
#include "generators/ym/YM2612FMGenerator.h"
#include "generators/ym/YM3812FMGenerator.h"
#include "generators/ym/YMF262FMGenerator.h"
#include "model/instruments/BlipBufferSettings.h"
#include "model/base/CorruptedDataError.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using P = YMFMGeneratorParameters;
using F = ParameterFlags;

// ---------------------------------------------------------------------------
// Parameter tables

struct Row {
    // One expected entry of a parameter table. Its position in the list counts as much as its
    // fields, because ParameterTablesInOrder compares by index.
    int32_t id;
    ParameterType type = ParameterType::Integer;
    float defaultValue = 0.0f;
    float min = NAN; // NaN: no range to check
    float max = NAN;
    F flags = F::None;
    uint32_t native = 0;
    // Zero-based operator, or -1 for a parameter that belongs to the whole generator.
    int32_t arrayIndex = -1;
    int32_t column = 0;
    // An empty name means an ordinary value entry. It also decides whether a getter is expected:
    // entries drawn by a custom control have none.
    const char* control = "";
    // Rows of the shared generator adders: only id, type and default.
    bool shared = false;
};

// Bounds are floats because the table's limits are compared as floats, even for integer
// parameters. Pass -1 as op for a value the operators share.
Row Int(int32_t id, float def, float min, float max, F flags, uint32_t native, int32_t op, int32_t column)
{
    return {id, ParameterType::Integer, def, min, max, flags, native, op, column};
}

// The default is stored as 1 or 0 since the test reads it through Float(). NaN limits switch off
// the range check.
Row Bool(int32_t id, bool def, F flags, uint32_t native, int32_t op, int32_t column)
{
    return {id, ParameterType::Boolean, def ? 1.0f : 0.0f, NAN, NAN, flags, native, op, column};
}

// Builds the row of a custom control, which holds no value of its own: column -1, no native
// parameter, no flags, and the type and default that Row starts with.
Row Control(int32_t id, const char* control, int32_t op)
{
    Row row{id};
    row.arrayIndex = op;
    row.column = -1;
    row.control = control;
    return row;
}

constexpr F Hide = F::HideInProjectExplorer;
constexpr F Overrides = F::AllowAllOverridesNoAdsr;

// What every FM table ends with, after its own rows.
void AppendTrailingRows(std::vector<Row>& rows)
{
    // Captures the caller's vector by reference and appends at once, so the order of the calls
    // below is the expected order in the table.
    const auto shared = [&rows](int32_t id, ParameterType type, float defaultValue) {
        Row row{id, type, defaultValue};
        row.shared = true;
        rows.push_back(row);
    };
    constexpr auto Float = ParameterType::Float;
    constexpr auto Integer = ParameterType::Integer;
    shared(GeneratorParameters::Transpose, Float, 0.0f);
    shared(GeneratorParameters::Tune, Float, 0.0f);
    shared(GeneratorParameters::Group, Integer, 0.0f);
    shared(GeneratorParameters::BasePitch, Integer, -1.0f);
    shared(GeneratorParameters::BlipTrebleAtt, Float, 0.56f);
    shared(GeneratorParameters::BlipTrebleFreq, Float, 14000.0f);
    shared(GeneratorParameters::BlipBass, Float, 16.0f);
    // This is the default the table declares. Generators actually start with cooldown on, as
    // BothConstructorsGiveTheDefaultPatch checks.
    shared(GeneratorParameters::BlipCooldown, ParameterType::Boolean, 0.0f);
    shared(GeneratorParameters::BlendMode, Integer, 0.0f);
    shared(GeneratorParameters::BlendAlpha, Float, 1.0f);
    shared(GeneratorParameters::PerNoteVelocity, Float, 1.0f);
    shared(GeneratorParameters::PerNoteTune, Float, 0.0f);
    shared(GeneratorParameters::PerNoteAfterTouch, Float, 0.0f);
    shared(GeneratorParameters::PerNoteGeneratorGroup, Integer, 0.0f);
}

// Gives 69 rows: 6 for the whole generator, 12 for each of four operators, one for feedback and 14
// shared ones at the end. The defaults are those declared in the table and not the starting patch:
// the first attack rate is 31 here, but a new generator starts with 14. The LFO likewise declares
// 0 and starts at -1.
std::vector<Row> Opn2Rows()
{
    std::vector<Row> rows{
        Control(P::AlgorithmControl, "FMAlgorithmControl", -1),
        Int(P::Algorithm, 0, 0, 7, F::None, OstraCore::PARAM_YMFM_ALGORITHM, -1, 0),
        Int(GeneratorParameters::HardPan, 0, -1, 1, Overrides, OstraCore::PARAM_YMFM_PAN, -1, 1),
        Int(P::TremoloScale, 0, 0, 3, F::None, OstraCore::PARAM_YMFM_AMS, -1, 0),
        Int(P::VibratoScale, 0, 0, 7, F::None, OstraCore::PARAM_YMFM_PMS, -1, 0),
        Int(P::Lfo, 0, -1, 7, F::None, OstraCore::PARAM_YMFM_LFO, -1, 1),
    };
    for (int32_t op = 0; op < 4; ++op) {
        const size_t i = size_t(op);
        rows.push_back(Control(P::EnvelopeControl[i], "YMFMEnvelopeControl", op));
        rows.push_back(Int(P::AttackRate[i], 31, 0, 31, Hide, OstraCore::PARAM_YMFM_OP_ATTACK_RATE, op, 0));
        rows.push_back(Int(P::DecayRate[i], 0, 0, 31, Hide, OstraCore::PARAM_YMFM_OP_DECAY_RATE, op, 0));
        rows.push_back(Int(P::SustainRate[i], 0, 0, 31, Hide, OstraCore::PARAM_YMFM_OP_SUSTAIN_RATE, op, 0));
        rows.push_back(Int(P::SustainLevel[i], 15, 0, 15, Hide, OstraCore::PARAM_YMFM_OP_SUSTAIN_LEVEL, op, 0));
        rows.push_back(Int(P::ReleaseRate[i], 15, 0, 15, Hide, OstraCore::PARAM_YMFM_OP_RELEASE_RATE, op, 0));
        rows.push_back(Int(P::Level[i], 0, 0, 127, F(33554462), OstraCore::PARAM_YMFM_OP_LEVEL, op, 0));
        rows.push_back(Int(P::FreqRatio[i], 1, 0, 15, Overrides, OstraCore::PARAM_YMFM_OP_FREQ_RATIO, op, 0));
        rows.push_back(Int(P::Detune[i], 0, 0, 7, Overrides, OstraCore::PARAM_YMFM_OP_DETUNE, op, 0));
        rows.push_back(Int(P::KeyScaleRate[i], 0, 0, 3, Overrides, OstraCore::PARAM_YMFM_OP_KEY_SCALE_RATE, op, 0));
        rows.push_back(Int(P::SsgEnvelope[i], 0, 0, 8, F(536870912), OstraCore::PARAM_YMFM_OP_SSG_ENVELOPE, op, 1));
        rows.push_back(Bool(P::Tremolo[i], false, F::None, OstraCore::PARAM_YMFM_OP_AM, op, 1));
        // Feedback is a single value for the generator, hence op -1, yet its row comes directly
        // after those of the first operator. Moving it out of the loop would shift the expected
        // position of the rows that follow.
        if (op == 0)
            rows.push_back(Int(P::Feedback, 0, 0, 7, Overrides, OstraCore::PARAM_YMFM_FEEDBACK, -1, 1));
    }
    AppendTrailingRows(rows);
    return rows;
}

// Covers both OPL kinds. Two operators give 4 + 2 * 13 + 1 + 14 = 45 rows, four give 5 + 4 * 13 +
// 1 + 14 = 72. The operator count also stands for the kind, since the pan row and the layout
// columns depend on it. The algorithms argument is a count, so the highest index is one less,
// while waveformMax is already the highest value.
std::vector<Row> OplRows(int32_t operators, int32_t algorithms, int32_t waveformMax)
{
    const bool opl3 = operators == 4;
    std::vector<Row> rows{
        Control(P::AlgorithmControl, "FMAlgorithmControl", -1),
        Int(P::Algorithm, 0, 0, float(algorithms - 1), F::None, OstraCore::PARAM_YMFM_ALGORITHM, -1, opl3 ? 0 : 1),
    };
    if (opl3)
        rows.push_back(Int(GeneratorParameters::HardPan, 0, -1, 1, Overrides, OstraCore::PARAM_YMFM_PAN, -1, 0));
    rows.push_back(Int(P::TremoloScale, 0, 0, 1, F::None, OstraCore::PARAM_YMFM_AMS, -1, opl3 ? 1 : 0));
    rows.push_back(Int(P::VibratoScale, 0, 0, 1, F::None, OstraCore::PARAM_YMFM_PMS, -1, opl3 ? 1 : 0));
    for (int32_t op = 0; op < operators; ++op) {
        const size_t i = size_t(op);
        rows.push_back(Control(P::EnvelopeControl[i], "YMFMEnvelopeControl", op));
        rows.push_back(Int(P::AttackRate[i], 15, 0, 15, Hide, OstraCore::PARAM_YMFM_OP_ATTACK_RATE, op, 0));
        rows.push_back(Int(P::DecayRate[i], 0, 0, 15, Hide, OstraCore::PARAM_YMFM_OP_DECAY_RATE, op, 0));
        // Sustain is a switch on these kinds, although the generator keeps it in the same integer
        // register that the YM2612 uses for a rate of 0 to 31.
        rows.push_back(Bool(P::SustainRate[i], true, Hide, OstraCore::PARAM_YMFM_OP_SUSTAIN_RATE, op, 0));
        rows.push_back(Int(P::SustainLevel[i], 15, 0, 15, Hide, OstraCore::PARAM_YMFM_OP_SUSTAIN_LEVEL, op, 0));
        rows.push_back(Int(P::ReleaseRate[i], 15, 0, 15, Hide, OstraCore::PARAM_YMFM_OP_RELEASE_RATE, op, 0));
        rows.push_back(Int(P::Level[i], 0, 0, 63, F(33554462), OstraCore::PARAM_YMFM_OP_LEVEL, op, 0));
        rows.push_back(Int(P::FreqRatio[i], 1, 0, 15, Overrides, OstraCore::PARAM_YMFM_OP_FREQ_RATIO, op, 0));
        // Also a switch here, where the YM2612 table has a range of 0 to 3 under the same id.
        rows.push_back(Bool(P::KeyScaleRate[i], false, F::None, OstraCore::PARAM_YMFM_OP_KEY_SCALE_RATE, op, 0));
        rows.push_back(
            Int(P::KeyScaleLevel[i], 0, 0, 3, Overrides, OstraCore::PARAM_YMFM_OP_KEY_SCALE_LEVEL, op, 0));
        rows.push_back(Int(P::Waveform[i], 0, 0, float(waveformMax), F(536870912),
                           OstraCore::PARAM_YMFM_OP_WAVEFORM, op, 1));
        rows.push_back(Bool(P::Tremolo[i], false, F::None, OstraCore::PARAM_YMFM_OP_AM, op, 1));
        rows.push_back(Bool(P::Vibrato[i], false, F::None, OstraCore::PARAM_YMFM_OP_PM, op, 1));
        if (op == 0)
            rows.push_back(Int(P::Feedback, 0, 0, 7, Overrides, OstraCore::PARAM_YMFM_FEEDBACK, -1, 0));
    }
    AppendTrailingRows(rows);
    return rows;
}

// What the looping tests need to know about a kind. The rows are held as a function, so they are
// built when the table test calls it and not while Kinds is being initialized.
struct KindCase {
    const char* name;
    HashName type;
    uint32_t native;
    std::function<std::vector<Row>()> rows;
};

// GeneratorsComeBackFromAProjectFile creates generators in this order and compares them by index.
// A new kind added here also joins the table test and both round-trip tests, but needs its own
// entries in the default, algorithm and range cases.
const KindCase Kinds[] = {
    {"YM2612", GeneratorType::YM2612FM, OstraCore::TYPE_YMFM_YM2612, Opn2Rows},
    {"YM3812", GeneratorType::YM3812FM, OstraCore::TYPE_YMFM_YM3812, [] { return OplRows(2, 2, 3); }},
    {"YMF262", GeneratorType::YMF262FM, OstraCore::TYPE_YMFM_YMF262, [] { return OplRows(4, 4, 7); }},
};

TEST(YMFMKinds, ParameterTablesInOrder)
{
    for (const KindCase& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        // Makes a generator that stands alone, with no instrument or project, which is enough to
        // read its table.
        std::unique_ptr<Generator> generator = GeneratorType::CreateForLoading(kind.type);
        ASSERT_EQ(generator->TypeName(), kind.type);
        EXPECT_EQ(uint32_t(generator->NativeType()), kind.native);
        const ParameterSet& set = generator->Parameters();
        EXPECT_EQ(set.Id(), kind.type.hash);
        const std::vector<Row> rows = kind.rows();
        // Asserted first, because the loop indexes the set by the positions of the expected rows.
        ASSERT_EQ(set.Count(), int32_t(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const ParameterInfo& info = set[int32_t(i)];
            SCOPED_TRACE("row " + std::to_string(i + 1));
            // A wrong id means the rows are out of step, so comparing the remaining fields would
            // only produce noise.
            ASSERT_EQ(info.Id(), row.id);
            EXPECT_EQ(info.Type(), row.type);
            if (!std::isnan(row.defaultValue)) {
                EXPECT_FLOAT_EQ(info.DefaultValue().Float(), row.defaultValue);
            }
            if (!std::isnan(row.min)) {
                // Limits are asked for with a generator because GetMinValue and GetMaxValue take
                // the instance. Testing min for NaN is enough, as the row builders set both limits
                // or neither.
                EXPECT_FLOAT_EQ(info.GetMinValue(generator.get()), row.min);
                EXPECT_FLOAT_EQ(info.GetMaxValue(generator.get()), row.max);
            }
            // Shared rows leave flags, native id and column at the defaults of Row, so going on
            // would compare values nobody filled in.
            if (row.shared)
                continue;
            EXPECT_EQ(info.Flags(), row.flags);
            EXPECT_EQ(uint32_t(info.NativeParameter()), row.native);
            EXPECT_EQ(info.ArrayIndex(), row.arrayIndex);
            EXPECT_EQ(info.Column(), row.column);
            EXPECT_EQ(info.CustomControl(), row.control);
            EXPECT_EQ(info.HasGetter(), row.control[0] == '\0');
        }
        // Volume has no entry here, yet the generator does hold one: SavedGeneratorsLoadEqual sets
        // it and finds it again after loading.
        for (HashName absent : {GeneratorParameters::Volume, GeneratorParameters::Envelope, P::Patch})
            EXPECT_EQ(set.Find(absent), nullptr);
    }
}

// ---------------------------------------------------------------------------
// Construction and default patches

struct OperatorValues {
    // Element i belongs to operator i + 1. The case table fills these by position, so changing the
    // order of the members would silently mix up registers of the same type.
    std::vector<int32_t> ar, dr, sr, sl, rr, tl, mult, ksr;
    std::vector<bool> vib;
};

// Reads as many operators as the kind has. The vectors are later compared whole, so a wrong
// operator count fails as well as a wrong value.
OperatorValues ValuesOf(const YMFMGenerator& g)
{
    OperatorValues v;
    for (int32_t op = 0; op < g.MaxNumOperators(); ++op) {
        v.ar.push_back(g.GetOpAttackRate(op));
        v.dr.push_back(g.GetOpDecayRate(op));
        v.sr.push_back(g.GetOpSustainRate(op));
        v.sl.push_back(g.GetOpSustainLevel(op));
        v.rr.push_back(g.GetOpReleaseRate(op));
        v.tl.push_back(g.GetOpLevel(op));
        v.mult.push_back(g.GetOpFrequencyRatio(op));
        v.ksr.push_back(g.GetOpKeyScaleRate(op));
        v.vib.push_back(g.GetOpVibrato(op));
    }
    return v;
}

// The starting patch expected of a kind. Values that are the same for the listed kinds are checked
// directly in the test and not repeated here.
struct DefaultCase {
    HashName type;
    int32_t algorithm, feedback, vibratoScale;
    OperatorValues ops;
};

TEST(YMFMKinds, BothConstructorsGiveTheDefaultPatch)
{
    // In the YMF262 patch the first two operators match the YM3812 one, and the last two have
    // attack rate 0 and level 63, the greatest attenuation in that register.
    const DefaultCase cases[] = {
        {GeneratorType::YM2612FM, 5, 7, 0,
         {{14, 13, 15, 17}, {14, 11, 14, 13}, {1, 0, 0, 0}, {1, 15, 1, 0}, {3, 13, 8, 14}, {28, 1, 17, 0},
          {2, 4, 2, 2}, {2, 0, 0, 0}, {false, false, false, false}}},
        {GeneratorType::YM3812FM, 0, 7, 1,
         {{8, 8}, {2, 1}, {1, 1}, {1, 0}, {1, 7}, {29, 0}, {1, 1}, {0, 0}, {false, true}}},
        {GeneratorType::YMF262FM, 2, 7, 1,
         {{8, 8, 0, 0}, {2, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {1, 7, 0, 0}, {29, 0, 63, 63}, {1, 1, 0, 0},
          {0, 0, 0, 0}, {false, true, false, false}}},
    };
    Project project;
    Instrument* instrument = project.CreateInstrument("FM");
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.type.hash);
        // The two ways to get a generator: one stands alone, as a loader needs it, and one is
        // added to an instrument. Both go through the same checks below, so a default set on only
        // one path is caught. The second is a plain pointer that the test does not free.
        std::unique_ptr<Generator> loaded = GeneratorType::CreateForLoading(c.type);
        Generator* added = instrument->CreateGenerator(c.type);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Instrument(), instrument);
        for (Generator* generator : {loaded.get(), added}) {
            const auto& g = static_cast<const YMFMGenerator&>(*generator);
            EXPECT_EQ(g.AlgorithmIndex(), c.algorithm);
            EXPECT_EQ(g.Feedback(), c.feedback);
            EXPECT_EQ(g.VibratoScale(), c.vibratoScale);
            // -1 is the off state; 0 is already a running LFO at its lowest rate.
            EXPECT_EQ(g.Lfo(), -1);
            EXPECT_EQ(g.TremoloScale(), 0);
            EXPECT_EQ(g.YMHardPan(), 0);
            EXPECT_EQ(g.Patch(), 0);
            EXPECT_EQ(g.BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
            EXPECT_TRUE(g.Envelopes().empty());
            const OperatorValues v = ValuesOf(g);
            EXPECT_EQ(v.ar, c.ops.ar);
            EXPECT_EQ(v.dr, c.ops.dr);
            EXPECT_EQ(v.sr, c.ops.sr);
            EXPECT_EQ(v.sl, c.ops.sl);
            EXPECT_EQ(v.rr, c.ops.rr);
            EXPECT_EQ(v.tl, c.ops.tl);
            EXPECT_EQ(v.mult, c.ops.mult);
            EXPECT_EQ(v.ksr, c.ops.ksr);
            EXPECT_EQ(v.vib, c.ops.vib);
            for (int32_t op = 0; op < g.MaxNumOperators(); ++op) {
                // Zero is expected for registers the kind lacks too, for example detune on the OPL
                // kinds.
                EXPECT_EQ(g.GetOpDetune(op), 0);
                EXPECT_EQ(g.GetOpSsgEnvelope(op), 0);
                EXPECT_EQ(g.GetOpWaveform(op), 0);
                EXPECT_EQ(g.GetOpKeyScaleLevel(op), 0);
                EXPECT_FALSE(g.GetOpTremolo(op));
                EXPECT_FALSE(g.GetOpRectified(op));
            }
            EXPECT_EQ(g.AlgorithmParameter(), g.Parameters().Find(P::Algorithm));
            // Compares addresses: Algorithm() has to refer to the entry inside the kind's table
            // and not to a copy.
            EXPECT_EQ(&g.Algorithm(), &g.Algorithms()[size_t(c.algorithm)]);
        }
    }
}

// ---------------------------------------------------------------------------
// Algorithm tables: per operator (output mask, column, row); operator 1
// alone may feed back.

struct AlgorithmCase {
    HashName type;
    // Indexed by algorithm, then operator, then mask, column and row.
    std::vector<std::vector<std::array<int32_t, 3>>> algorithms;
};

TEST(YMFMKinds, AlgorithmTables)
{
    // Bit n of a mask means the output goes into operator n + 1, and 0 means it modulates none and
    // is heard. In the first YM2612 algorithm 2, 4, 8, 0 chain the four operators in order. In its
    // sixth, 14 = 2 + 4 + 8 lets operator 1 feed the other three, which are all heard.
    const AlgorithmCase cases[] = {
        {GeneratorType::YM2612FM,
         {{{2, 0, 0}, {4, 0, 1}, {8, 0, 2}, {0, 0, 3}},
          {{4, 2, 0}, {4, 0, 0}, {8, 1, 1}, {0, 1, 2}},
          {{8, 2, 1}, {4, 0, 0}, {8, 0, 1}, {0, 1, 2}},
          {{2, 2, 0}, {8, 2, 1}, {8, 0, 1}, {0, 1, 2}},
          {{2, 1, 0}, {0, 1, 1}, {8, 0, 0}, {0, 0, 1}},
          {{14, 1, 0}, {0, 2, 1}, {0, 1, 1}, {0, 0, 1}},
          {{2, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1}},
          {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}}},
        {GeneratorType::YM3812FM, {{{2, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 1, 0}}}},
        {GeneratorType::YMF262FM,
         {{{2, 0, 0}, {4, 0, 1}, {8, 0, 2}, {0, 0, 3}},
          {{2, 1, 0}, {0, 1, 1}, {8, 0, 0}, {0, 0, 1}},
          {{0, 1, 2}, {4, 0, 0}, {8, 0, 1}, {0, 0, 2}},
          {{0, 2, 1}, {4, 1, 0}, {0, 1, 1}, {0, 0, 1}}}},
    };
    for (const AlgorithmCase& c : cases) {
        std::unique_ptr<Generator> generator = GeneratorType::CreateForLoading(c.type);
        const auto& g = static_cast<const YMFMGenerator&>(*generator);
        ASSERT_EQ(g.Algorithms().size(), c.algorithms.size());
        for (size_t a = 0; a < c.algorithms.size(); ++a) {
            const FMAlgorithm& algorithm = g.Algorithms()[a];
            // Both the expected data and the algorithm are indexed by operator below, so their
            // lengths must agree with the kind first.
            ASSERT_EQ(algorithm.size(), size_t(g.MaxNumOperators()));
            for (size_t op = 0; op < algorithm.size(); ++op) {
                SCOPED_TRACE("algorithm " + std::to_string(a) + " operator " + std::to_string(op + 1));
                EXPECT_EQ(algorithm[op].OutputMask, c.algorithms[a][op][0]);
                EXPECT_EQ(algorithm[op].Position.x, c.algorithms[a][op][1]);
                EXPECT_EQ(algorithm[op].Position.y, c.algorithms[a][op][2]);
                EXPECT_EQ(algorithm[op].FeedbackAllowed, op == 0);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Register clamps

using Setter = std::function<void(YMFMGenerator&, int32_t)>;
using Getter = std::function<int32_t(const YMFMGenerator&)>;

// Hides the signature of a register behind int32_t functions, so that scalars, operator values and
// switches can go through one test loop.
struct Register {
    const char* name;
    Setter set;
    Getter get;
};

// Wraps a pair of member pointers. A call through a member pointer still reaches the override of
// the actual kind if the member is virtual.
Register Scalar(const char* name, void (YMFMGenerator::*set)(int32_t), int32_t (YMFMGenerator::*get)() const)
{
    return {name, [set](YMFMGenerator& g, int32_t v) { (g.*set)(v); },
            [get](const YMFMGenerator& g) { return (g.*get)(); }};
}

// Operator 2's value (index 1), which every kind has.
Register Op(const char* name, void (YMFMGenerator::*set)(int32_t, int32_t),
            int32_t (YMFMGenerator::*get)(int32_t) const)
{
    return {name, [set](YMFMGenerator& g, int32_t v) { (g.*set)(1, v); },
            [get](const YMFMGenerator& g) { return (g.*get)(1); }};
}

// Anything above 0 switches the flag on. With the range {0, 1} the loop writes -5, 6 and 0, which
// must read back as 0, 1 and 0.
Register Flag(const char* name, void (YMFMGenerator::*set)(int32_t, bool), bool (YMFMGenerator::*get)(int32_t) const)
{
    return {name, [set](YMFMGenerator& g, int32_t v) { (g.*set)(1, v > 0); },
            [get](const YMFMGenerator& g) { return int32_t((g.*get)(1)); }};
}

// The order is tied to the range lists in the next test, which pair with it by index.
const Register Registers[] = {
    Scalar("algorithm", &YMFMGenerator::SetAlgorithmIndex, &YMFMGenerator::AlgorithmIndex),
    Scalar("feedback", &YMFMGenerator::SetFeedback, &YMFMGenerator::Feedback),
    Scalar("pan", &YMFMGenerator::SetYMHardPan, &YMFMGenerator::YMHardPan),
    Scalar("lfo", &YMFMGenerator::SetLfo, &YMFMGenerator::Lfo),
    Scalar("ams", &YMFMGenerator::SetTremoloScale, &YMFMGenerator::TremoloScale),
    Scalar("pms", &YMFMGenerator::SetVibratoScale, &YMFMGenerator::VibratoScale),
    Scalar("patch", &YMFMGenerator::SetPatch, &YMFMGenerator::Patch),
    Op("ar", &YMFMGenerator::SetOpAttackRate, &YMFMGenerator::GetOpAttackRate),
    Op("dr", &YMFMGenerator::SetOpDecayRate, &YMFMGenerator::GetOpDecayRate),
    Op("sr", &YMFMGenerator::SetOpSustainRate, &YMFMGenerator::GetOpSustainRate),
    Op("sl", &YMFMGenerator::SetOpSustainLevel, &YMFMGenerator::GetOpSustainLevel),
    Op("rr", &YMFMGenerator::SetOpReleaseRate, &YMFMGenerator::GetOpReleaseRate),
    Op("tl", &YMFMGenerator::SetOpLevel, &YMFMGenerator::GetOpLevel),
    Op("mult", &YMFMGenerator::SetOpFrequencyRatio, &YMFMGenerator::GetOpFrequencyRatio),
    Op("dt", &YMFMGenerator::SetOpDetune, &YMFMGenerator::GetOpDetune),
    Op("ksr", &YMFMGenerator::SetOpKeyScaleRate, &YMFMGenerator::GetOpKeyScaleRate),
    Op("ksl", &YMFMGenerator::SetOpKeyScaleLevel, &YMFMGenerator::GetOpKeyScaleLevel),
    Op("ssg", &YMFMGenerator::SetOpSsgEnvelope, &YMFMGenerator::GetOpSsgEnvelope),
    Op("wave", &YMFMGenerator::SetOpWaveform, &YMFMGenerator::GetOpWaveform),
    Flag("am", &YMFMGenerator::SetOpTremolo, &YMFMGenerator::GetOpTremolo),
    Flag("vib", &YMFMGenerator::SetOpVibrato, &YMFMGenerator::GetOpVibrato),
    Flag("rect", &YMFMGenerator::SetOpRectified, &YMFMGenerator::GetOpRectified),
};

// {min, max} of each register in the order of Registers; {1, 0}: the kind
// lacks the register and keeps its value. Flags use {0, 1}.
using Ranges = std::array<std::array<int32_t, 2>, std::size(Registers)>;
// The reversed bounds are the marker, recognized in the loop by min > max; no real range can look
// like this.
constexpr std::array<int32_t, 2> None{1, 0};

TEST(YMFMKinds, SettersClampToTheRegisterRangesAndIgnoreMissingRegisters)
{
    // A list that is too short still compiles, and its missing ranges become {0, 0}. A register
    // added to Registers therefore needs a range at the same position in each of the three lists.
    // The YM2612 has a waveform range of 0 to 3 although its parameter table shows no waveform
    // entry. Patch and rect are missing on all three kinds.
    const std::pair<HashName, Ranges> cases[] = {
        {GeneratorType::YM2612FM,
         {{{0, 7}, {0, 7}, {-1, 1}, {-1, 7}, {0, 3}, {0, 7}, None, {0, 31}, {0, 31}, {0, 31}, {0, 15}, {0, 15},
           {0, 127}, {0, 15}, {0, 7}, {0, 3}, None, {0, 8}, {0, 3}, {0, 1}, None, None}}},
        {GeneratorType::YM3812FM,
         {{{0, 1}, {0, 7}, None, None, {0, 1}, {0, 1}, None, {0, 15}, {0, 15}, {0, 1}, {0, 15}, {0, 15}, {0, 63},
           {0, 15}, None, {0, 1}, {0, 3}, None, {0, 3}, {0, 1}, {0, 1}, None}}},
        {GeneratorType::YMF262FM,
         {{{0, 3}, {0, 7}, {-1, 1}, None, {0, 1}, {0, 1}, None, {0, 15}, {0, 15}, {0, 1}, {0, 15}, {0, 15}, {0, 63},
           {0, 15}, None, {0, 1}, {0, 3}, None, {0, 7}, {0, 1}, {0, 1}, None}}},
    };
    for (const auto& [type, ranges] : cases) {
        for (size_t r = 0; r < std::size(Registers); ++r) {
            const Register& reg = Registers[r];
            SCOPED_TRACE(std::to_string(type.hash) + " " + reg.name);
            // A new generator for each register keeps earlier writes from influencing the value
            // read as before.
            std::unique_ptr<Generator> generator = GeneratorType::CreateForLoading(type);
            auto& g = static_cast<YMFMGenerator&>(*generator);
            const auto [min, max] = ranges[r];
            const int32_t before = reg.get(g);
            if (min > max) {
                // The 1 matters beside the extremes: it would be a valid value for many registers,
                // so a setter that merely clamps would show up.
                for (int32_t value : {-100, 1, 100})
                    reg.set(g, value);
                EXPECT_EQ(reg.get(g), before);
                continue;
            }
            // With the YM2612 LFO range of -1 to 7, the three writes are -6, 12 and 3, and the
            // expected readings are -1, 7 and 3. The last one shows that a value inside the range
            // is stored as given.
            reg.set(g, min - 5);
            EXPECT_EQ(reg.get(g), min);
            reg.set(g, max + 5);
            EXPECT_EQ(reg.get(g), max);
            reg.set(g, (min + max) / 2);
            EXPECT_EQ(reg.get(g), (min + max) / 2);
        }
    }
}

// ---------------------------------------------------------------------------
// Entries write through the kind's setters

TEST(YMFMKinds, EntriesConvertValuesAndDriveTheSwitches)
{
    YM2612FMGenerator opn2;
    const ParameterSet& set = opn2.Parameters();
    // Floats are rounded and not cut off: 2.5 becomes 3, and -0.6 becomes -1 where truncation
    // would give 0.
    set.Find(P::Level[2])->SetValue(&opn2, 2.5f);
    EXPECT_EQ(opn2.GetOpLevel(2), 3);
    set.Find(P::Lfo)->SetValue(&opn2, -0.6f);
    EXPECT_EQ(opn2.Lfo(), -1);
    // The entry passes the value to the generator's setter, so 9 ends at the LFO maximum of 7.
    set.Find(P::Lfo)->SetValue(&opn2, int32_t(9));
    EXPECT_EQ(opn2.Lfo(), 7);
    set.Find(P::TremoloScale)->SetValue(&opn2, int32_t(4));
    EXPECT_EQ(opn2.TremoloScale(), 3);
    set.Find(P::Tremolo[3])->SetValue(&opn2, true);
    EXPECT_TRUE(opn2.GetOpTremolo(3));
    EXPECT_EQ(set.Find(P::Tremolo[3])->GetValue(&opn2), ParameterValue(true));
    // 14 is the attack rate of the starting patch, so the getter reads the generator and not the
    // table default of 31.
    EXPECT_EQ(set.Find(P::AttackRate[0])->GetValue(&opn2), ParameterValue(int32_t(14)));

    YMF262FMGenerator opl3;
    const ParameterSet& oplSet = opl3.Parameters();
    // The third YMF262 operator starts with sustain 0, so the entry first reads false. The integer
    // register must then follow the switch as 1 and 0, and the entry must convert it back to a
    // boolean.
    ParameterInfo& sustained = *oplSet.Find(P::SustainRate[2]);
    EXPECT_EQ(sustained.GetValue(&opl3), ParameterValue(false));
    sustained.SetValue(&opl3, true);
    EXPECT_EQ(opl3.GetOpSustainRate(2), 1);
    EXPECT_EQ(sustained.GetValue(&opl3), ParameterValue(true));
    sustained.SetValue(&opl3, false);
    EXPECT_EQ(opl3.GetOpSustainRate(2), 0);
    ParameterInfo& ksr = *oplSet.Find(P::KeyScaleRate[1]);
    ksr.SetValue(&opl3, true);
    EXPECT_EQ(opl3.GetOpKeyScaleRate(1), 1);
    oplSet.Find(P::Waveform[0])->SetValue(&opl3, int32_t(6));
    EXPECT_EQ(opl3.GetOpWaveform(0), 6);
    oplSet.Find(GeneratorParameters::HardPan)->SetValue(&opl3, int32_t(2));
    EXPECT_EQ(opl3.YMHardPan(), 1);

    YM3812FMGenerator opl2;
    // The same 6 that the YMF262 stored unchanged is cut to 3 here, because the limit comes from
    // the kind behind the entry.
    opl2.Parameters().Find(P::Waveform[1])->SetValue(&opl2, int32_t(6));
    EXPECT_EQ(opl2.GetOpWaveform(1), 3);
    // The YM3812 has no pan register, so the setter leaves the starting 0 in place.
    opl2.SetYMHardPan(1);
    EXPECT_EQ(opl2.YMHardPan(), 0);
}

TEST(YMFMKinds, ModulationEntriesFollowTheLfoOnlyOnTheOpn2)
{
    YM2612FMGenerator opn2;
    // The LFO is still off at this point. Setters must work regardless, since only the entries are
    // locked and not the registers.
    opn2.SetTremoloScale(2);
    opn2.SetOpTremolo(1, true);
    // Entries that have an effect only while the LFO runs. The first and last operators stand in
    // for the tremolo switches of all four.
    const std::vector<int32_t> lfoBound{P::TremoloScale, P::VibratoScale, P::Tremolo[0], P::Tremolo[3]};
    for (int32_t id : lfoBound)
        EXPECT_FALSE(opn2.Parameters().Find(id)->IsEditable(&opn2)) << id;
    EXPECT_TRUE(opn2.Parameters().Find(P::Lfo)->IsEditable(&opn2));
    // Greyed out, but kept.
    EXPECT_EQ(opn2.TremoloScale(), 2);
    EXPECT_TRUE(opn2.GetOpTremolo(1));
    // 0 is enough to unlock the entries; a check for a value above zero would wrongly keep them
    // locked at the lowest rate.
    opn2.SetLfo(0);
    for (int32_t id : lfoBound)
        EXPECT_TRUE(opn2.Parameters().Find(id)->IsEditable(&opn2)) << id;

    YMF262FMGenerator opl3;
    // The YMF262 has no LFO register and stays at -1, so a rule taken over from the YM2612 would
    // lock these entries for good.
    ASSERT_EQ(opl3.Lfo(), -1);
    for (int32_t id : {int32_t(P::TremoloScale), int32_t(P::VibratoScale), int32_t(P::Tremolo[2]),
                       int32_t(P::Vibrato[3])})
        EXPECT_TRUE(opl3.Parameters().Find(id)->IsEditable(&opl3)) << id;
}

// ---------------------------------------------------------------------------
// Project files

// Changes every register the kind has to a value away from its default.
void ChangeEveryRegister(YMFMGenerator& g)
{
    // Written once for the three kinds and relies on the setters to clamp or ignore what a kind
    // cannot hold. Waveform 1 + op gives 1 and 2 on the YM3812, while the fourth YM2612 operator
    // asks for 4 and gets 3. Callers should compare generators with each other and not with these
    // numbers, unless the value fits the kind.
    g.SetAlgorithmIndex(1);
    g.SetFeedback(3);
    g.SetYMHardPan(-1);
    g.SetLfo(2);
    g.SetTremoloScale(1);
    g.SetVibratoScale(0);
    g.SetVolume(0.25f);
    g.BlipBufferSettings().SetCooldown(false);
    g.BlipBufferSettings().SetBassFrequency(30.0f);
    for (int32_t op = 0; op < g.MaxNumOperators(); ++op) {
        // Adding op gives neighbouring operators different values, and the start differs between
        // registers, so elements or arrays swapped in the file are likely to be noticed.
        g.SetOpAttackRate(op, 3 + op);
        g.SetOpDecayRate(op, 4 + op);
        // Only 0 and 1 are used, because the OPL kinds hold nothing else here.
        g.SetOpSustainRate(op, op % 2);
        g.SetOpSustainLevel(op, 5 + op);
        g.SetOpReleaseRate(op, 6 + op);
        g.SetOpLevel(op, 40 + op);
        g.SetOpFrequencyRatio(op, 9 + op);
        g.SetOpDetune(op, 5 + op);
        g.SetOpKeyScaleRate(op, 1);
        g.SetOpKeyScaleLevel(op, 2);
        g.SetOpSsgEnvelope(op, 3 + op);
        g.SetOpWaveform(op, 1 + op);
        // Tremolo and vibrato get opposite patterns, so exchanging the two arrays would be visible
        // on a kind that has both.
        g.SetOpTremolo(op, op != 1);
        g.SetOpVibrato(op, op == 1);
    }
}

TEST(YMFMKinds, SavedGeneratorsLoadEqual)
{
    for (const KindCase& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<Generator> original = GeneratorType::CreateForLoading(kind.type);
        ChangeEveryRegister(static_cast<YMFMGenerator&>(*original));
        // Saves the parameter values alone, without a project around them.
        const std::vector<uint8_t> bytes = testing::SaveParameterValues(*original);

        std::unique_ptr<Generator> loaded = GeneratorType::CreateForLoading(kind.type);
        testing::LoadParameterValues(*loaded, bytes);
        // Equal bytes cover what is stored, but a field left out of saving would not change them.
        // The getter checks below catch that case for a selection of fields.
        EXPECT_EQ(testing::SaveParameterValues(*loaded), bytes);
        const auto& a = static_cast<const YMFMGenerator&>(*original);
        const auto& b = static_cast<const YMFMGenerator&>(*loaded);
        // 1 fits the algorithm range of all three kinds, even the YM3812 with its two algorithms,
        // so the literal is valid for each.
        EXPECT_EQ(b.AlgorithmIndex(), 1);
        EXPECT_EQ(b.Feedback(), 3);
        EXPECT_EQ(b.Lfo(), a.Lfo());
        EXPECT_EQ(b.BlipBufferSettings(), a.BlipBufferSettings());
        EXPECT_FLOAT_EQ(b.Volume(), 0.25f);
        // The last operator is 2 or 4 depending on the kind; a loader that stops early would miss
        // it.
        const int32_t last = a.MaxNumOperators() - 1;
        EXPECT_EQ(b.GetOpLevel(last), a.GetOpLevel(last));
        EXPECT_EQ(b.GetOpWaveform(last), a.GetOpWaveform(last));
        EXPECT_EQ(b.GetOpVibrato(1), a.GetOpVibrato(1));
        EXPECT_EQ(b.GetOpTremolo(1), a.GetOpTremolo(1));
    }
}

TEST(YMFMKinds, GeneratorsComeBackFromAProjectFile)
{
    Project project;
    Instrument* instrument = project.CreateInstrument("FM");
    for (const KindCase& kind : Kinds)
        ChangeEveryRegister(static_cast<YMFMGenerator&>(*instrument->CreateGenerator(kind.type)));
    const std::unique_ptr<Project> loaded = testing::SaveAndLoadProject(project);
    // Looked up by the original id, so the test also requires instrument ids to survive the file.
    const Instrument* copy = loaded->FindInstrument(instrument->Id());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Generators().size(), std::size(Kinds));
    for (size_t i = 0; i < std::size(Kinds); ++i) {
        SCOPED_TRACE(Kinds[i].name);
        Generator& original = *instrument->Generators()[i];
        Generator& restored = *copy->Generators()[i];
        EXPECT_EQ(restored.TypeName(), Kinds[i].type);
        // The bytes of both generators are compared, which includes values clamped differently by
        // each kind.
        EXPECT_EQ(testing::SaveParameterValues(restored), testing::SaveParameterValues(original));
    }
}

TEST(YMFMKinds, SavedLayoutIsTheExpectedOne)
{
    // Two operators keep the arrays short. Apart from the tremolo set below, the stored values are
    // the starting patch.
    YM3812FMGenerator g;
    g.SetOpTremolo(0, true);
    const std::vector<uint8_t> bytes = testing::SaveParameterValues(g);
    BlipBufferSettings blip = g.BlipBufferSettings();
    const size_t blipSize = testing::SaveBlipSettings(blip).size();
    // Seven scalars, twelve int32 arrays (count and two elements), three
    // bool arrays (count and two bytes), then the band-limiting settings.
    const size_t ymSize = 7 * 4 + 12 * (4 + 2 * 4) + 3 * (4 + 2);
    // The formula gives 28 + 144 + 18 = 190 bytes. The block is located from the end of the
    // record, so whatever precedes it may change in length without breaking the offsets. The
    // assert keeps the subtraction from wrapping below zero.
    ASSERT_GE(bytes.size(), ymSize + blipSize);
    const size_t start = bytes.size() - blipSize - ymSize;
    // Offsets count from the start of the FM block. Copying the bytes avoids a misaligned read,
    // since the bool arrays leave later values off a four-byte boundary.
    auto int32At = [&](size_t offset) {
        int32_t v;
        std::memcpy(&v, bytes.data() + start + offset, 4);
        return v;
    };
    // 7, -1 and 1 are the starting feedback, LFO and vibrato scale of this kind.
    const int32_t scalars[] = {0, 7, 0, -1, 0, 1, 0};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(int32At(4 * i), scalars[i]) << i;
    // attackRates, then levels (sixth array).
    EXPECT_EQ(int32At(28), 2);
    // Offset 28 holds the element count and 32 the first element, the attack rate of operator 1.
    EXPECT_EQ(int32At(32), 8);
    // An integer array takes 12 bytes, so the sixth starts at 28 + 60 = 88 and its first element,
    // level 29, lies at 92.
    EXPECT_EQ(int32At(28 + 5 * 12 + 4), 29);
    // The bool arrays start at 28 + 144 = 172. Each takes 6 bytes, so the second count is at 178,
    // and the second flag of that array at 178 + 4 + 1 = 183, which is bools + 11.
    const size_t bools = 28 + 12 * 12;
    EXPECT_EQ(int32At(bools), 2);
    EXPECT_EQ(bytes[start + bools + 4], 1); // tremolo of operator 1
    EXPECT_EQ(int32At(bools + 6), 2);
    EXPECT_EQ(bytes[start + bools + 11], 1); // vibrato of operator 2
}

TEST(YMFMKinds, DamagedFilesAreClampedOrRefused)
{
    // A two-operator record is not a four-operator generator.
    YM3812FMGenerator opl2;
    // The loader must refuse the record because its arrays hold two elements where this kind needs
    // four; clamping cannot repair that.
    YMF262FMGenerator opl3;
    EXPECT_THROW(testing::LoadParameterValues(opl3, testing::SaveParameterValues(opl2)), CorruptedDataError);

    // Values beyond a kind's registers (here written by a kind with wider
    // ones) come back inside the loading kind's ranges, so nothing indexes
    // a table out of range.
    YMF262FMGenerator wide;
    // 3 is the highest algorithm and 7 the highest waveform of the YMF262. Loading works across
    // these two kinds because both have four operators.
    wide.SetAlgorithmIndex(3);
    for (int32_t op = 0; op < 4; ++op)
        wide.SetOpWaveform(op, 7);
    YM2612FMGenerator opn2;
    testing::LoadParameterValues(opn2, testing::SaveParameterValues(wide));
    // Algorithm 3 is valid on the YM2612 and stays, while waveform 7 is cut to 3. Loading must not
    // reset everything once one value is out of range.
    EXPECT_EQ(opn2.AlgorithmIndex(), 3);
    EXPECT_EQ(opn2.GetOpWaveform(0), 3);

    YM2612FMGenerator opn2Wide;
    // The opposite direction: each of these is a YM2612 maximum. Level 127 must load as 63, attack
    // rate 31 as 15 and algorithm 7 as 3.
    opn2Wide.SetOpLevel(0, 127);
    opn2Wide.SetOpAttackRate(1, 31);
    opn2Wide.SetAlgorithmIndex(7);
    opn2Wide.SetOpSsgEnvelope(2, 8);
    YMF262FMGenerator loaded;
    testing::LoadParameterValues(loaded, testing::SaveParameterValues(opn2Wide));
    EXPECT_EQ(loaded.GetOpLevel(0), 63);
    EXPECT_EQ(loaded.GetOpAttackRate(1), 15);
    EXPECT_EQ(loaded.AlgorithmIndex(), 3);
    // A register the kind lacks keeps what the file holds.
    EXPECT_EQ(loaded.GetOpSsgEnvelope(2), 8);
    // The YMF262 has four algorithms, so index 3 is the last entry. A stored 7 used without
    // clamping would reach past the end of the table.
    EXPECT_EQ(&loaded.Algorithm(), &loaded.Algorithms()[3]);
}

} // namespace
} // namespace ostra
