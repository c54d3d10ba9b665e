/*
 * Checks the YM2149 generator and the NesSunsoft5B generator, which share a base class and one
 * parameter table. The table tests work on the static parameter set alone; the fixture tests
 * create generators in a project and reach values by two routes, through parameter entries and
 * through the generator's own setters. The last tests send values through saved bytes, first
 * intact in a whole project, then with one value overwritten in a single generator's bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generators/famicom/NesSunsoft5BGenerator.h"
#include "generators/support/ChipKindTest.h"
#include "generators/support/ParameterRows.h"
#include "generators/support/ProjectRoundTrip.h"
#include "generators/ym/YM2149Generator.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "platform/localization/Localization.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using C = OstraCore;
using P = YM2149GeneratorParameters;

// Create adds each generator to the same instrument of the fixture's project in call order, which
// the loading test relies on when it finds the two kinds at indices 0 and 1.
class YM2149GeneratorTest : public testing::ChipKindTest {
protected:
    YM2149GeneratorTest() : ChipKindTest("Square") {}
};

TEST(YM2149ParametersTest, TableIsSharedWithThe5B)
{
    const uint32_t overrides = 30;
    ExpectTable(YM2149GeneratorBase::StaticParameters(), "YM2149",
                Concat({{EnvelopeRow(0), VolumeRow(1),
                         {"Mixer", int32_t(2), 0, 3, Tab::General, 0, overrides, C::PARAM_YM2149_MIXER},
                         {"NoiseFrequency", int32_t(0), 0, 31, Tab::General, 1, overrides,
                          C::PARAM_YM2149_NOISE_FREQUENCY},
                         {"EnvelopeShape", int32_t(0), 0, 8, Tab::General, 0, 0x20000000, C::PARAM_YM2149_ENV_SHAPE},
                         {"EnvelopeAutoFrequency", true, NAN, NAN, Tab::General, 0, 0,
                          C::PARAM_YM2149_ENV_AUTO_FREQUENCY},
                         {"EnvelopeAutoFrequencyOctave", int32_t(0), -8, 8, Tab::General, 1, overrides,
                          C::PARAM_YM2149_ENV_AUTO_FREQUENCY_OCTAVE},
                         {"EnvelopeManualFrequency", int32_t(1000), 0, 65535, Tab::General, 1, overrides,
                          C::PARAM_YM2149_ENV_MANUAL_FREQUENCY}},
                        PitchRows(), BandLimitRows(0.56f, true), BlendAndPerNoteRows()}));

    const ParameterSet& set = YM2149GeneratorBase::StaticParameters();
    const ParameterInfo& manual = *set.Find(P::EnvelopeManualFrequency);
    // The grid ends one past the largest value, 65535, so that it divides evenly: 65536 is 16
    // major steps of 4096, each of 16 minor steps of 256.
    EXPECT_FLOAT_EQ(manual.GetGridMaxValue(nullptr), 65536.0f);
    EXPECT_FLOAT_EQ(manual.MinorGrid(), 256.0f);
    EXPECT_FLOAT_EQ(manual.MajorGrid(), 4096.0f);
    // Volume is held as a fraction but shown in fifteenths, so 1.0 reads 15 and one grid step is
    // 1/15.
    EXPECT_EQ(set.Find(GeneratorParameters::Volume)->Format(1.0f, StringFormatMode::Display), "15");
    EXPECT_FLOAT_EQ(set.Find(GeneratorParameters::Envelope)->MinorGrid(), 1.0f / 15.0f);
    // Values 0 to 8 give nine items. Item 0 stands before the eight numbered shapes, so value 1
    // shows SsgEnv0 and value 8 shows SsgEnv7.
    const std::vector<std::string> shapes = set.Find(P::EnvelopeShape)->GetListItems(nullptr);
    ASSERT_EQ(shapes.size(), 9u);
    EXPECT_EQ(shapes[1], "vec:SsgEnv0");
    EXPECT_EQ(shapes[8], "vec:SsgEnv7");

    NesSunsoft5BGenerator fiveB;
    YM2149Generator ssg;
    // The same address means one table for both kinds: a change to an entry reaches both.
    EXPECT_EQ(&fiveB.Parameters(), &ssg.Parameters());
}

TEST(YM2149ParametersTest, MixerShowsTheNamesOfItsSettings)
{
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    // Two equal labels, as could happen without the language files, would let a wrong choice
    // between settings 1 and 3 pass unnoticed, so the test stops here.
    ASSERT_NE(P::MixerSettingsLabel[1].Value(), P::MixerSettingsLabel[3].Value());
    const ParameterInfo& mixer = *YM2149GeneratorBase::StaticParameters().Find(P::Mixer);
    struct Case {
        float value;
        StringFormatMode mode;
        const std::string& text;
    };
    const std::string one = "1";
    // 2.6 gives the label of setting 3, so a fraction is rounded and not cut off. Grid mode takes
    // the short label and Edit mode the bare number.
    const Case cases[] = {
        {1.0f, StringFormatMode::Display, P::MixerSettingsLabel[1].Value()},
        {1.0f, StringFormatMode::Grid, P::MixerSettingsShortLabel[1].Value()},
        {2.6f, StringFormatMode::Display, P::MixerSettingsLabel[3].Value()},
        {1.0f, StringFormatMode::Edit, one},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mixer.Format(c.value, c.mode), c.text) << c.value << " " << int(c.mode);
}

TEST_F(YM2149GeneratorTest, BothKindsStartFromTheChipDefaults)
{
    auto& ssg = Create<YM2149Generator>(GeneratorType::YM2149);
    auto& fiveB = Create<NesSunsoft5BGenerator>(GeneratorType::NesSunsoft5B);
    YM2149Generator loadingSsg;
    NesSunsoft5BGenerator loadingFiveB;
    for (YM2149GeneratorBase* generator :
         std::initializer_list<YM2149GeneratorBase*>{&ssg, &fiveB, &loadingSsg, &loadingFiveB}) {
        SCOPED_TRACE(generator->TypeName().ToString());
        EXPECT_EQ(generator->Mixer(), 2);
        EXPECT_EQ(generator->NoiseFrequency(), 0);
        EXPECT_EQ(generator->EnvelopeShape(), 0);
        EXPECT_TRUE(generator->EnvelopeAutoFrequency());
        EXPECT_EQ(generator->EnvelopeAutoOctave(), 0);
        // The entry's declared default is 1000.
        EXPECT_EQ(generator->EnvelopeManualFrequency(), 0);
        EXPECT_EQ(generator->BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
    }
    // Creation in a project adds one envelope bound to the Envelope parameter, while the default
    // constructor used for loading adds none.
    for (Generator* generator : std::initializer_list<Generator*>{&ssg, &fiveB}) {
        ASSERT_EQ(generator->Envelopes().size(), 1u);
        EXPECT_EQ(generator->Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
        EXPECT_EQ(generator->Envelopes()[0]->Parameter()->Id(), GeneratorParameters::Envelope.hash);
    }
    EXPECT_TRUE(loadingSsg.Envelopes().empty());
    EXPECT_EQ(ssg.NativeType(), int32_t(C::TYPE_YM2149));
    EXPECT_EQ(fiveB.NativeType(), int32_t(C::TYPE_NES_S5B));
    EXPECT_EQ(fiveB.TypeName(), GeneratorType::NesSunsoft5B);
}

TEST_F(YM2149GeneratorTest, RegistersClampToTheirRanges)
{
    auto& ssg = Create<YM2149Generator>(GeneratorType::YM2149);
    struct Case {
        HashName id;
        ParameterValue entered;
        ParameterValue stored;
    };
    // Entries past a limit, such as 70000 above 65535 or -12 below -8, come back as the limit
    // itself; 1.4 is entered as a float and read back as the integer 1.
    const Case cases[] = {
        {P::Mixer, int32_t(7), int32_t(3)},
        {P::Mixer, 1.4f, int32_t(1)},
        {P::NoiseFrequency, int32_t(40), int32_t(31)},
        {P::NoiseFrequency, int32_t(-2), int32_t(0)},
        {P::EnvelopeShape, int32_t(9), int32_t(8)},
        {P::EnvelopeAutoFrequencyOctave, int32_t(-12), int32_t(-8)},
        {P::EnvelopeManualFrequency, int32_t(70000), int32_t(65535)},
        {P::EnvelopeAutoFrequency, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.ToString());
        ParameterInfo& info = Param(ssg, c.id);
        info.SetValue(&ssg, c.entered);
        EXPECT_EQ(info.GetValue(&ssg), c.stored);
    }
}

TEST_F(YM2149GeneratorTest, PeriodEntriesFollowTheShapeAndTheAutomaticSwitch)
{
    auto& ssg = Create<YM2149Generator>(GeneratorType::YM2149);
    struct Case {
        int32_t shape;
        bool automatic;
        bool switchEditable, octaveEditable, manualEditable;
    };
    // With shape 0 none of the three period entries is editable, whichever way the switch stands.
    // With shape 3 the switch is, and it opens exactly one of the other two: the octave when
    // automatic, the manual frequency when not.
    const Case cases[] = {
        {0, true, false, false, false},
        {0, false, false, false, false},
        {3, true, true, true, false},
        {3, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape) + (c.automatic ? " auto" : " manual"));
        ssg.SetEnvelopeShape(c.shape);
        ssg.SetEnvelopeAutoFrequency(c.automatic);
        EXPECT_EQ(Param(ssg, P::EnvelopeAutoFrequency).IsEditable(&ssg), c.switchEditable);
        EXPECT_EQ(Param(ssg, P::EnvelopeAutoFrequencyOctave).IsEditable(&ssg), c.octaveEditable);
        EXPECT_EQ(Param(ssg, P::EnvelopeManualFrequency).IsEditable(&ssg), c.manualEditable);
        EXPECT_TRUE(Param(ssg, P::Mixer).IsEditable(&ssg));
    }
}

TEST_F(YM2149GeneratorTest, SavedGeneratorsLoadBackEqual)
{
    auto& ssg = Create<YM2149Generator>(GeneratorType::YM2149);
    auto& fiveB = Create<NesSunsoft5BGenerator>(GeneratorType::NesSunsoft5B);
    // Each value differs from its default, so a register that loading misses would show up as the
    // default, for example noise 0 in place of 17.
    ssg.SetEnvelopeShape(5);
    ssg.SetMixer(1);
    ssg.SetNoiseFrequency(17);
    ssg.SetEnvelopeAutoFrequency(false);
    ssg.SetEnvelopeAutoOctave(-3);
    ssg.SetEnvelopeManualFrequency(4321);
    fiveB.SetMixer(3);
    fiveB.BlipBufferSettings().SetTrebleAttenuation(0.25f);

    RoundTrip trip = SaveAndLoad(project);
    // Equal bytes can't reveal a field that is never saved, because it is absent from both; the
    // field checks below can.
    EXPECT_EQ(trip.resaved, trip.saved);
    const auto& generators = trip.loaded->Instruments()[0]->Generators();
    ASSERT_EQ(generators.size(), 2u);
    // The cast to a reference throws when the loaded generator is of another kind, so it checks
    // the kind as well.
    const auto& loaded = dynamic_cast<const YM2149Generator&>(*generators[0]);
    const auto& loadedFiveB = dynamic_cast<const NesSunsoft5BGenerator&>(*generators[1]);
    EXPECT_EQ(loaded.EnvelopeShape(), 5);
    EXPECT_EQ(loaded.Mixer(), 1);
    EXPECT_EQ(loaded.NoiseFrequency(), 17);
    EXPECT_FALSE(loaded.EnvelopeAutoFrequency());
    EXPECT_EQ(loaded.EnvelopeAutoOctave(), -3);
    EXPECT_EQ(loaded.EnvelopeManualFrequency(), 4321);
    EXPECT_EQ(loadedFiveB.Mixer(), 3);
    EXPECT_FLOAT_EQ(loadedFiveB.BlipBufferSettings().TrebleAttenuation(), 0.25f);
    EXPECT_EQ(loaded.Envelopes().size(), 1u);
}

TEST_F(YM2149GeneratorTest, DamagedRegisterValuesLoadBackIntoTheirRanges)
{
    auto& ssg = Create<YM2149Generator>(GeneratorType::YM2149);
    using Set = void (*)(YM2149Generator&, int32_t);
    struct Case {
        const char* name;
        Set set;
        int32_t stored;
        int32_t (YM2149GeneratorBase::*get)() const;
        int32_t loaded;
    };
    const Case cases[] = {
        {"shape", [](YM2149Generator& g, int32_t v) { g.SetEnvelopeShape(v); }, 12,
         &YM2149GeneratorBase::EnvelopeShape, 8},
        {"mixer", [](YM2149Generator& g, int32_t v) { g.SetMixer(v); }, -2, &YM2149GeneratorBase::Mixer, 0},
        {"noise", [](YM2149Generator& g, int32_t v) { g.SetNoiseFrequency(v); }, 99,
         &YM2149GeneratorBase::NoiseFrequency, 31},
        {"octave", [](YM2149Generator& g, int32_t v) { g.SetEnvelopeAutoOctave(v); }, -20,
         &YM2149GeneratorBase::EnvelopeAutoOctave, -8},
        {"period", [](YM2149Generator& g, int32_t v) { g.SetEnvelopeManualFrequency(v); }, 1 << 20,
         &YM2149GeneratorBase::EnvelopeManualFrequency, 65535},
    };
    for (const Case& c : cases) {
        // A fresh target for each case, so that no value loaded earlier can pass for this one.
        YM2149Generator target;
        // The helper saves with 1 and with 2 to find where the register sits, then overwrites it
        // there. Both values lie inside the range of each register listed, so neither is limited
        // and the two saves differ. For the shape, bytes holding 12 load as 8. The generator keeps
        // 2 from earlier cases, which does no harm because both saves contain it.
        LoadGenerator(project, SaveWithDamagedValue(project, ssg, c.set, 1, 2, c.stored), target);
        EXPECT_EQ((target.*c.get)(), c.loaded) << c.name;
    }
}

} // namespace
} // namespace ostra
