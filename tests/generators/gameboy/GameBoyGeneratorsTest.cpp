/*
 * Checks the three Game Boy generator kinds from creation to reload: start values, how parameters
 * convert what they are given, the text formatters, the wave table limits and the range repair on
 * load. Each test gets a fresh fixture whose project and instrument hold the generators it
 * creates. Values go in through a ParameterInfo or a direct setter and are read back from the
 * generator, which shows where rounding and clamping happen. The load test saves the fixture's
 * project to bytes and reads them into a second project, so it needs no file on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "ostracore/binding/OstraCore.h"
#include "generators/gameboy/GameBoyNoiseGenerator.h"
#include "generators/gameboy/GameBoySquareGenerator.h"
#include "generators/gameboy/GameBoyWaveGenerator.h"
#include "generators/support/ChipKindTest.h"
#include "support/EnglishTexts.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/samples/WaveTable.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

class GameBoyGeneratorsTest : public testing::ChipKindTest {
protected:
    // The texts must be loaded before a test body runs, because several tests compare formatted
    // labels and require that the labels differ from each other.
    GameBoyGeneratorsTest() : ChipKindTest("Handheld") { testing::LoadEnglishTexts(); }
};

TEST_F(GameBoyGeneratorsTest, BothConstructorsGiveTheKindsInitialValues)
{
    const std::pair<HashName, uint32_t> kinds[] = {{GeneratorType::GameBoySquare, OstraCore::TYPE_GB_SQUARE},
                                                   {GeneratorType::GameBoyNoise, OstraCore::TYPE_GB_NOISE},
                                                   {GeneratorType::GameBoyWave, OstraCore::TYPE_GB_WAVE}};
    // Each kind is built along two paths, as a user adds it to an instrument and as the loader
    // creates it, and the shared values must agree on both.
    for (const auto& [kind, native] : kinds) {
        SCOPED_TRACE(kind.ToString());
        auto& added = static_cast<GameBoyGeneratorBase&>(*instrument->CreateGenerator(kind));
        const auto loading = GeneratorType::CreateForLoading(kind);
        // The cast gives both list elements the type Generator*, which a braced list in a
        // range-for needs to deduce its element type.
        for (Generator* generator : {static_cast<Generator*>(&added), loading.get()}) {
            auto& base = dynamic_cast<GameBoyGeneratorBase&>(*generator);
            EXPECT_EQ(generator->TypeName(), kind);
            EXPECT_EQ(uint32_t(generator->NativeType()), native);
            EXPECT_EQ(base.GameBoyHardPan(), 0);
            EXPECT_EQ(base.BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
        }
        // An assertion rather than an expectation, since the next lines index element 0 and would
        // read past the end of an empty list.
        ASSERT_EQ(added.Envelopes().size(), 1u);
        EXPECT_EQ(added.Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
        EXPECT_EQ(added.Envelopes()[0]->Parameter()->Id(), GeneratorParameters::Envelope.hash);
        // The loading path starts without envelopes, unlike the added generator, which already has
        // its single ADSR.
        EXPECT_TRUE(loading->Envelopes().empty());
    }
    auto& square = Create<GameBoySquareGenerator>(GeneratorType::GameBoySquare);
    EXPECT_EQ(square.Duty(), 2);
    // Duty is an index and not a percentage: the stored 2 is shown as 50%.
    EXPECT_EQ(Param(square, GameBoySquareGeneratorParameters::Duty).GetValueString(&square), "50%");
    auto& noise = Create<GameBoyNoiseGenerator>(GeneratorType::GameBoyNoise);
    EXPECT_FALSE(noise.NarrowWidth());
    EXPECT_EQ(noise.OctaveOffset(), 0);
    EXPECT_EQ(Param(noise, GameBoyNoiseGeneratorParameters::Width).GetValueString(&noise),
              GameBoyNoiseGeneratorParameters::WhiteNoiseLabel.Value());

    // Only the wave kind owns a set; a loaded one gets it from the file.
    auto& wave = Create<GameBoyWaveGenerator>(GeneratorType::GameBoyWave);
    // Stops the test here on null, because the next line dereferences the set to check its link
    // back to the generator.
    ASSERT_NE(wave.WaveTableSet(), nullptr);
    EXPECT_EQ(wave.WaveTableSet()->Generator(), &wave);
    EXPECT_EQ(dynamic_cast<IWaveTableGenerator&>(*GeneratorType::CreateForLoading(GeneratorType::GameBoyWave))
                  .WaveTableSet(),
              nullptr);
}

TEST_F(GameBoyGeneratorsTest, ValueRules)
{
    auto& square = Create<GameBoySquareGenerator>(GeneratorType::GameBoySquare);
    auto& noise = Create<GameBoyNoiseGenerator>(GeneratorType::GameBoyNoise);
    ParameterInfo& pan = Param(square, GeneratorParameters::HardPan);
    ParameterInfo& width = Param(noise, GameBoyNoiseGeneratorParameters::Width);
    ParameterInfo& octave = Param(noise, GameBoyNoiseGeneratorParameters::OctaveOffset);

    struct PanCase {
        ParameterValue value;
        int32_t stored;
    };
    // Integers are clamped to -1..1, so 5 and 3 become 1 and -3 becomes -1. Floats end up on a
    // whole step: -0.6 becomes -1, while 0.4 becomes 0.
    for (const PanCase& c : {PanCase{int32_t(5), 1}, PanCase{int32_t(-3), -1}, PanCase{int32_t(3), 1},
                             PanCase{-0.6f, -1}, PanCase{0.4f, 0}}) {
        pan.SetValue(&square, c.value);
        EXPECT_EQ(square.GameBoyHardPan(), c.stored) << c.value.ToString();
    }
    // Only a width of exactly 1 selects the short sequence.
    struct WidthCase {
        ParameterValue value;
        bool narrow;
    };
    // Floats are rounded before the comparison, so 0.6 becomes 1 and counts as narrow. An integer
    // 2 is not clamped down to 1; it gives false, just as 0 and -1 do.
    for (const WidthCase& c : {WidthCase{int32_t(1), true}, WidthCase{int32_t(2), false}, WidthCase{0.6f, true},
                               WidthCase{int32_t(0), false}, WidthCase{int32_t(-1), false}}) {
        width.SetValue(&noise, c.value);
        EXPECT_EQ(noise.NarrowWidth(), c.narrow) << c.value.ToString();
        // Reading back gives the flag as integer 0 or 1, not the number that was written: after
        // setting 2 the parameter returns 0.
        EXPECT_EQ(width.GetValue(&noise), ParameterValue(int32_t(c.narrow ? 1 : 0)));
    }
    // Duty and octave offset store what they get; the ranges bound the controls.
    Param(square, GameBoySquareGeneratorParameters::Duty).SetValue(&square, ParameterValue(int32_t(6)));
    // 6 lies beyond the four duty indexes 0 to 3 and is still kept as it is; the range is applied
    // when a project is loaded.
    EXPECT_EQ(square.Duty(), 6);
    octave.SetValue(&noise, ParameterValue(int32_t(2)));
    EXPECT_EQ(noise.OctaveOffset(), 2);
    // The clamp also holds for the direct setter, not just for writes through the parameter: 7
    // becomes 1.
    square.SetGameBoyHardPan(7);
    EXPECT_EQ(square.GameBoyHardPan(), 1);
}

TEST_F(GameBoyGeneratorsTest, FormattersShowDutyAndNoiseLabels)
{
    using Noise = GameBoyNoiseGeneratorParameters;
    const StringFormatter& duty = GameBoySquareGeneratorParameters::DutyFormat;
    const StringFormatter& mode = Noise::NoiseModeFormat;
    struct Case {
        const StringFormatter* formatter;
        float value;
        StringFormatMode mode;
        std::string expected;
    };
    // If the two labels were equal, the cases below could not tell white noise from metallic
    // noise.
    ASSERT_NE(Noise::WhiteNoiseLabel.Value(), Noise::MetallicLabel.Value());
    ASSERT_NE(Noise::WhiteNoiseShortLabel.Value(), Noise::MetallicShortLabel.Value());
    // Duty looks up a label by index and falls back to the number when there is none, as for 4.
    // Edit mode gives the rounded index, so 2.5 becomes 3. The noise formatter has no such
    // fallback: -2 still reads as white noise and 5 as metallic. Its Grid mode picks the short
    // labels.
    const Case cases[] = {
        {&duty, 0, StringFormatMode::Display, "12.5%"},
        {&duty, 1, StringFormatMode::Display, "25%"},
        {&duty, 2, StringFormatMode::Grid, "50%"},
        {&duty, 3, StringFormatMode::Display, "75%"},
        {&duty, 2.5f, StringFormatMode::Edit, "3"},
        {&duty, 4, StringFormatMode::Display, "4"},
        {&mode, 0, StringFormatMode::Display, Noise::WhiteNoiseLabel.Value()},
        {&mode, -2, StringFormatMode::Grid, Noise::WhiteNoiseShortLabel.Value()},
        {&mode, 1, StringFormatMode::Display, Noise::MetallicLabel.Value()},
        {&mode, 5, StringFormatMode::Grid, Noise::MetallicShortLabel.Value()},
        {&mode, 1, StringFormatMode::Edit, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.formatter->Format(c.value, c.mode), c.expected) << c.value << " " << int(c.mode);
    EXPECT_TRUE(duty.AllowDecimals());
    EXPECT_TRUE(duty.Numeric());
    EXPECT_FLOAT_EQ(duty.InputScale(), 1.0f);
    // Full volume is shown in the steps of the channel: 1.0 reads 15 for the square, but 3 for the
    // wave, which has far fewer levels.
    EXPECT_EQ(GameBoySquareGeneratorParameters::VolumeFormatter.Format(1.0f, StringFormatMode::Display), "15");
    EXPECT_EQ(GameBoyWaveGeneratorParameters::VolumeFormatter.Format(1.0f, StringFormatMode::Display), "3");
}

TEST_F(GameBoyGeneratorsTest, WaveRamIsOneWaveOfThirtyTwoFourBitValues)
{
    auto& wave = Create<GameBoyWaveGenerator>(GeneratorType::GameBoyWave);
    WaveTableSet& set = *wave.WaveTableSet();
    EXPECT_EQ(set.BitDepth(), 4);
    EXPECT_EQ(set.DefaultValue(), 0);
    EXPECT_EQ(set.DefaultSize(), 32);
    // Equal minimum and maximum fix the size at 32, and the same holds for the count of one wave
    // below.
    EXPECT_EQ(set.MinWaveSize(), 32);
    EXPECT_EQ(set.MaxWaveSize(), 32);
    EXPECT_EQ(set.MinWaveCount(), 1);
    EXPECT_EQ(set.MaxWaveCount(), 1);
    EXPECT_EQ(set.WaveSizeQuantize(), 1);
    ASSERT_NE(set.Table0(), nullptr);
    EXPECT_EQ(set.Table1(), nullptr);
    EXPECT_EQ(set.WaveSize(), 32);
    EXPECT_EQ(set.GetWaveCount(0), 1);
    // The highest value follows from the bit depth: four bits give 2^4 - 1 = 15.
    EXPECT_EQ(set.MaxValue(), 15);
    // Ids come from the project, after the generator's and its envelope's.
    EXPECT_GT(set.Id(), wave.Envelopes()[0]->Id());
    EXPECT_GT(set.Table0()->Id(), set.Id());
}

// A damaged file's duty comes back as one of the chip's four.
TEST_F(GameBoyGeneratorsTest, LoadedDutyIsBroughtIntoRange)
{
    // SetDuty keeps out-of-range numbers, so 12 and -1 reach the saved bytes and the repair has to
    // come from the load.
    Create<GameBoySquareGenerator>(GeneratorType::GameBoySquare).SetDuty(12);
    Create<GameBoySquareGenerator>(GeneratorType::GameBoySquare).SetDuty(-1);
    std::string error;
    const auto bytes = ProjectFile::SaveToBytes(project);
    auto loaded = ProjectFile::Load(std::span<const uint8_t>(bytes), "/a.osp", "a.osp", error);
    ASSERT_NE(loaded, nullptr) << error;
    const auto& generators = loaded->Instruments()[0]->Generators();
    // Generators keep their creation order, so index 0 is the one saved with 12, which comes back
    // as 3, and index 1 the one saved with -1, which comes back as 0.
    EXPECT_EQ(static_cast<GameBoySquareGenerator&>(*generators[0]).Duty(), 3);
    EXPECT_EQ(static_cast<GameBoySquareGenerator&>(*generators[1]).Duty(), 0);
}

} // namespace
} // namespace ostra
