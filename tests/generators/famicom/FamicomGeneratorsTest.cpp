/*
 * Checks four Famicom expansion sound generators (the VRC6 square and saw, Namco 163 and FDS),
 * from their parameter tables through to saved bytes. The table tests read StaticParameters()
 * directly and need no project. The fixture tests create generators inside the fixture's project,
 * change them through parameter entries or setters, and read the result back through getters. The
 * last tests send the same state through the save and load buffers, where a value must come back
 * within the range its entry allows. Objects made for loading begin without envelopes or
 * wave-table sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generators/famicom/NesFdsGenerator.h"
#include "generators/famicom/NesNamco163Generator.h"
#include "generators/famicom/NesVrc6SawGenerator.h"
#include "generators/famicom/NesVrc6SquareGenerator.h"
#include "generators/support/ChipKindTest.h"
#include "generators/support/ParameterRows.h"
#include "generators/support/ProjectRoundTrip.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/samples/WaveTable.h"
#include "platform/formatters/StringFormatters.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using C = OstraCore;

// The base supplies Create, Param and the project. Generators made in one test land in the same
// instrument in the order of their creation, and the round-trip test depends on that when it picks
// them out by index.
class FamicomGeneratorsTest : public testing::ChipKindTest {
protected:
    FamicomGeneratorsTest() : ChipKindTest("Expansion") {}
};

TEST(FamicomParameterTablesTest, EachKindListsItsEntriesInOrder)
{
    // Both VRC6 kinds end with the same rows, so the tail is built once. The Namco 163 table below
    // uses the same groups but with 0.178 in place of 0.56, which is why it can't share this list.
    const std::vector<ChipRow> tail = Concat({PitchRows(), BandLimitRows(0.56f, true), BlendAndPerNoteRows()});
    ExpectTable(NesVrc6SquareGenerator::StaticParameters(), "NesVrc6Square",
                Concat({{EnvelopeRow(), VolumeRow(),
                         {"Duty", int32_t(0), 0, 7, Tab::General, 0, 134217758, C::PARAM_NES_VRC6_SQUARE_DUTY}},
                        tail}));
    ExpectTable(NesVrc6SawGenerator::StaticParameters(), "NesVrc6Saw",
                Concat({{EnvelopeRow(), VolumeRow()}, tail}));
    ExpectTable(NesNamco163Generator::StaticParameters(), "NesNamco163",
                Concat({{EnvelopeRow(), VolumeRow(), EditWaveTableRow(0),
                         {"NumChannels", int32_t(1), 1, 8, Tab::General, 1, 0, C::PARAM_NES_N163_NUM_CHANNELS}},
                        PitchRows(), BandLimitRows(0.178f, true), BlendAndPerNoteRows()}));
    // FDS has no BandLimitRows group. It lists its own low pass first, then the bass and cooldown
    // rows. AutoModulation is a bool, so its row holds NAN where numeric rows hold their limits.
    ExpectTable(
        NesFdsGenerator::StaticParameters(), "NesFds",
        Concat({{EnvelopeRow(), VolumeRow(), EditWaveTableRow(0),
                 {"ModulationTable", int32_t(0), -64, 63, Tab::General, 1, 106756},
                 {"ModulationDepth", int32_t(0), 0, 63, Tab::General, 0, 30, C::PARAM_NES_FDS_MOD_DEPTH},
                 {"AutoModulation", true, NAN, NAN, Tab::General, 1, 0},
                 {"AutoModulationOctave", 0.0f, -8, 8, Tab::General, 0, 30},
                 {"ManualModulationSpeed", int32_t(16), 0, 4095, Tab::General, 1, 30, C::PARAM_NES_FDS_MOD_SPEED}},
                PitchRows(),
                {{"LowPass", 2000.0f, 0, 24000, Tab::Bandlimit, 0, 30, C::PARAM_NES_FDS_LOW_PASS_FREQ},
                 BassRow(16.0f, 1), CooldownRow(true, 0)},
                BlendAndPerNoteRows()}));
}

TEST(FamicomParameterTablesTest, FormattersAndGridsFitTheChips)
{
    const ParameterSet& saw = NesVrc6SawGenerator::StaticParameters();
    const ParameterInfo& sawVolume = *saw.Find(GeneratorParameters::Volume);
    // One minor grid step is one displayed volume unit: full volume 1.0 is shown as 31, so a step
    // is 1/31. A changed display scale needs the grid changed with it.
    EXPECT_FLOAT_EQ(sawVolume.MinorGrid(), 1.0f / 31.0f);
    EXPECT_EQ(sawVolume.Format(1.0f, StringFormatMode::Display), "31");
    const ParameterSet& fds = NesFdsGenerator::StaticParameters();
    EXPECT_EQ(fds.Find(GeneratorParameters::Envelope)->Format(1.0f, StringFormatMode::Display), "32");
    const ParameterInfo& table = *fds.Find(NesFdsGeneratorParameters::ModulationTable);
    // The grid may reach past the largest value. The entry stops at 63, but a grid from -64 to 64
    // spans 128 and divides into eight major cells of 16. The speed entry below does the same: it
    // stops at 4095, and 4096 / 256 gives sixteen cells.
    EXPECT_FLOAT_EQ(table.GetGridMinValue(nullptr), -64.0f);
    EXPECT_FLOAT_EQ(table.GetGridMaxValue(nullptr), 64.0f);
    EXPECT_FLOAT_EQ(table.MajorGrid(), 16.0f);
    const ParameterInfo& speed = *fds.Find(NesFdsGeneratorParameters::ManualModulationSpeed);
    EXPECT_FLOAT_EQ(speed.GetGridMaxValue(nullptr), 4096.0f);
    EXPECT_FLOAT_EQ(speed.MajorGrid(), 256.0f);
    // Formatters are compared by address, so an entry must refer to the shared formatter object;
    // an equal copy would fail here.
    EXPECT_EQ(fds.Find(NesFdsGeneratorParameters::LowPass)->Formatter(), &StringFormatters::FrequencyFormatter);
    EXPECT_EQ(fds.Find(NesFdsGeneratorParameters::AutoModulationOctave)->Formatter(),
              &StringFormatters::FloatFormatter3);
    EXPECT_EQ(NesNamco163Generator::StaticParameters().Find(GeneratorParameters::Envelope)->Formatter(),
              &StringFormatters::GainFormatter);
}

// The displayed share is (index + 1) / 16, so index 0 gives 6.25% and index 7 gives 50%. The value
// is first rounded and kept within 0 to 7: 2.4 becomes 2 and shows 3/16 = 18.75%, 6.5 becomes 7,
// and 12 is held at 7. Edit mode shows the bare index, which is what a user types.
TEST(FamicomParameterTablesTest, DutyShowsItsShareOfTheCycle)
{
    struct Case {
        float value;
        StringFormatMode mode;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, StringFormatMode::Display, "6.25%"}, {2.4f, StringFormatMode::Display, "18.75%"},
        {6.5f, StringFormatMode::Display, "50%"},   {7.0f, StringFormatMode::Grid, "50%"},
        {3.0f, StringFormatMode::Edit, "3"},        {12.0f, StringFormatMode::Display, "50%"},
    };
    const ParameterInfo& duty =
        *NesVrc6SquareGenerator::StaticParameters().Find(NesVrc6SquareGeneratorParameters::Duty);
    for (const Case& c : cases)
        EXPECT_EQ(duty.Format(c.value, c.mode), c.text) << c.value;
}

// A new generator's state is not simply its table's defaults. The creation step sets some values
// itself, so both the members and the objects attached to the generator are checked here.
TEST_F(FamicomGeneratorsTest, NewGeneratorsStartFromTheChipDefaults)
{
    auto& square = Create<NesVrc6SquareGenerator>(GeneratorType::NesVrc6Square);
    auto& saw = Create<NesVrc6SawGenerator>(GeneratorType::NesVrc6Saw);
    auto& n163 = Create<NesNamco163Generator>(GeneratorType::NesNamco163);
    auto& fds = Create<NesFdsGenerator>(GeneratorType::NesFds);

    EXPECT_EQ(square.Duty(), 0);
    EXPECT_EQ(Param(square, NesVrc6SquareGeneratorParameters::Duty).GetValueString(&square), "6.25%");
    EXPECT_EQ(n163.NumChannels(), 1);
    EXPECT_EQ(fds.ManualModulationSpeed(), 16);
    EXPECT_EQ(fds.ModulationDepth(), 0);
    // The switch's declared default is on; a new generator starts off.
    EXPECT_FALSE(fds.AutoModulation());
    EXPECT_FLOAT_EQ(fds.AutoModulationOctave(), 0.0f);
    EXPECT_FLOAT_EQ(fds.LowPass(), 2000.0f);

    // N163 keeps 0.56 although its treble parameter's default is 0.178.
    for (auto [generator, trebleAtt] : {std::pair<NesGeneratorBase*, float>{&square, 0.56f},
                                        {&saw, 0.56f}, {&n163, 0.56f}, {&fds, 1.0f}})
        EXPECT_EQ(generator->BlipBufferSettings(), BlipBufferSettings(true, trebleAtt, 14000.0f, 16.0f))
            << generator->TypeName().ToString();

    // The element type is spelled out because pointers to three different classes give the
    // compiler no common type to deduce.
    for (Generator* generator : std::initializer_list<Generator*>{&square, &saw, &n163}) {
        ASSERT_EQ(generator->Envelopes().size(), 1u);
        EXPECT_EQ(generator->Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
    }
    // The size is asserted before indexing, since a missing modulation table would make the access
    // to element 1 undefined.
    ASSERT_EQ(fds.Envelopes().size(), 2u);
    EXPECT_EQ(fds.Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
    // A cast to a reference throws std::bad_cast when the envelope has another type, which ends
    // the test as a failure and avoids reading through a wrong type.
    const auto& table = dynamic_cast<const SequenceEnvelope&>(*fds.Envelopes()[1]);
    EXPECT_EQ(table.Parameter()->Id(), NesFdsGeneratorParameters::ModulationTable.hash);
    EXPECT_EQ(table.Length(), 32);
    EXPECT_EQ(table.Preset(), CurveEnvelopePreset::SineCenter.hash);
    // The preset spans the same range as the ModulationTable entry, -64 to 63, so the generated
    // curve can use the whole range of the table without leaving it.
    EXPECT_FLOAT_EQ(table.PresetMin(), -64.0f);
    EXPECT_FLOAT_EQ(table.PresetMax(), 63.0f);

    // The wave-table sets take ids from the project and the chips' shapes.
    ASSERT_NE(n163.WaveTableSet(), nullptr);
    ASSERT_NE(fds.WaveTableSet(), nullptr);
    EXPECT_GT(n163.WaveTableSet()->Id(), n163.Id());
    EXPECT_GT(fds.WaveTableSet()->Id(), fds.Id());
    EXPECT_EQ(n163.WaveTableSet()->Generator(), &n163);
    // Each set takes both its length and its sample depth from its generator: 16 samples of up to
    // 15 (four bits) for Namco 163, and 64 samples of up to 63 (six bits) for FDS.
    EXPECT_EQ(n163.WaveTableSet()->WaveSize(), 16);
    EXPECT_EQ(n163.WaveTableSet()->MaxValue(), 15);
    EXPECT_EQ(fds.WaveTableSet()->WaveSize(), 64);
    EXPECT_EQ(fds.WaveTableSet()->MaxValue(), 63);
}

// The loading path yields an object of the right kind with plain member values. Its envelopes and
// wave-table sets are left to deserialization, so code that runs before loading finishes must cope
// with an empty envelope list and a null set.
TEST_F(FamicomGeneratorsTest, LoadingConstructorsCreateNoEnvelopesOrSets)
{
    for (HashName kind : {GeneratorType::NesVrc6Square, GeneratorType::NesVrc6Saw, GeneratorType::NesNamco163,
                          GeneratorType::NesFds}) {
        std::unique_ptr<Generator> generator = GeneratorType::CreateForLoading(kind);
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->TypeName(), kind);
        EXPECT_TRUE(generator->Envelopes().empty());
        // The cast gives null for a kind that has no wave tables, and such a kind skips the check.
        if (auto* waves = dynamic_cast<IWaveTableGenerator*>(generator.get())) {
            EXPECT_EQ(waves->WaveTableSet(), nullptr);
        }
    }
    // Plain construction matches what CreateForLoading starts from, without the creation step that
    // raises the FDS treble value to 1.0.
    NesFdsGenerator fds;
    EXPECT_EQ(fds.BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
}

TEST_F(FamicomGeneratorsTest, SettersClampToTheChipsRegisters)
{
    auto& square = Create<NesVrc6SquareGenerator>(GeneratorType::NesVrc6Square);
    auto& n163 = Create<NesNamco163Generator>(GeneratorType::NesNamco163);
    auto& fds = Create<NesFdsGenerator>(GeneratorType::NesFds);
    // One value to enter and the value expected back. A float entered into an integer entry is
    // rounded before it is stored, so 2.5 for the duty is read back as 3.
    struct Case {
        Generator* generator;
        HashName id;
        ParameterValue entered;
        ParameterValue stored;
    };
    const Case cases[] = {
        {&square, NesVrc6SquareGeneratorParameters::Duty, int32_t(9), int32_t(7)},
        {&square, NesVrc6SquareGeneratorParameters::Duty, 2.5f, int32_t(3)},
        {&square, NesVrc6SquareGeneratorParameters::Duty, int32_t(-1), int32_t(0)},
        {&n163, NesNamco163GeneratorParameters::NumChannels, int32_t(0), int32_t(1)},
        {&n163, NesNamco163GeneratorParameters::NumChannels, int32_t(12), int32_t(8)},
        {&fds, NesFdsGeneratorParameters::ModulationDepth, int32_t(64), int32_t(63)},
        {&fds, NesFdsGeneratorParameters::ManualModulationSpeed, int32_t(5000), int32_t(4095)},
        {&fds, NesFdsGeneratorParameters::ManualModulationSpeed, int32_t(-4), int32_t(0)},
        // The octave and the low pass keep what they are given.
        {&fds, NesFdsGeneratorParameters::AutoModulationOctave, 9.5f, 9.5f},
        {&fds, NesFdsGeneratorParameters::LowPass, 30000.0f, 30000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.ToString());
        ParameterInfo& info = Param(*c.generator, c.id);
        // Writing and reading go through the same entry, so the expected value covers rounding,
        // clamping and the getter together. For the octave, 9.5 survives although the table lists
        // 8 as the maximum: the listed limits alone don't clamp a value.
        info.SetValue(c.generator, c.entered);
        EXPECT_EQ(info.GetValue(c.generator), c.stored);
    }
}

// Of the manual speed and the automatic octave, one is editable at a time. A new generator has the
// switch off, so the speed starts out editable, and turning the switch on swaps the two.
TEST_F(FamicomGeneratorsTest, ModulationEntriesFollowTheAutomaticSwitch)
{
    auto& fds = Create<NesFdsGenerator>(GeneratorType::NesFds);
    ParameterInfo& speed = Param(fds, NesFdsGeneratorParameters::ManualModulationSpeed);
    ParameterInfo& octave = Param(fds, NesFdsGeneratorParameters::AutoModulationOctave);
    EXPECT_TRUE(speed.IsEditable(&fds));
    EXPECT_FALSE(octave.IsEditable(&fds));
    Param(fds, NesFdsGeneratorParameters::AutoModulation).SetValue(&fds, true);
    EXPECT_TRUE(fds.AutoModulation());
    EXPECT_FALSE(speed.IsEditable(&fds));
    EXPECT_TRUE(octave.IsEditable(&fds));

    // The table's values live in its envelope alone.
    Param(fds, NesFdsGeneratorParameters::ModulationTable).SetValue(&fds, int32_t(40));
    // Writing 40 to the table entry must not leak into the neighbouring modulation values, which
    // still hold their starting values of 0 and 16.
    EXPECT_EQ(fds.ModulationDepth(), 0);
    EXPECT_EQ(fds.ManualModulationSpeed(), 16);
}

TEST_F(FamicomGeneratorsTest, SavedGeneratorsLoadBackEqual)
{
    auto& square = Create<NesVrc6SquareGenerator>(GeneratorType::NesVrc6Square);
    // The saw is never read back, but it takes index 1, so the Namco 163 and FDS generators are
    // found at 2 and 3 below.
    Create<NesVrc6SawGenerator>(GeneratorType::NesVrc6Saw);
    auto& n163 = Create<NesNamco163Generator>(GeneratorType::NesNamco163);
    auto& fds = Create<NesFdsGenerator>(GeneratorType::NesFds);
    // The values set here differ from those of a new generator, for example 5 against 0 for the
    // duty and 32 against 16 for the wave size. A field dropped while saving or loading would show
    // up as its starting value.
    square.SetDuty(5);
    n163.SetNumChannels(6);
    n163.WaveTableSet()->SetWaveSize(32);
    fds.SetModulationDepth(40);
    fds.SetManualModulationSpeed(700);
    fds.SetAutoModulation(true);
    fds.SetAutoModulationOctave(-1.5f);
    fds.SetLowPass(8000.0f);

    RoundTrip trip = SaveAndLoad(project);
    // Comparing the bytes of both saves also covers stored state that has no getter check below.
    EXPECT_EQ(trip.resaved, trip.saved);
    // The loaded project is owned by trip, so this reference and those taken from it are valid
    // only while trip lives.
    const Instrument& loaded = *trip.loaded->Instruments()[0];
    ASSERT_EQ(loaded.Generators().size(), 4u);
    const auto& loadedSquare = dynamic_cast<const NesVrc6SquareGenerator&>(*loaded.Generators()[0]);
    const auto& loadedN163 = dynamic_cast<const NesNamco163Generator&>(*loaded.Generators()[2]);
    const auto& loadedFds = dynamic_cast<const NesFdsGenerator&>(*loaded.Generators()[3]);
    EXPECT_EQ(loadedSquare.Duty(), 5);
    EXPECT_EQ(loadedN163.NumChannels(), 6);
    ASSERT_NE(loadedN163.WaveTableSet(), nullptr);
    EXPECT_EQ(loadedN163.WaveTableSet()->WaveSize(), 32);
    // The set must point back to the loaded generator. A pointer to the original would pass the
    // size check above but tie two projects together.
    EXPECT_EQ(loadedN163.WaveTableSet()->Generator(), &loadedN163);
    EXPECT_EQ(loadedFds.ModulationDepth(), 40);
    EXPECT_EQ(loadedFds.ManualModulationSpeed(), 700);
    EXPECT_TRUE(loadedFds.AutoModulation());
    EXPECT_FLOAT_EQ(loadedFds.AutoModulationOctave(), -1.5f);
    EXPECT_FLOAT_EQ(loadedFds.LowPass(), 8000.0f);
    EXPECT_EQ(loadedFds.BlipBufferSettings(), fds.BlipBufferSettings());
    EXPECT_EQ(loadedFds.Envelopes().size(), 2u);
}

// Values outside a register's range are placed in the stored bytes, since a parameter entry would
// clamp them before they could be saved. Loading must then bring them into range itself.
TEST_F(FamicomGeneratorsTest, DamagedRegisterValuesLoadBackIntoTheirRanges)
{
    auto& square = Create<NesVrc6SquareGenerator>(GeneratorType::NesVrc6Square);
    auto& n163 = Create<NesNamco163Generator>(GeneratorType::NesNamco163);
    auto& fds = Create<NesFdsGenerator>(GeneratorType::NesFds);
    auto duty = [](NesVrc6SquareGenerator& g, int32_t v) { g.SetDuty(v); };
    auto channels = [](NesNamco163Generator& g, int32_t v) { g.SetNumChannels(v); };
    auto speed = [](NesFdsGenerator& g, int32_t v) { g.SetManualModulationSpeed(v); };
    auto depth = [](NesFdsGenerator& g, int32_t v) { g.SetModulationDepth(v); };
    // The expected results tell clamping from bit masking: 200 clamps to 7, while its low three
    // bits would give 0. The row with 4 shows that a legal value passes unchanged.
    for (auto [stored, loaded] : {std::pair{200, 7}, {-5, 0}, {4, 4}}) {
        // A new target for each row keeps a value from an earlier load from hiding one that was
        // not read.
        NesVrc6SquareGenerator target;
        LoadGenerator(project, SaveWithDamagedValue(project, square, duty, 1, 2, stored), target);
        EXPECT_EQ(target.Duty(), loaded) << stored;
    }
    // The lower bound is one channel, so a stored 0 is out of range as well and becomes 1.
    for (auto [stored, loaded] : {std::pair{-1, 1}, {0, 1}, {9, 8}}) {
        NesNamco163Generator target;
        LoadGenerator(project, SaveWithDamagedValue(project, n163, channels, 2, 3, stored), target);
        EXPECT_EQ(target.NumChannels(), loaded) << stored;
    }
    for (auto [stored, loaded] : {std::pair{5000, 4095}, {-1, 0}}) {
        NesFdsGenerator target;
        LoadGenerator(project, SaveWithDamagedValue(project, fds, speed, 1, 2, stored), target);
        EXPECT_EQ(target.ManualModulationSpeed(), loaded) << stored;
    }
    NesFdsGenerator target;
    // 64 is just one past the limit, which catches a bound that is off by one.
    LoadGenerator(project, SaveWithDamagedValue(project, fds, depth, 1, 2, 64), target);
    EXPECT_EQ(target.ModulationDepth(), 63);
}

TEST_F(FamicomGeneratorsTest, FdsLoadedWithoutItsModulationTableGetsTheDefaultOne)
{
    auto& fds = Create<NesFdsGenerator>(GeneratorType::NesFds);
    // With the table removed before saving, the stored generator holds no modulation envelope, and
    // loading has to create one.
    fds.RemoveEnvelope(NesFdsGeneratorParameters::ModulationTable);
    RoundTrip trip = SaveAndLoad(project);
    const auto& loaded = dynamic_cast<NesFdsGenerator&>(*trip.loaded->Instruments()[0]->Generators()[0]);
    // The pointer cast gives null both when no envelope is found and when it has another type, so
    // the assertion below covers both cases.
    const auto* table =
        dynamic_cast<const SequenceEnvelope*>(loaded.FindParamEnvelope(NesFdsGeneratorParameters::ModulationTable));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Length(), 32);
    EXPECT_EQ(table->Preset(), CurveEnvelopePreset::SineCenter.hash);
    // Its id is a fresh one of the loaded project.
    EXPECT_GE(table->Id(), 100);
    // An id at or above the project's next one could be handed out again to a later object.
    EXPECT_LT(table->Id(), trip.loaded->NextUniqueId());

    // Enforcing the constraints brings a resized table back to 32 steps.
    auto& sequence = const_cast<SequenceEnvelope&>(*table);
    sequence.SetLength(8);
    // The generator was not created const, only reached through a const reference, so casting the
    // const away is legal here.
    const_cast<NesFdsGenerator&>(loaded).EnforceEnvelopeContraints();
    EXPECT_EQ(sequence.Length(), 32);
}

} // namespace
} // namespace ostra
