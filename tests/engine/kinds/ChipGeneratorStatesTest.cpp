/*
 * Checks that chip-style generator kinds are played by the state class meant for them, and that
 * those states send parameter changes to the sound engine no more often than needed. Each test
 * builds a ChipVoice, which starts a song, asks the kind table for a state and triggers a note,
 * while the RecordingCore logs the engine calls. The tests then drive updates, parameter sends or
 * a release by hand and read the log back, often clearing it first so that the sends of the
 * trigger don't count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/RecordingCore.h"
#include "support/VoiceTestSong.h"
#include "engine/kinds/ExpressionGeneratorState.h"
#include "engine/kinds/GameBoyNoiseGeneratorState.h"
#include "engine/states/GeneratorStateKinds.h"
#include "engine/kinds/NesTriangleGeneratorState.h"
#include "engine/states/VoiceState.h"
#include "engine/kinds/YMFMGeneratorState.h"
#include "generators/expression/ExpressionGeneratorParameters.h"
#include "generators/gameboy/GameBoyNoiseGenerator.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::test {
namespace {

// One voice playing one generator of the given kind, with the state the
// kind table chooses for it, and the sound-engine calls it makes.
class ChipVoice {
public:
    explicit ChipVoice(HashName kind)
    {
        generator = song.instrument->CreateGenerator(kind);
        InstrumentChannelState& channel = song.Start();
        // The voice is built by hand with this one state added to it, so `state` is the one under
        // test whatever else the instrument holds.
        voice = std::make_unique<VoiceState>(&channel, OstraCore::AllocSynthVoice(channel.NativeSynth()));
        auto made = GeneratorStateKinds::Create(voice.get(), generator);
        // The raw pointer is taken before the move, because `made` is empty afterwards. It stays
        // valid as long as the voice keeps the state.
        state = made.get();
        voice->AddGeneratorState(std::move(made));
        note = song.AddNote(60, 0, 96);
        voice->Trigger(note, nullptr, 0, 0);
    }

    // The values this voice's generator received under `id`, in order.
    std::vector<float> Sent(uint32_t id)
    {
        std::vector<float> values;
        // The target check drops calls made to other generators. Nothing is cleared here, so the
        // values reach back to the trigger unless the test emptied the log itself.
        for (const CoreCall& call : core.Calls())
            if (call.op == "SetGeneratorParameter" && call.id == id && call.target == state->NativeGenerator())
                values.push_back(call.value);
        return values;
    }

    // Members are destroyed in reverse order, so the voice goes first, while the song it plays and
    // the core that records its calls still exist. Keep `core` first and `voice` last.
    RecordingCore core;
    VoiceTestSong song;
    Generator* generator = nullptr;
    GeneratorState* state = nullptr;
    Note* note = nullptr;
    std::unique_ptr<VoiceState> voice;
};

TEST(ChipGeneratorStatesTest, KindsPlayThroughTheirOwnStates)
{
    const auto expression = [](GeneratorState* s) { return dynamic_cast<ExpressionGeneratorState*>(s) != nullptr; };
    const auto noise = [](GeneratorState* s) { return dynamic_cast<GameBoyNoiseGeneratorState*>(s) != nullptr; };
    const auto triangle = [](GeneratorState* s) { return dynamic_cast<NesTriangleGeneratorState*>(s) != nullptr; };
    const auto yamaha = [](GeneratorState* s) { return dynamic_cast<YMFMGeneratorState*>(s) != nullptr; };
    // The lambdas capture nothing, so they convert to the plain function pointers held in this
    // table.
    const struct {
        HashName kind;
        bool (*isExpected)(GeneratorState*);
    } cases[] = {
        {GeneratorType::Expression, expression}, {GeneratorType::GameBoyNoise, noise},
        {GeneratorType::NesTriangle, triangle},  {GeneratorType::YM2413FM, yamaha},
        {GeneratorType::YM2612FM, yamaha},       {GeneratorType::YM3812FM, yamaha},
        {GeneratorType::YMF262FM, yamaha},       {GeneratorType::NesVrc7, yamaha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int32_t(c.kind));
        ChipVoice voice(c.kind);
        EXPECT_TRUE(c.isExpected(voice.state));
        EXPECT_NE(voice.state->NativeGenerator(), nullptr);
    }
}

// A change of the octave parameter on a held note moves the sounding pitch
// without moving the note: the next update re-sends the frequency, once.
TEST(ChipGeneratorStatesTest, OctaveChangeResendsTheFrequencyOnce)
{
    const struct {
        HashName kind;
        HashName octave;
        int32_t value;
    } cases[] = {
        {GeneratorType::Expression, ExpressionGeneratorParameters::OctaveShift, 2},
        {GeneratorType::GameBoyNoise, GameBoyNoiseGeneratorParameters::OctaveOffset, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int32_t(c.kind));
        ChipVoice voice(c.kind);
        voice.voice->Update(VoiceTestSong::UpdateAt(1.0));
        voice.voice->Update(VoiceTestSong::UpdateAt(2.0));
        // Two updates on an unchanged note leave a single send in the log, counted from the
        // trigger on. This is the baseline for the second send below.
        ASSERT_EQ(voice.Sent(OstraCore::PARAM_GEN_FREQUENCY).size(), 1u);

        // Setting the value is followed by a new player version and a check for modifications, and
        // only then do updates run. The version marks the generator as changed for the playing
        // state.
        voice.generator->Parameters().Find(c.octave)->SetValue(voice.generator, ParameterValue(c.value));
        voice.generator->IncrementParametersPlayerVersion();
        voice.state->CheckForUserModifications(nullptr);
        voice.voice->Update(VoiceTestSong::UpdateAt(3.0));
        voice.voice->Update(VoiceTestSong::UpdateAt(4.0));
        const std::vector<float> sent = voice.Sent(OstraCore::PARAM_GEN_FREQUENCY);
        ASSERT_EQ(sent.size(), 2u);
        // Both sends carry the same number, because the octave is not folded into the frequency
        // value. The re-send itself is what is expected, and the fourth update must not add a
        // third one.
        EXPECT_EQ(sent[1], sent[0]);
    }
}

// Sending any other parameter leaves the frequency alone.
TEST(ChipGeneratorStatesTest, OtherParametersDoNotResendTheFrequency)
{
    ChipVoice voice(GeneratorType::Expression);
    voice.voice->Update(VoiceTestSong::UpdateAt(1.0));
    const ParameterInfo* bits = voice.generator->Parameters().Find(ExpressionGeneratorParameters::PeriodBits);
    // The parameter is sent directly, without a version change, so the test covers the send alone.
    // The count stays at the one frequency sent for the note.
    voice.state->UpdateNativeParameter(*bits, ParameterControlGroup::Uncontrolled);
    voice.voice->Update(VoiceTestSong::UpdateAt(2.0));
    EXPECT_EQ(voice.Sent(OstraCore::PARAM_GEN_FREQUENCY).size(), 1u);
}

// Returns the first parameter in set order that belongs to operator `op` and has a native id, or
// null if there is none. Passing an earlier result as `other` finds the next one. Parameters are
// compared by address, so `other` must come from the same set.
const ParameterInfo* FindOperatorParameter(const ParameterSet& set, int32_t op, const ParameterInfo* other = nullptr)
{
    for (int32_t i = 0; i < set.Count(); ++i)
        if (set[i].ArrayIndex() == op && set[i].NativeParameter() != 0 && &set[i] != other)
            return &set[i];
    return nullptr;
}

TEST(ChipGeneratorStatesTest, YamahaSelectsAnOperatorOnlyWhenItChanges)
{
    ChipVoice voice(GeneratorType::YM2612FM);
    const ParameterSet& set = voice.generator->Parameters();
    const ParameterInfo* op2a = FindOperatorParameter(set, 2);
    const ParameterInfo* op2b = FindOperatorParameter(set, 2, op2a);
    const ParameterInfo* op1 = FindOperatorParameter(set, 1);
    ASSERT_TRUE(op2a && op2b && op1);
    const ParameterInfo* shared = nullptr;
    // A negative array index marks a parameter that belongs to no single operator. The loop stops
    // at the first one with a native id.
    for (int32_t i = 0; i < set.Count() && !shared; ++i)
        if (set[i].ArrayIndex() < 0 && set[i].NativeParameter() != 0)
            shared = &set[i];
    ASSERT_NE(shared, nullptr);

    // Clearing empties the log but not what the state remembers, so the leading 2 expected below
    // also relies on the set-up having left another operator selected.
    voice.core.Clear();
    const auto group = ParameterControlGroup::Uncontrolled;
    voice.state->UpdateNativeParameter(*op2a, group);
    voice.state->UpdateNativeParameter(*op2b, group);
    voice.state->UpdateNativeParameter(*shared, group); // leaves the selection as it is
    voice.state->UpdateNativeParameter(*op1, group);
    // Four sends give two selections: op2a selects 2, op2b finds it already selected, the shared
    // parameter needs none, and op1 selects 1.
    EXPECT_EQ(voice.Sent(OstraCore::PARAM_YMFM_OP_INDEX), (std::vector<float>{2.0f, 1.0f}));

    // Each selection goes out right before the parameter it is for.
    std::vector<uint32_t> order;
    for (const CoreCall& call : voice.core.Calls())
        if (call.op == "SetGeneratorParameter" && call.target == voice.state->NativeGenerator())
            order.push_back(call.id);
    const std::vector<uint32_t> expected{OstraCore::PARAM_YMFM_OP_INDEX, uint32_t(op2a->NativeParameter()),
                                         uint32_t(op2b->NativeParameter()), uint32_t(shared->NativeParameter()),
                                         OstraCore::PARAM_YMFM_OP_INDEX, uint32_t(op1->NativeParameter())};
    EXPECT_EQ(order, expected);
}

TEST(ChipGeneratorStatesTest, YamahaAsksTheChipWhetherItIsDone)
{
    ChipVoice voice(GeneratorType::YM2612FM);
    voice.core.Clear();
    (void)voice.state->IsDonePlaying();
    int asked = 0;
    // The comparison adds 1 for each matching call, so asking twice would fail as well as not
    // asking. The answer itself is not checked.
    for (const CoreCall& call : voice.core.Calls())
        asked += call.op == "IsGeneratorDonePlaying" && call.target == voice.state->NativeGenerator();
    EXPECT_EQ(asked, 1);
}

TEST(ChipGeneratorStatesTest, NesTriangleIsDoneWhenReleased)
{
    ChipVoice voice(GeneratorType::NesTriangle);
    voice.voice->Update(VoiceTestSong::UpdateAt(1.0));
    EXPECT_FALSE(voice.state->IsDonePlaying());
    // The release falls on tick 2 and the next update runs at that same tick, so the state has
    // passed the release before it is asked again. The voice must then report done too, as its one
    // added state has finished.
    voice.voice->Release(2);
    voice.voice->Update(VoiceTestSong::UpdateAt(2.0));
    EXPECT_TRUE(voice.state->IsDonePlaying());
    EXPECT_TRUE(voice.voice->IsDonePlaying());
}

} // namespace
} // namespace ostra::test
