/*
 * Exercises live oscillator generators inside an instrument: their starting values, how setters
 * clamp, round and handle NaN, and when a parameter may be edited. Values go in either through a
 * generator's setter, through its ParameterInfo, or through quantizing first as the panel does,
 * and the results are read back from the generator. The instrument's player version serves as the
 * sign that a change was noticed. A last test checks the pitch formatters without any generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/song/Note.h"
#include "generators/oscillators/OscillatorParameters.h"
#include "model/project/Project.h"
#include "model/project/ProjectSaveBuffer.h"
#include "generators/oscillators/SawGenerator.h"
#include "generators/oscillators/SineGenerator.h"
#include "generators/oscillators/SquareGenerator.h"
#include "generators/oscillators/TriangleGenerator.h"

namespace ostra {
namespace {

// Every test gets a fresh project with one empty instrument, so generator indexes and version
// numbers do not carry over.
class OscillatorTest : public testing::Test {
protected:
    // The cast is unchecked: T has to be the class that belongs to kind. Generators are appended
    // in call order, which the blending test relies on.
    template <typename T>
    T& Create(HashName kind)
    {
        return static_cast<T&>(*instrument->CreateGenerator(kind));
    }

    // The result is dereferenced at once, so the id must exist in this generator's set. The info
    // does not remember the generator, which is why it is passed again to each get, set and
    // editable call.
    static ParameterInfo& Param(Generator& generator, int32_t id) { return *generator.Parameters().Find(id); }

    // What the panel does: quantize, then set.
    static void Enter(Generator& generator, int32_t id, ParameterValue value)
    {
        ParameterInfo& info = Param(generator, id);
        info.SetValue(&generator, info.QuantizeValue(&generator, value));
    }

    // Has to stay above the instrument pointer: members are initialized in declaration order, and
    // the pointer's initializer calls into the project.
    Project project;
    Instrument* instrument = project.CreateInstrument("Lead");
};

TEST_F(OscillatorTest, NewOscillatorsStartFromTheirInitialValues)
{
    auto& saw = Create<SawGenerator>(GeneratorType::Saw);
    EXPECT_FLOAT_EQ(saw.Volume(), 1.0f);
    EXPECT_EQ(saw.BasePitch(), -1);
    EXPECT_FLOAT_EQ(saw.BlendAlpha(), 1.0f);
    EXPECT_EQ(saw.Steps(), 0);
    EXPECT_FALSE(saw.Inverted());
    EXPECT_EQ(saw.BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
    // The panel's bass default is 0 while a new saw holds 16 Hz.
    EXPECT_FLOAT_EQ(Param(saw, GeneratorParameters::BlipBass).DefaultValue().Float(), 0.0f);
    EXPECT_FLOAT_EQ(Create<SquareGenerator>(GeneratorType::Square).Duty(), 0.5f);
    // Ends the test if the count is wrong, since the following lines read element 0.
    ASSERT_EQ(saw.Envelopes().size(), 1u);
    EXPECT_EQ(saw.Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
    EXPECT_EQ(saw.Envelopes()[0]->Parameter()->Id(), GeneratorParameters::Envelope.hash);
    // The volume envelope starts from the default ADSR preset.
    EXPECT_EQ(static_cast<const AdsrEnvelope&>(*saw.Envelopes()[0]).Preset(), AdsrEnvelopePreset::Lead);
}

// A setter clamps first and compares afterwards. 20 becomes 16, which differs from the initial 0
// and raises the version; a later 16 equals the stored value and leaves it alone. For the
// triangle, -3 becomes 0, its current value, so nothing is stamped either.
TEST_F(OscillatorTest, StepCountsClampAndStampTheInstrumentOnlyWhenTheyChange)
{
    auto& saw = Create<SawGenerator>(GeneratorType::Saw);
    auto& triangle = Create<TriangleGenerator>(GeneratorType::Triangle);
    int64_t version = instrument->PlayerVersion();
    saw.SetSteps(20);
    EXPECT_EQ(saw.Steps(), 16);
    EXPECT_GT(instrument->PlayerVersion(), version);
    version = instrument->PlayerVersion();
    saw.SetSteps(16);
    EXPECT_EQ(instrument->PlayerVersion(), version);
    triangle.SetSteps(-3);
    EXPECT_EQ(triangle.Steps(), 0);
    EXPECT_EQ(instrument->PlayerVersion(), version);

    // Through the parameter a single step means none.
    Enter(saw, OscillatorParameters::Steps, int32_t(1));
    EXPECT_EQ(saw.Steps(), 0);
    // Quantizing rounds to whole steps, so 2.5 gives 3.
    Enter(triangle, OscillatorParameters::Steps, 2.5f);
    EXPECT_EQ(triangle.Steps(), 3);
    Enter(triangle, OscillatorParameters::Steps, int32_t(1));
    EXPECT_EQ(triangle.Steps(), 0);

    // A generator without an instrument has nothing to stamp, and the setter must still store the
    // value.
    SawGenerator unattached;
    unattached.SetSteps(4);
    EXPECT_EQ(unattached.Steps(), 4);
}

TEST_F(OscillatorTest, DutyAndPanClampWhileInvertedTakesAnything)
{
    auto& square = Create<SquareGenerator>(GeneratorType::Square);
    square.SetDuty(0.0f);
    EXPECT_FLOAT_EQ(square.Duty(), 0.01f);
    // Set without quantizing, which shows that the limit of 0.99 is also kept on this path.
    Param(square, SquareGeneratorParameters::Duty).SetValue(&square, 1.0f);
    EXPECT_FLOAT_EQ(square.Duty(), 0.99f);
    Param(square, GeneratorParameters::Pan).SetValue(&square, -3.0f);
    EXPECT_FLOAT_EQ(square.Pan(), -1.0f);
    Param(square, OscillatorParameters::Inverted).SetValue(&square, true);
    EXPECT_TRUE(square.Inverted());
    EXPECT_EQ(Param(square, OscillatorParameters::Inverted).GetValue(&square), ParameterValue(true));
}

// A NaN passes a plain clamp; the setters give the default values instead.
TEST_F(OscillatorTest, NaNPanAndDutyFallBackToTheDefaults)
{
    auto& square = Create<SquareGenerator>(GeneratorType::Square);
    // Values away from the defaults, so that the fallback to 0.5 and 0 is visible as a change.
    square.SetDuty(0.3f);
    square.SetPan(0.7f);
    square.SetDuty(NAN);
    square.SetPan(NAN);
    EXPECT_FLOAT_EQ(square.Duty(), 0.5f);
    EXPECT_FLOAT_EQ(square.Pan(), 0.0f);
    // Infinity is ordered, unlike NaN, so it clamps to the upper limit and does not fall back to
    // the default.
    square.SetPan(INFINITY);
    EXPECT_FLOAT_EQ(square.Pan(), 1.0f);
}

// A new saw has 0 steps and refuses edits to its band limiting; two steps unlock it. The triangle
// also starts at 0 steps but accepts them from the start.
TEST_F(OscillatorTest, SawBandLimitingIsEditableOnlyWhenStepped)
{
    auto& saw = Create<SawGenerator>(GeneratorType::Saw);
    auto& triangle = Create<TriangleGenerator>(GeneratorType::Triangle);
    for (HashName id : {GeneratorParameters::BlipTrebleAtt, GeneratorParameters::BlipTrebleFreq,
                        GeneratorParameters::BlipBass, GeneratorParameters::BlipCooldown}) {
        SCOPED_TRACE(id.ToString());
        EXPECT_FALSE(Param(saw, id).IsEditable(&saw));
        EXPECT_TRUE(Param(triangle, id).IsEditable(&triangle));
    }
    saw.SetSteps(2);
    EXPECT_TRUE(Param(saw, GeneratorParameters::BlipTrebleAtt).IsEditable(&saw));
    EXPECT_TRUE(Param(saw, GeneratorParameters::BlipCooldown).IsEditable(&saw));
}

// The stored cooldown flag and the value the parameter shows are separate. Setting the bass to 0
// leaves the flag true but makes the parameter read false and locks it; a bass of 20 brings the
// old setting back without anyone setting cooldown again.
TEST_F(OscillatorTest, CooldownReadsOffWhileTheBassCutIsOff)
{
    auto& square = Create<SquareGenerator>(GeneratorType::Square);
    ParameterInfo& cooldown = Param(square, GeneratorParameters::BlipCooldown);
    EXPECT_EQ(cooldown.GetValue(&square), ParameterValue(true));
    Param(square, GeneratorParameters::BlipBass).SetValue(&square, 0.0f);
    EXPECT_TRUE(square.BlipBufferSettings().Cooldown());
    EXPECT_EQ(cooldown.GetValue(&square), ParameterValue(false));
    EXPECT_FALSE(cooldown.IsEditable(&square));
    Param(square, GeneratorParameters::BlipBass).SetValue(&square, 20.0f);
    EXPECT_EQ(cooldown.GetValue(&square), ParameterValue(true));
    EXPECT_TRUE(cooldown.IsEditable(&square));
}

TEST_F(OscillatorTest, CommonParametersConvertAndClampAsTheyShould)
{
    auto& sine = Create<SineGenerator>(GeneratorType::Sine);
    Param(sine, GeneratorParameters::Group).SetValue(&sine, int32_t(9));
    EXPECT_EQ(sine.Group(), 7);
    Param(sine, GeneratorParameters::BasePitch).SetValue(&sine, 2.5f);
    // Halves round away from zero: 2.5 gives 3, and -2.5 gives -3.
    EXPECT_EQ(sine.BasePitch(), 3);
    Param(sine, GeneratorParameters::BasePitch).SetValue(&sine, -2.5f);
    EXPECT_EQ(sine.BasePitch(), -3);
    Param(sine, GeneratorParameters::Volume).SetValue(&sine, -0.5f);
    EXPECT_FLOAT_EQ(sine.Volume(), 0.0f);
    sine.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(sine.Volume(), 1.0f);
    // The velocity lives on the notes; the generator reports the default.
    EXPECT_EQ(Param(sine, GeneratorParameters::PerNoteVelocity).GetValue(&sine), ParameterValue(1.0f));
    EXPECT_TRUE(Param(sine, GeneratorParameters::PerNoteVelocity).HasGetter());
}

// The comparison is made with the clamped value: 12 is stored as 7 and counts as a change from 0,
// while setting 0 again does not.
TEST_F(OscillatorTest, GroupChangesStampTheInstrumentOnlyWhenTheValueDiffers)
{
    auto& sine = Create<SineGenerator>(GeneratorType::Sine);
    int64_t version = instrument->PlayerVersion();
    sine.SetGroup(0);
    EXPECT_EQ(instrument->PlayerVersion(), version);
    sine.SetGroup(12);
    EXPECT_EQ(sine.Group(), 7);
    EXPECT_GT(instrument->PlayerVersion(), version);
    sine.SetGroup(-2);
    EXPECT_EQ(sine.Group(), 0);
}

// Editability follows the current position in the instrument. The same ParameterInfo objects that
// refuse the first generator accept it once it has moved down, and the one that took its place can
// no longer blend.
TEST_F(OscillatorTest, BlendingIsEditableOnlyBelowTheFirstGenerator)
{
    auto& first = Create<SawGenerator>(GeneratorType::Saw);
    auto& second = Create<SineGenerator>(GeneratorType::Sine);
    ParameterInfo& mode = Param(first, GeneratorParameters::BlendMode);
    ParameterInfo& alpha = Param(first, GeneratorParameters::BlendAlpha);
    EXPECT_FALSE(first.CanBlend());
    EXPECT_FALSE(mode.IsEditable(&first));
    EXPECT_FALSE(alpha.IsEditable(&first));
    EXPECT_TRUE(Param(second, GeneratorParameters::BlendAlpha).IsEditable(&second));
    // The second argument is an insertion point counted before the move: with two generators, 2
    // means after the last, so the generator ends up at index 1.
    instrument->ReorderGenerator(0, 2);
    EXPECT_EQ(first.IndexInInstrument(), 1);
    EXPECT_TRUE(mode.IsEditable(&first));
    EXPECT_FALSE(second.CanBlend());
}

TEST(BasePitchFormatterTest, ShowsFollowOrAFixedNoteAndParsesAnythingElseAsFollow)
{
    const auto& formatter = GeneratorParameters::PitchFormatter;
    EXPECT_EQ(formatter.Format(-1.0f, StringFormatMode::Display),
              GeneratorParameters::BasePitchFormatter::BasePitchPianoRollNoteLabel.Value());
    // The edit text for -1 is empty, and parsing text that is not a note leads back to -1.
    EXPECT_EQ(formatter.Format(-1.0f, StringFormatMode::Edit), "");
    EXPECT_EQ(formatter.Format(60.0f, StringFormatMode::Edit), Note::GetFriendlyName(60));
    EXPECT_EQ(formatter.Format(60.0f, StringFormatMode::Grid),
              GeneratorParameters::BasePitchFormatter::BasePitchFixedLabel.Format(Note::GetFriendlyName(60)));
    // Starts at a value that none of the parses yields, to prove that the parser writes its result
    // even for text it does not recognize.
    float value = 5.0f;
    EXPECT_TRUE(formatter.TryParse("not a note", value));
    EXPECT_FLOAT_EQ(value, -1.0f);
    EXPECT_TRUE(formatter.TryParse(Note::GetFriendlyName(60), value));
    EXPECT_FLOAT_EQ(value, 60.0f);
    EXPECT_FALSE(formatter.Numeric());

    const auto& range = GeneratorParameters::RangeFormatter;
    // The fraction is cut off, not rounded: 61.7 is shown as note 61.
    EXPECT_EQ(range.Format(61.7f, StringFormatMode::Display), Note::GetFriendlyName(61));
    EXPECT_FALSE(range.TryParse("xyz", value));
    // A failed parse still overwrites the output, here the 60 left by the previous parse.
    EXPECT_FLOAT_EQ(value, 0.0f);
}

} // namespace
} // namespace ostra
