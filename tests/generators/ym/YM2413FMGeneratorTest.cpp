/*
 * Checks the YM2413FM and NesVrc7 generators, which share their fields but use different patch
 * tables, patch names and treble defaults. Choosing a patch decodes a row of eight register bytes
 * into separate operator fields; Encode packs the fields back, so a whole patch is compared with
 * its row in one step. Patch 0 stands for custom values: editing a field that belongs to the image
 * switches to it, while loading must restore the saved fields without decoding a patch over them.
 * Operator 0 is the modulator and operator 1 the carrier.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "generators/famicom/NesVrc7Generator.h"
#include "generators/support/ChipKindTest.h"
#include "generators/support/ParameterRows.h"
#include "generators/support/ProjectRoundTrip.h"
#include "generators/ym/YM2413FMGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "platform/localization/Localization.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using C = OstraCore;
using P = YMFMGeneratorParameters;
using Regs = std::array<uint8_t, 8>;

// The instrument ROMs as the chips' data sheets print them, rows 0..15.
const Regs YM2413Rom[16] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x71, 0x61, 0x1E, 0x17, 0xEF, 0x7F, 0x00, 0x17},
    {0x13, 0x41, 0x1A, 0x0D, 0xF8, 0xF7, 0x23, 0x13}, {0x13, 0x01, 0x99, 0x00, 0xF2, 0xC4, 0x11, 0x23},
    {0x31, 0x61, 0x0E, 0x07, 0x98, 0x64, 0x70, 0x27}, {0x22, 0x21, 0x1E, 0x06, 0xBF, 0x76, 0x00, 0x28},
    {0x31, 0x22, 0x16, 0x05, 0xE0, 0x71, 0x0F, 0x18}, {0x21, 0x61, 0x1D, 0x07, 0x82, 0x8F, 0x10, 0x07},
    {0x23, 0x21, 0x2D, 0x14, 0xFF, 0x7F, 0x00, 0x07}, {0x41, 0x61, 0x1B, 0x06, 0x64, 0x65, 0x10, 0x17},
    {0x61, 0x61, 0x0B, 0x18, 0x85, 0xFF, 0x81, 0x07}, {0x13, 0x01, 0x83, 0x11, 0xFA, 0xE4, 0x10, 0x04},
    {0x17, 0x81, 0x23, 0x07, 0xF8, 0xF8, 0x22, 0x12}, {0x61, 0x50, 0x0C, 0x05, 0xF2, 0xF5, 0x29, 0x42},
    {0x01, 0x01, 0x54, 0x03, 0xC3, 0x92, 0x03, 0x02}, {0x41, 0x41, 0x89, 0x03, 0xF1, 0xE5, 0x11, 0x13},
};
// Indexed by patch like YM2413Rom, each row in the byte order that Encode writes, so rows and
// images compare whole.
const Regs Vrc7Rom[16] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x03, 0x21, 0x05, 0x06, 0xE8, 0x81, 0x42, 0x27},
    {0x13, 0x41, 0x14, 0x0D, 0xD8, 0xF6, 0x23, 0x12}, {0x11, 0x11, 0x08, 0x08, 0xFA, 0xB2, 0x20, 0x12},
    {0x31, 0x61, 0x0C, 0x07, 0xA8, 0x64, 0x61, 0x27}, {0x32, 0x21, 0x1E, 0x06, 0xE1, 0x76, 0x01, 0x28},
    {0x02, 0x01, 0x06, 0x00, 0xA3, 0xE2, 0xF4, 0xF4}, {0x21, 0x61, 0x1D, 0x07, 0x82, 0x81, 0x11, 0x07},
    {0x23, 0x21, 0x22, 0x17, 0xA2, 0x72, 0x01, 0x17}, {0x35, 0x11, 0x25, 0x00, 0x40, 0x73, 0x72, 0x01},
    {0xB5, 0x01, 0x0F, 0x0F, 0xA8, 0xA5, 0x51, 0x02}, {0x17, 0xC1, 0x24, 0x07, 0xF8, 0xF8, 0x22, 0x12},
    {0x71, 0x23, 0x11, 0x06, 0x65, 0x74, 0x18, 0x16}, {0x01, 0x02, 0xD3, 0x05, 0xC9, 0x95, 0x03, 0x02},
    {0x61, 0x63, 0x0C, 0x00, 0x94, 0xC0, 0x33, 0xF6}, {0x21, 0x72, 0x0D, 0x00, 0xC1, 0xD5, 0x56, 0x06},
};

// The register image the operator fields stand for.
Regs Encode(const YM2413FMGeneratorBase& g)
{
    Regs regs{};
    for (int32_t op = 0; op < 2; ++op) {
        // Bytes 0 and 1 hold one operator each: tremolo in bit 7, vibrato in 6, sustain in 5, key
        // scale rate in 4, frequency ratio in the low four. Vibrato, sustain and ratio 1 give 64 +
        // 32 + 1 = 0x61, the carrier of YM2413 patch 7. Fields must be in range, since a ratio of
        // 16 would spill into bit 4.
        regs[size_t(op)] = uint8_t(g.GetOpTremolo(op) << 7 | g.GetOpVibrato(op) << 6 | g.GetOpSustainRate(op) << 5 |
                                   g.GetOpKeyScaleRate(op) << 4 | g.GetOpFrequencyRatio(op));
        regs[size_t(4 + op)] = uint8_t(g.GetOpAttackRate(op) << 4 | g.GetOpDecayRate(op));
        regs[size_t(6 + op)] = uint8_t(g.GetOpSustainLevel(op) << 4 | g.GetOpReleaseRate(op));
    }
    // Byte 2 belongs to operator 0 alone: key scale level 2 and level 25 give 128 + 25 = 0x99, as
    // in YM2413 patch 3. The level of operator 1 has no place in the image, so tests must check it
    // separately.
    regs[2] = uint8_t(g.GetOpKeyScaleLevel(0) << 6 | g.GetOpLevel(0));
    // Byte 3 mixes both operators: the carrier's key scale level on top, the rectified flags in
    // bits 4 and 3, feedback in the low three.
    regs[3] = uint8_t(g.GetOpKeyScaleLevel(1) << 6 | g.GetOpRectified(1) << 4 | g.GetOpRectified(0) << 3 |
                      g.Feedback());
    return regs;
}

class YM2413FMGeneratorTest : public testing::ChipKindTest {
protected:
    YM2413FMGeneratorTest() : ChipKindTest("Organ") {}
};

// Builds the rows expected for one operator. The index counts from 0 but the names from 1, so op 0
// yields AttackRateOP1. Operator 0 has 13 rows and operator 1 has 12, because the level is listed
// for the first alone.
std::vector<ChipRow> OperatorRows(int32_t op)
{
    const uint32_t hidden = 0x2000000;
    const std::string n = std::to_string(op + 1);
    const std::string tab = YMFMGeneratorParameters::OperatorTabName(op);
    // With perOperator false, as for Feedback, the name gets no number and the row carries -1 in
    // place of an operator index.
    auto row = [&](std::string id, ParameterValue value, float min, float max, int32_t column, uint32_t flags,
                   uint32_t native, bool perOperator = true) {
        return ChipRow{perOperator ? id + n : id, value, min, max, Tab::Custom, column, flags, native,
                       perOperator ? op : -1, tab};
    };
    std::vector<ChipRow> rows = {
        row("EnvelopeControlOP", int32_t(0), NAN, NAN, -1, 0, 0),
        row("AttackRateOP", int32_t(15), 0, 15, 0, hidden, C::PARAM_YMFM_OP_ATTACK_RATE),
        row("DecayRateOP", int32_t(0), 0, 15, 0, hidden, C::PARAM_YMFM_OP_DECAY_RATE),
        row("SustainRateOP", true, NAN, NAN, 0, hidden, C::PARAM_YMFM_OP_SUSTAIN_RATE),
        row("SustainLevelOP", int32_t(15), 0, 15, 0, hidden, C::PARAM_YMFM_OP_SUSTAIN_LEVEL),
        row("ReleaseRateOP", int32_t(15), 0, 15, 0, hidden, C::PARAM_YMFM_OP_RELEASE_RATE),
    };
    // The flags 33554462 are the value of hidden, 33554432, plus the 30 that the next rows use.
    if (op == 0)
        rows.push_back(row("LevelOP", int32_t(0), 0, 63, 0, 33554462, C::PARAM_YMFM_OP_LEVEL));
    rows.push_back(row("FreqRatioOP", int32_t(1), 0, 15, 0, 30, C::PARAM_YMFM_OP_FREQ_RATIO));
    // Feedback takes the place that the key scale level has for operator 1. Operator 0 still has a
    // key scale level, set by patches, but no entry for it.
    rows.push_back(op == 0 ? row("Feedback", int32_t(0), 0, 7, 1, 30, C::PARAM_YMFM_FEEDBACK, false)
                           : row("KeyScaleLevelOP", int32_t(0), 0, 3, 1, 30, C::PARAM_YMFM_OP_KEY_SCALE_LEVEL));
    rows.push_back(row("KeyScaleRateOP", false, NAN, NAN, 0, 0, C::PARAM_YMFM_OP_KEY_SCALE_RATE));
    rows.push_back(row("RectifiedOP", false, NAN, NAN, 0, 0, C::PARAM_YMFM_OP_RECTIFIED));
    rows.push_back(row("TremoloOP", false, NAN, NAN, 1, 0, C::PARAM_YMFM_OP_AM));
    rows.push_back(row("VibratoOP", false, NAN, NAN, 1, 0, C::PARAM_YMFM_OP_PM));
    return rows;
}

// Three rows come before the operators, so operator 0 begins at index 3; the tab test counts on
// that. The two kinds differ in the treble value alone.
std::vector<ChipRow> OpllRows(float trebleAtt)
{
    return Concat({{{"AlgorithmControl", int32_t(0), NAN, NAN, Tab::General, -1, 0},
                    {"Patch", int32_t(0), 0, 15, Tab::General, 0, 0},
                    VolumeRow(1)},
                   OperatorRows(0), OperatorRows(1), PitchRows(), TrebleRows(trebleAtt),
                   {BassRow(16.0f, 0), CooldownRow(false, 1)}, BlendAndPerNoteRows()});
}

TEST(YM2413ParametersTest, BothKindsListTheOpllEntries)
{
    ExpectTable(YM2413FMGenerator::StaticParameters(), "YM2413FM", OpllRows(0.56f));
    ExpectTable(NesVrc7Generator::StaticParameters(), "NesVrc7", OpllRows(0.178f));
    EXPECT_FALSE(YM2413FMGenerator::StaticParameters().Vrc7());
    EXPECT_TRUE(NesVrc7Generator::StaticParameters().Vrc7());
    const ParameterSet& set = YM2413FMGenerator::StaticParameters();
    EXPECT_EQ(set.Find(P::AlgorithmControl)->CustomControl(), "FMAlgorithmControl");
    EXPECT_EQ(set.Find(P::EnvelopeControl[1])->CustomControl(), "YMFMEnvelopeControl");
    EXPECT_EQ(set.Find(P::Algorithm), nullptr);
    EXPECT_EQ(set.Find(P::Level[1]), nullptr);
    EXPECT_EQ(set.Find(P::KeyScaleLevel[0]), nullptr);
}

TEST(YM2413ParametersTest, OperatorsHaveTabsOfTheirOwn)
{
    // The shared sets may have been built before the language files were
    // read; a set built now shows the tabs.
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    const YM2413FMGeneratorParameters fresh(HashName("YM2413FMTabsForTest"), false);
    ExpectTable(fresh, "YM2413FMTabsForTest", OpllRows(0.56f));
    // Index 3 opens operator 0 and 3 + 13 = 16 opens operator 1; index 0 is the AlgorithmControl
    // row on the General tab.
    EXPECT_NE(fresh[3].TabName(), fresh[3 + int32_t(OperatorRows(0).size())].TabName());
    EXPECT_NE(fresh[3].TabName(), fresh[0].TabName());
}

TEST(YM2413ParametersTest, EntriesShowTheChipsUnits)
{
    const ParameterSet& set = YM2413FMGenerator::StaticParameters();
    struct Case {
        HashName id;
        float value;
        const char* text;
    };
    // A level step is 0.75 dB, so 12 reads -9 dB. The frequency ratio is not always its own
    // number: 0 means half, 11 means 10x and 14 means 15x. The escaped bytes CF 80 are the Greek
    // letter pi in UTF-8.
    const Case cases[] = {
        {P::Level[0], 12.0f, "12 (-9 dB)"},   {P::Level[0], 1.0f, "1 (-0.75 dB)"},
        {P::FreqRatio[0], 0.0f, "0 (0.5x)"},  {P::FreqRatio[1], 11.0f, "11 (10x)"},
        {P::FreqRatio[1], 14.0f, "14 (15x)"}, {P::Feedback, 4.0f, "4 (\xCF\x80/2)"},
        {GeneratorParameters::Volume, 1.0f, "15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.Find(c.id)->Format(c.value, StringFormatMode::Display), c.text) << c.text;
    EXPECT_FLOAT_EQ(set.Find(GeneratorParameters::Volume)->MinorGrid(), 1.0f / 15.0f);
}

TEST_F(YM2413FMGeneratorTest, NewGeneratorLoadsPatch7)
{
    auto& g = Create<YM2413FMGenerator>(GeneratorType::YM2413FM);
    EXPECT_EQ(g.Patch(), 7);
    EXPECT_EQ(g.Lfo(), -1);
    struct Op {
        bool am, vib;
        int32_t sustained, ksr, mult, ksl, ar, dr, sl, rr;
        bool rectified;
    };
    // Row 7 of the YM2413 table by hand: 0x82 is attack 8 and decay 2 for operator 0, 0x8F is
    // attack 8 and decay 15 for operator 1. Spelled out field by field, the values check the
    // decoding without Encode.
    const Op expected[2] = {{false, false, 1, 0, 1, 0, 8, 2, 1, 0, false},
                            {false, true, 1, 0, 1, 0, 8, 15, 0, 7, false}};
    for (int32_t op = 0; op < 2; ++op) {
        SCOPED_TRACE(op);
        const Op& e = expected[op];
        EXPECT_EQ(g.GetOpTremolo(op), e.am);
        EXPECT_EQ(g.GetOpVibrato(op), e.vib);
        EXPECT_EQ(g.GetOpSustainRate(op), e.sustained);
        EXPECT_EQ(g.GetOpKeyScaleRate(op), e.ksr);
        EXPECT_EQ(g.GetOpFrequencyRatio(op), e.mult);
        EXPECT_EQ(g.GetOpKeyScaleLevel(op), e.ksl);
        EXPECT_EQ(g.GetOpAttackRate(op), e.ar);
        EXPECT_EQ(g.GetOpDecayRate(op), e.dr);
        EXPECT_EQ(g.GetOpSustainLevel(op), e.sl);
        EXPECT_EQ(g.GetOpReleaseRate(op), e.rr);
        EXPECT_EQ(g.GetOpRectified(op), e.rectified);
    }
    EXPECT_EQ(g.GetOpLevel(0), 29);
    EXPECT_EQ(g.GetOpLevel(1), 0);
    EXPECT_EQ(g.Feedback(), 7);
    EXPECT_TRUE(g.Envelopes().empty());
    EXPECT_EQ(g.BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
    EXPECT_EQ(g.NativeType(), int32_t(C::TYPE_YMFM_YM2413));

    // The loading constructor starts from the same patch.
    YM2413FMGenerator loading;
    EXPECT_EQ(Encode(loading), Encode(g));
    ASSERT_EQ(g.Algorithms().size(), 1u);
    EXPECT_EQ(g.Algorithm()[0].OutputMask, 2);
    EXPECT_TRUE(g.Algorithm()[0].FeedbackAllowed);
    EXPECT_TRUE(g.Algorithm()[1].IsCarrier());
    // With a single algorithm there is nothing to choose, so no algorithm parameter exists.
    EXPECT_EQ(g.AlgorithmParameter(), nullptr);
}

TEST_F(YM2413FMGeneratorTest, EveryPatchDecodesIntoItsRegisterImage)
{
    auto& ym = Create<YM2413FMGenerator>(GeneratorType::YM2413FM);
    auto& vrc7 = Create<NesVrc7Generator>(GeneratorType::NesVrc7);
    for (int32_t row = 0; row < 16; ++row) {
        SCOPED_TRACE(row);
        ym.SetPatch(row);
        vrc7.SetPatch(row);
        EXPECT_EQ(ym.Patch(), row);
        // Encode reads named getters, so a bit decoded into the wrong field shows up as a
        // different byte.
        EXPECT_EQ(Encode(ym), YM2413Rom[row]);
        EXPECT_EQ(Encode(vrc7), Vrc7Rom[row]);
    }
    ym.SetPatch(3);
    EXPECT_EQ(ym.GetOpKeyScaleLevel(0), 2);
    EXPECT_EQ(ym.GetOpLevel(0), 25);
    EXPECT_EQ(ym.GetOpKeyScaleLevel(1), 0);
}

TEST_F(YM2413FMGeneratorTest, PatchIndicesClampAndPatch0ClearsTheDecodedFields)
{
    auto& g = Create<YM2413FMGenerator>(GeneratorType::YM2413FM);
    ParameterInfo& patch = Param(g, P::Patch);
    patch.SetValue(&g, int32_t(20));
    EXPECT_EQ(g.Patch(), 15);
    EXPECT_EQ(Encode(g), YM2413Rom[15]);
    g.SetOpLevel(1, 40);
    patch.SetValue(&g, int32_t(-3));
    EXPECT_EQ(g.Patch(), 0);
    EXPECT_EQ(Encode(g), Regs{});
    // The carrier's total level is no part of a patch.
    EXPECT_EQ(g.GetOpLevel(1), 40);
    // Fractions round to the nearest patch, so 4.6 selects 5.
    patch.SetValue(&g, 4.6f);
    EXPECT_EQ(g.Patch(), 5);
}

TEST_F(YM2413FMGeneratorTest, EditingAnyValueTurnsThePatchCustom)
{
    auto& g = Create<YM2413FMGenerator>(GeneratorType::YM2413FM);
    struct Case {
        HashName id;
        ParameterValue value;
    };
    // Each value must differ from what patch 5 holds, or no byte would change: its carrier attack
    // is 7, its feedback 6. The level case must stay last, because the check after the loop reads
    // its result, 70 limited to 63.
    const Case cases[] = {
        {P::AttackRate[1], int32_t(3)},  {P::Feedback, int32_t(2)},     {P::SustainRate[0], false},
        {P::KeyScaleRate[1], true},      {P::Rectified[0], true},       {P::Tremolo[1], true},
        {P::KeyScaleLevel[1], int32_t(3)}, {P::Level[0], int32_t(70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.ToString());
        // Choosing the patch again undoes the edit of the previous case and sets the number back
        // to 5.
        g.SetPatch(5);
        Regs expected = Encode(g);
        Param(g, c.id).SetValue(&g, c.value);
        EXPECT_EQ(g.Patch(), 0);
        // Only the edited field moved.
        int differing = 0;
        const Regs now = Encode(g);
        // Counts register bytes, not fields: feedback going from 6 to 2 turns byte 3 from 0x06
        // into 0x02 and leaves the other seven.
        for (size_t i = 0; i < now.size(); ++i)
            differing += now[i] != expected[i];
        EXPECT_EQ(differing, 1);
    }
    EXPECT_EQ(g.GetOpLevel(0), 63);

    // Registers the chip lacks keep their value and the patch.
    g.SetPatch(5);
    g.SetOpDetune(0, 3);
    g.SetOpSsgEnvelope(1, 4);
    g.SetLfo(2);
    EXPECT_EQ(g.GetOpDetune(0), 0);
    EXPECT_EQ(g.GetOpSsgEnvelope(1), 0);
    EXPECT_EQ(g.Lfo(), -1);
    // A setter that dropped the value but still marked the patch as custom would leave 0 here.
    EXPECT_EQ(g.Patch(), 5);

    // The waveform is no part of an instrument's register image.
    g.SetOpWaveform(1, 9);
    EXPECT_EQ(g.GetOpWaveform(1), 3);
    EXPECT_EQ(g.Patch(), 5);
}

TEST_F(YM2413FMGeneratorTest, Vrc7FlagSelectsItsPatchNamesAndTrebleDefault)
{
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    auto& ym = Create<YM2413FMGenerator>(GeneratorType::YM2413FM);
    auto& vrc7 = Create<NesVrc7Generator>(GeneratorType::NesVrc7);
    const std::vector<std::string> ymNames = Param(ym, P::Patch).GetListItems(&ym);
    const std::vector<std::string> vrc7Names = Param(vrc7, P::Patch).GetListItems(&vrc7);
    // The YM2413 list has three names beyond patch 15, though the entry stops at 15; the VRC7 list
    // has just the 16 patches.
    ASSERT_EQ(ymNames.size(), 19u);
    ASSERT_EQ(vrc7Names.size(), 16u);
    EXPECT_EQ(vrc7Names[7], YM2413FMGeneratorParameters::LocalizedInstrumentNamesVrc7[7].Value());
    EXPECT_EQ(ymNames[18], YM2413FMGeneratorParameters::LocalizedInstrumentNames[18].Value());
    EXPECT_NE(vrc7Names[1], ymNames[1]);
    EXPECT_FALSE(vrc7Names[1].empty());
    EXPECT_FLOAT_EQ(Param(vrc7, GeneratorParameters::BlipTrebleAtt).DefaultValue().Float(), 0.178f);
    // A new VRC7 keeps 0.56 until the entry is set or reset.
    EXPECT_FLOAT_EQ(vrc7.BlipBufferSettings().TrebleAttenuation(), 0.56f);
    EXPECT_EQ(vrc7.Patch(), 7);
    EXPECT_EQ(Encode(vrc7), Vrc7Rom[7]);
    EXPECT_EQ(vrc7.NativeType(), int32_t(C::TYPE_NES_VRC7));
    EXPECT_EQ(vrc7.TypeName(), GeneratorType::NesVrc7);
}

TEST_F(YM2413FMGeneratorTest, SavedGeneratorsLoadBackEqual)
{
    auto& ym = Create<YM2413FMGenerator>(GeneratorType::YM2413FM);
    auto& vrc7 = Create<NesVrc7Generator>(GeneratorType::NesVrc7);
    ym.SetPatch(12);
    // This edit makes the patch custom, so the saved number is 0 while the other decoded fields
    // are still those of patch 12; decoding patch 0 on loading would wipe them.
    ym.SetOpAttackRate(1, 4);
    ym.SetOpLevel(1, 21);
    // No edit follows, so here the patch number itself must come back.
    vrc7.SetPatch(10);

    RoundTrip trip = SaveAndLoad(project);
    EXPECT_EQ(trip.resaved, trip.saved);
    const auto& generators = trip.loaded->Instruments()[0]->Generators();
    ASSERT_EQ(generators.size(), 2u);
    const auto& loadedYm = dynamic_cast<const YM2413FMGenerator&>(*generators[0]);
    const auto& loadedVrc7 = dynamic_cast<const NesVrc7Generator&>(*generators[1]);
    // Loading keeps the saved values instead of reloading patch 7.
    EXPECT_EQ(loadedYm.Patch(), 0);
    EXPECT_EQ(Encode(loadedYm), Encode(ym));
    // Checked apart, as Encode leaves this level out.
    EXPECT_EQ(loadedYm.GetOpLevel(1), 21);
    EXPECT_EQ(loadedVrc7.Patch(), 10);
    EXPECT_EQ(Encode(loadedVrc7), Vrc7Rom[10]);
}

// A generator as only a damaged file could hold it.
class DamagedYM2413 : public YM2413FMGenerator {
public:
    // The base constructor has already loaded patch 7. Writing the fields directly goes round the
    // limits of the setters and entries, so the saved bytes hold these values.
    DamagedYM2413()
    {
        patch_ = 40;
        feedback_ = -5;
        levels_[0] = 99;
        attackRates_[1] = 16;
        keyScaleLevels_[1] = 7;
    }
};

TEST_F(YM2413FMGeneratorTest, DamagedRegistersLoadBackIntoTheirRanges)
{
    DamagedYM2413 damaged;
    YM2413FMGenerator loaded;
    // Loading must limit each field by itself. The patch becomes 15, whose carrier decay is 5, yet
    // the decay stays at the saved 15 from patch 7, which shows that limiting the patch decodes
    // nothing.
    LoadGenerator(project, SaveGenerator(project, damaged), loaded);
    EXPECT_EQ(loaded.Patch(), 15);
    EXPECT_EQ(loaded.Feedback(), 0);
    EXPECT_EQ(loaded.GetOpLevel(0), 63);
    EXPECT_EQ(loaded.GetOpAttackRate(1), 15);
    EXPECT_EQ(loaded.GetOpKeyScaleLevel(1), 3);
    // The loaded values are not replaced by the patch's.
    EXPECT_EQ(loaded.GetOpDecayRate(1), damaged.GetOpDecayRate(1));
}

} // namespace
} // namespace ostra
