/*
 * Checks what a generator state works out for a note and what it sends to its native generator.
 * Most tests build a small song, start it, give a voice its generator state, trigger a note, then
 * step time with Update and read the state or the recorded sends. Sends are seen in two ways:
 * RecordingGeneratorState overrides the send method, while SquareNoteSends reads native calls
 * through RecordingCore and so can compare classes that override nothing. Further tests cover the
 * special parameter lookup and the registry that picks a state class by generator type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "support/RecordingCore.h"
#include "support/VoiceTestSong.h"
#include "engine/states/GeneratorState.h"
#include "engine/states/GeneratorStateKinds.h"
#include "engine/states/VoiceState.h"
#include "model/parameters/ControllerParamId.h"
#include "model/envelopes/EnvelopeType.h"
#include "generators/oscillators/SquareGenerator.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::test {
namespace {

class RecordingGeneratorState : public GeneratorState {
public:
    using GeneratorState::GeneratorState;
    // Kept in sending order with repeats, so that Count can show that a value was not sent again.
    std::vector<std::pair<uint32_t, float>> sent;

    int Count(uint32_t id) const
    {
        int count = 0;
        for (const auto& [sentId, value] : sent)
            count += sentId == id;
        return count;
    }
    float Last(uint32_t id) const
    {
        // Stays NaN if the id was never sent, and NaN fails the equality and nearness checks made
        // on the result.
        float last = NAN;
        for (const auto& [sentId, value] : sent)
            if (sentId == id)
                last = value;
        return last;
    }

protected:
    void SendGeneratorParameter(uint32_t id, float value) override
    {
        sent.emplace_back(id, value);
        GeneratorState::SendGeneratorParameter(id, value);
    }
};

// A voice of the song's channel playing the square through a recording
// generator state.
class GeneratorStateTest : public ::testing::Test {
protected:
    // Finish changing the song before calling this, as it starts the song. The voice is kept in
    // the fixture because it owns the generator state that the returned reference points to.
    RecordingGeneratorState& Play(Note* note, int32_t playerTick = 0)
    {
        InstrumentChannelState& state = song.Start();
        voice = std::make_unique<VoiceState>(&state, OstraCore::AllocSynthVoice(state.NativeSynth()));
        auto made = std::make_unique<RecordingGeneratorState>(voice.get(), song.square);
        // Taken before the move, which empties made but leaves the object itself where it is.
        RecordingGeneratorState& generator = *made;
        voice->AddGeneratorState(std::move(made));
        voice->Trigger(note, nullptr, playerTick, playerTick);
        return generator;
    }

    VoiceTestSong song;
    std::unique_ptr<VoiceState> voice;
};

// Equal temperament with note 69 at 440 Hz; 12 notes up double the frequency.
double Hz(double note)
{
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

TEST_F(GeneratorStateTest, PitchFollowsBasePitchTransposeAndClamps)
{
    struct Case {
        int32_t basePitch;
        float transpose;
        float expectedNote;
    };
    // Without a base pitch the slide from 60 to 84 has reached 72 at tick 48, and transposing
    // comes on top: 72 + 100 is cut to 119, and 2.5 is rounded to 3, giving 75.
    const Case cases[] = {
        {72, 0.0f, 72.0f},      // 523.25 Hz, no slide
        {-1, 0.0f, 72.0f},      // halfway from 60 to 84
        {-1, 100.0f, 119.0f},   // clamped high
        {-1, -100.0f, 12.0f},   // clamped low
        {-1, 2.5f, 75.0f},      // halves round away from zero
        {-1, -2.5f, 69.0f},
        {-1, NAN, 72.0f},       // not a number transposes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "base " << c.basePitch << " transpose " << c.transpose);
        VoiceTestSong local;
        local.square->SetBasePitch(c.basePitch);
        local.square->SetTranspose(c.transpose);
        // A slide note: a base pitch switches the slide off.
        Note* note = local.AddNote(60, 0, 96);
        note->SetSlideNoteTarget(84);
        InstrumentChannelState& state = local.Start();
        VoiceState playing(&state, OstraCore::AllocSynthVoice(state.NativeSynth()));
        auto made = std::make_unique<RecordingGeneratorState>(&playing, local.square);
        RecordingGeneratorState& generator = *made;
        playing.AddGeneratorState(std::move(made));
        playing.Trigger(note, nullptr, 0, 0);
        playing.Update(VoiceTestSong::UpdateAt(48.0));
        EXPECT_FLOAT_EQ(generator.NoteValueIncludingSlideAndPitch(), c.expectedNote);
        EXPECT_NEAR(generator.Last(OstraCore::PARAM_GEN_FREQUENCY), Hz(c.expectedNote), 1e-3 * Hz(c.expectedNote));
        // The MIDI note sent is the base pitch if there is one, else the note's own 60; slide,
        // transpose and clamping do not touch it.
        EXPECT_EQ(generator.Last(OstraCore::PARAM_GEN_MIDI_NOTE), c.basePitch >= 0 ? float(c.basePitch) : 60.0f);
    }
    EXPECT_NEAR(Hz(72.0), 523.25, 0.01);
}

TEST_F(GeneratorStateTest, SlidesMoveTheNoteValueByMode)
{
    struct Case {
        int32_t mode;
        double tick;
        float expected;
    };
    // Over this octave the mean frequency is 1.5 times that of note 60, about note 67.02. The mean
    // period is 0.75 times that of note 60, so 4/3 of its frequency, about note 64.98.
    const double halfFreq = 12.0 * std::log2((Hz(60) + Hz(72)) / 2.0 / 440.0) + 69.0;
    const double halfPeriod = 12.0 * std::log2(1.0 / ((1.0 / Hz(60) + 1.0 / Hz(72)) / 2.0 * 440.0)) + 69.0;
    const Case cases[] = {
        {Note::SlideModeLinearNote, 0.0, 60.0f},
        {Note::SlideModeLinearNote, 48.0, 66.0f},
        {Note::SlideModeLinearNote, 96.0, 72.0f},
        {Note::SlideModeLinearNote, 500.0, 72.0f}, // stays at the target after the end
        {Note::SlideModeLinearFreq, 48.0, float(halfFreq)},
        {Note::SlideModeLinearPeriod, 48.0, float(halfPeriod)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " tick " << c.tick);
        VoiceTestSong local;
        Note* note = local.AddNote(60, 0, 96);
        note->SetSlideNoteTarget(72);
        note->SetSlideNoteMode(c.mode);
        InstrumentChannelState& state = local.Start();
        VoiceState playing(&state, OstraCore::AllocSynthVoice(state.NativeSynth()));
        auto made = std::make_unique<RecordingGeneratorState>(&playing, local.square);
        RecordingGeneratorState& generator = *made;
        playing.AddGeneratorState(std::move(made));
        // Triggered at tick 10 and not 0, so that a slide measured from the start of the song
        // instead of from the trigger would give other values.
        playing.Trigger(note, nullptr, 10, 10);
        EXPECT_NEAR(generator.GetSlideNoteValue(VoiceTestSong::UpdateAt(10.0 + c.tick)), c.expected, 1e-4);
    }
    EXPECT_GT(halfFreq, 66.0); // the modes differ at the midpoint
    EXPECT_LT(halfPeriod, 66.0);
}

TEST_F(GeneratorStateTest, GainIsVolumeTimesEnvelopeAndUnchangedValuesAreNotResent)
{
    song.SquareEnvelope(0.8f);
    song.square->SetVolume(0.5f);
    RecordingGeneratorState& generator = Play(song.AddNote(60, 0, 96));
    // Each update gets the same tick. Frequency and pan are expected once over the trigger and
    // these five updates together; the count for gain is checked only after the clear below.
    for (int i = 0; i < 5; ++i)
        voice->Update(VoiceTestSong::UpdateAt(1.0));
    EXPECT_FLOAT_EQ(generator.Last(OstraCore::PARAM_GEN_GAIN), 0.4f);
    EXPECT_FLOAT_EQ(generator.Last(OstraCore::PARAM_GEN_PAN), 0.0f);
    EXPECT_EQ(generator.Count(OstraCore::PARAM_GEN_FREQUENCY), 1);
    EXPECT_EQ(generator.Count(OstraCore::PARAM_GEN_PAN), 1);
    generator.sent.clear();
    voice->Update(VoiceTestSong::UpdateAt(1.0));
    voice->Update(VoiceTestSong::UpdateAt(1.0));
    EXPECT_EQ(generator.Count(OstraCore::PARAM_GEN_GAIN), 0);
    EXPECT_EQ(generator.Count(OstraCore::PARAM_GEN_FREQUENCY), 0);
    EXPECT_EQ(generator.Count(OstraCore::PARAM_GEN_PAN), 0);
}

void MakePerNote(VoiceTestSong& song, std::initializer_list<int32_t> ids)
{
    // The channel may hold some of these already, so only the absent ones are added.
    for (int32_t id : ids)
        if (!song.channel->HasPerNoteParameter(ControllerParamId(song.square->Id(), id)))
            song.channel->AddPerNoteParameter(*song.square, *song.square->Parameters().Find(id));
}

TEST_F(GeneratorStateTest, PerNoteValuesAndCurvesTuneAndPanTheNote)
{
    MakePerNote(song, {GeneratorParameters::PerNoteTune, GeneratorParameters::PerNotePan});
    Note* fixed = song.AddNote(60, 0, 96);
    fixed->SetParameterValue(GeneratorParameters::PerNoteTune, ParameterValue(1.0f));
    fixed->SetParameterValue(GeneratorParameters::PerNotePan, ParameterValue(0.5f));
    Note* curved = song.AddNote(60, 0, 96);
    curved->SetParameterValue(GeneratorParameters::PerNoteTune, ParameterValue(1.0f));
    // The curve starts from the note's own value of 1.0 and falls to -1 at tick 96, so the tune is
    // 0 at tick 48 and the note passes 61, 60 and 59.
    curved->GetParameterCurve(GeneratorParameters::PerNoteTune, true, song.channel)->Vertices = {{96, -1.0f}};
    InstrumentChannelState& state = song.Start();
    state.TriggerNote(fixed, nullptr, 0, 0);
    state.TriggerNote(curved, nullptr, 0, 0);
    // Voices are read in trigger order. The references are held across the updates below, so both
    // notes have to stay active throughout.
    const GeneratorState& fixedGenerator = *state.ActiveVoices()[0]->GeneratorStates()[0];
    const GeneratorState& curvedGenerator = *state.ActiveVoices()[1]->GeneratorStates()[0];
    struct Step {
        double tick;
        float fixedNote;
        float curvedNote;
    };
    for (const Step& step : {Step{0.0, 61.0f, 61.0f}, Step{48.0, 61.0f, 60.0f}, Step{96.0, 61.0f, 59.0f}}) {
        SCOPED_TRACE(step.tick);
        state.Update(VoiceTestSong::UpdateAt(step.tick));
        EXPECT_NEAR(fixedGenerator.NoteValueIncludingSlideAndPitch(), step.fixedNote, 1e-5);
        EXPECT_NEAR(curvedGenerator.NoteValueIncludingSlideAndPitch(), step.curvedNote, 1e-5);
        EXPECT_FLOAT_EQ(fixedGenerator.LastNativePan(), 0.5f);
    }
}

TEST_F(GeneratorStateTest, VelocityAndKeyShapeTheVolumeEnvelope)
{
    MakePerNote(song, {GeneratorParameters::PerNoteVelocity});
    AdsrEnvelope& envelope = song.SquareEnvelope(1.0f);
    ASSERT_NE(envelope.VelocityScale(), nullptr); // volume envelopes scale with velocity
    ASSERT_NE(envelope.KeyRate(), nullptr);
    envelope.KeyRate()->SetPoint0({0.0f, 1.0f}); // one octave of speed-up at every key
    envelope.KeyRate()->SetPoint1({127.0f, 1.0f});
    Note* note = song.AddNote(60, 0, 96);
    note->SetParameterValue(GeneratorParameters::PerNoteVelocity, ParameterValue(0.5f));
    InstrumentChannelState& state = song.Start();
    state.TriggerNote(note, nullptr, 0, 0);
    const GeneratorState& generator = *state.ActiveVoices()[0]->GeneratorStates()[0];
    const EnvelopeState* volume = generator.FindEnvelopeState(GeneratorParameters::Envelope);
    ASSERT_NE(volume, nullptr);
    // Velocity 0.5 arrives as the envelope's scale, and one octave of key rate as a speed of 2^1 =
    // 2. With the envelope at its full level of 1, the native volume ends at 1 * 0.5.
    EXPECT_FLOAT_EQ(volume->ValueScale(), 0.5f);
    EXPECT_FLOAT_EQ(volume->SpeedRate(), 2.0f);
    for (int i = 0; i < 3; ++i)
        state.Update(VoiceTestSong::UpdateAt(1.0 + i));
    EXPECT_FLOAT_EQ(generator.LastNativeVolume(), 0.5f);
}

TEST(GeneratorStateSpecialParametersTest, LookupFindsEveryRowAndNothingElse)
{
    // Looking up each row by its id also catches two rows that share an id but differ in their
    // setter, as only one of them could be found.
    for (const auto& [id, setter] : GeneratorState::SpecialParameters())
        EXPECT_EQ(GeneratorState::FindSpecialParameter(id), setter) << id;
    for (int32_t id : {int32_t(SquareGeneratorParameters::Duty), int32_t(GeneratorParameters::HardPan), 0})
        EXPECT_EQ(GeneratorState::FindSpecialParameter(id), nullptr) << id;
}

// A kind of its own that changes nothing: its driven parameters go out one
// by one through UpdateNativeParameter, where the plain state sends them
// from what it read of them once.
class OwnKindGeneratorState : public GeneratorState {
public:
    using GeneratorState::GeneratorState;
};

// What a square voice sends its native generator over a whole note whose
// driven parameters are the volume envelope, volume and tune curves (fields
// of the state) and a duty curve (a native value).
template <class State>
std::vector<std::pair<uint32_t, float>> SquareNoteSends()
{
    // Made before the song, so that recording is in place when the native objects are created.
    RecordingCore core;
    VoiceTestSong song;
    song.SquareEnvelope(0.5f, 0.2f);
    for (int32_t id : {int32_t(SquareGeneratorParameters::Duty), int32_t(GeneratorParameters::Volume),
                       int32_t(GeneratorParameters::Tune)})
        song.square->CreateEnvelope(EnvelopeType::CustomCurve, *song.square->Parameters().Find(id), false);
    InstrumentChannelState& channel = song.Start();
    VoiceState voice(&channel, OstraCore::AllocSynthVoice(channel.NativeSynth()));
    auto made = std::make_unique<State>(&voice, song.square);
    // Fetched before the move, after which made is empty. The handle later picks this generator's
    // calls out of the whole recording.
    const OstraCore::GeneratorHandle native = made->NativeGenerator();
    voice.AddGeneratorState(std::move(made));
    voice.Trigger(song.AddNote(60, 0, 96), nullptr, 0, 0);
    for (int32_t tick = 1; tick <= 150; ++tick) {
        // The release comes before the update of tick 100, so the run covers 99 updates of the
        // held note and 51 of the released one.
        if (tick == 100)
            voice.Release(tick);
        UpdateContext context = VoiceTestSong::UpdateAt(double(tick), 0.01);
        context.Bpm = 120.0; // the curves run in quarter notes
        voice.Update(context);
    }
    std::vector<std::pair<uint32_t, float>> sent;
    for (const CoreCall& call : core.Calls())
        if (call.target == native && call.op == "SetGeneratorParameter")
            sent.emplace_back(call.id, call.value);
    return sent;
}

TEST(GeneratorStateSendsTest, ThePlainStateSendsItsDrivenParametersAsAKindOfItsOwnDoes)
{
    const auto plain = SquareNoteSends<GeneratorState>();
    // Whole lists are compared, so order, ids and exact float values must agree, and a value that
    // only one of them sends twice counts as a difference.
    EXPECT_EQ(plain, SquareNoteSends<OwnKindGeneratorState>());
    // The curves moved what was sent: duty, gain and pitch.
    for (uint32_t id : {OstraCore::PARAM_SQ_DUTY, OstraCore::PARAM_GEN_GAIN, OstraCore::PARAM_GEN_FREQUENCY}) {
        // The set drops repeats. More than two different values rule out a parameter that was set
        // at the start and changed just once; without this check, two equal lists of constants
        // would pass.
        std::set<float> values;
        for (const auto& [sentId, value] : plain)
            if (sentId == id)
                values.insert(value);
        EXPECT_GT(values.size(), 2u) << id;
    }
}

// A kind-specific state, as the sample, wave-table and FM kinds register
// theirs.
class MarkedGeneratorState : public GeneratorState {
public:
    using GeneratorState::GeneratorState;
};

TEST_F(GeneratorStateTest, RegisteredKindsGetTheirOwnStateAndOthersThePlainOne)
{
    // The function gets the voice and the generator and hands over ownership of the new state. The
    // marked class adds no behaviour, since its type is all that the casts below look at.
    GeneratorStateKinds::Register(GeneratorType::Triangle, [](VoiceState* voice, Generator* generator) {
        return std::unique_ptr<GeneratorState>(std::make_unique<MarkedGeneratorState>(voice, generator));
    });
    // Comes after the square in the instrument, so the voice has two generator states and index 1
    // is the triangle's.
    song.instrument->CreateGenerator(GeneratorType::Triangle);
    InstrumentChannelState& state = song.Start();
    ASSERT_TRUE(state.TriggerNote(song.AddNote(60, 0, 96), nullptr, 0, 0));
    const auto& generators = state.ActiveVoices()[0]->GeneratorStates();
    ASSERT_EQ(generators.size(), 2u);
    EXPECT_EQ(dynamic_cast<const MarkedGeneratorState*>(generators[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const MarkedGeneratorState*>(generators[1].get()), nullptr);
    EXPECT_NE(generators[1]->NativeGenerator(), nullptr);
    EXPECT_TRUE(GeneratorStateKinds::IsRegistered(GeneratorType::Triangle));
    EXPECT_FALSE(GeneratorStateKinds::IsRegistered(GeneratorType::Square));
}

TEST_F(GeneratorStateTest, DoneWhenTheVolumeEnvelopeHasFinishedItsRelease)
{
    song.SquareEnvelope(1.0f, 0.01f);
    RecordingGeneratorState& generator = Play(song.AddNote(60, 0, 96));
    voice->Update(VoiceTestSong::UpdateAt(1.0));
    EXPECT_FALSE(generator.IsDonePlaying());
    voice->Release(2);
    // Releasing does not finish the generator by itself; the envelope's release first has to be
    // played out by the updates that follow.
    EXPECT_FALSE(generator.IsDonePlaying());
    for (int i = 0; i < 40; ++i)
        voice->Update(VoiceTestSong::UpdateAt(3.0 + i));
    EXPECT_TRUE(generator.IsDonePlaying());
    // The last gain sent is 0, so the native generator is not left sounding.
    EXPECT_FLOAT_EQ(generator.Last(OstraCore::PARAM_GEN_GAIN), 0.0f);
}

} // namespace
} // namespace ostra::test
