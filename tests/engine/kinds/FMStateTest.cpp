/*
 * Tests how the software FM state turns a generator's algorithm, operator levels, envelopes and
 * curves into engine calls, and when it reports a note as finished. FMVoice shapes the generator,
 * creates the state through the kind table and triggers a note, with each call logged by the
 * RecordingCore. Operator values carry no operator number of their own: they apply to the operator
 * selected last, so the order of calls matters and the helpers replay it. Operators count from 0
 * in the code, while OP1 to OP4 in the comments count from 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/RecordingCore.h"
#include "support/VoiceTestSong.h"
#include "engine/kinds/FMState.h"
#include "engine/states/GeneratorStateKinds.h"
#include "engine/states/VoiceState.h"
#include "generators/fm/FMAlgorithms.h"
#include "generators/fm/FMGenerator.h"
#include "generators/fm/FMGeneratorParameters.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/parameters/ParameterSet.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::test {
namespace {

// One voice playing one software FM generator through the state the kind
// table chooses, and the sound-engine calls made to its native generator.
class FMVoice {
public:
    // `prepare` shapes the generator before the voice reads it.
    template <class Prepare>
    FMVoice(HashName kind, Prepare prepare)
    {
        // `kind` must be one of the FM kinds: for another generator class the cast gives null, and
        // `prepare` dereferences the result.
        generator = dynamic_cast<FMGenerator*>(song.instrument->CreateGenerator(kind));
        prepare(*generator);
        InstrumentChannelState& channel = song.Start();
        voice = std::make_unique<VoiceState>(&channel, OstraCore::AllocSynthVoice(channel.NativeSynth()));
        auto made = GeneratorStateKinds::Create(voice.get(), generator);
        // The cast gives null if the kind table picks another state class. The first test asserts
        // that this doesn't happen, and the other tests rely on it.
        state = dynamic_cast<FMState*>(made.get());
        voice->AddGeneratorState(std::move(made));
        note = song.AddNote(60, 0, 96);
        voice->Trigger(note, nullptr, 0, 0);
    }
    explicit FMVoice(HashName kind) : FMVoice(kind, [](FMGenerator&) {}) {}

    // (id, value) of every value sent to this voice's FM generator, in order.
    std::vector<CoreCall> Sent()
    {
        std::vector<CoreCall> sent;
        // Searching with rfind from position 0 is a prefix test, so SetGeneratorParameterPointer
        // calls are kept as well as plain value sends.
        for (const CoreCall& call : core.Calls())
            if (call.target == state->NativeGenerator() && call.op.rfind("SetGeneratorParameter", 0) == 0)
                sent.push_back(call);
        return sent;
    }
    std::vector<float> Sent(uint32_t id)
    {
        std::vector<float> values;
        for (const CoreCall& call : Sent())
            if (call.op == "SetGeneratorParameter" && call.id == id)
                values.push_back(call.value);
        return values;
    }
    // The gains sent to operator `op`, following the operator selections.
    std::vector<float> GainsOf(int32_t op)
    {
        std::vector<float> gains;
        // With -1, gains logged before the first selection count for no operator. After a clear,
        // the replay therefore needs the state to select an operator again before sending its
        // gain. For example, index 1 followed by gain 0.25 adds 0.25 to the gains of operator 1
        // only.
        int32_t selected = -1;
        for (const CoreCall& call : Sent()) {
            if (call.id == OstraCore::PARAM_FM_OP_INDEX)
                selected = int32_t(call.value);
            else if (call.id == OstraCore::PARAM_FM_OP_GAIN && selected == op)
                gains.push_back(call.value);
        }
        return gains;
    }
    void UpdateTimes(int32_t count)
    {
        // `tick` lives on between calls, so time keeps moving forward: after UpdateTimes(3) on a
        // new voice, ticks 1 to 3 have been played and `tick` is 4, the next one to play.
        for (int32_t i = 0; i < count; ++i, ++tick)
            voice->Update(VoiceTestSong::UpdateAt(double(tick)));
    }

    RecordingCore core;
    VoiceTestSong song;
    FMGenerator* generator = nullptr;
    FMState* state = nullptr;
    Note* note = nullptr;
    // Declared after the core and the song so that it is destroyed before them.
    std::unique_ptr<VoiceState> voice;
    int32_t tick = 1;
};

AdsrEnvelope& OperatorEnvelope(FMGenerator& generator, int32_t op)
{
    // The operator must have an envelope, since the pointer is dereferenced unchecked. An envelope
    // of another class makes the reference cast throw std::bad_cast.
    return dynamic_cast<AdsrEnvelope&>(*generator.FindParamEnvelope(FMGeneratorParameters::EnvelopeOP[size_t(op)]));
}

CurveEnvelope& OperatorCurve(FMGenerator& generator, int32_t op)
{
    return dynamic_cast<CurveEnvelope&>(*generator.FindParamEnvelope(FMGeneratorParameters::Curve[size_t(op)]));
}

void ShapeEnvelope(AdsrEnvelope& envelope, float sustain, float release)
{
    // With no attack or decay time the envelope goes straight to its sustain gain, so tests can
    // expect exact gains while the note is held.
    envelope.SetAttackTime(0.0f);
    envelope.SetDecayTime(0.0f);
    envelope.SetSustainGain(sustain);
    envelope.SetReleaseTime(release);
}

TEST(FMStateTest, EveryFMKindPlaysThroughTheFMState)
{
    const struct {
        HashName kind;
        int32_t operators;
    } cases[] = {{GeneratorType::FM2Op, 2}, {GeneratorType::FM3Op, 3}, {GeneratorType::FM4Op, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int32_t(c.kind));
        FMVoice voice(c.kind);
        ASSERT_NE(voice.state, nullptr);
        EXPECT_EQ(voice.state->NumOperators(), c.operators);
        EXPECT_EQ(voice.Sent(OstraCore::PARAM_FM_NUM_OPS), std::vector<float>{float(c.operators)});
    }
}

TEST(FMStateTest, FirstValuesRouteAndShapeEachOperatorBeforeTheFixedParameters)
{
    constexpr int32_t algorithm = 2;
    FMVoice voice(GeneratorType::FM4Op, [](FMGenerator& g) { g.SetAlgorithmIndex(algorithm); });
    const std::vector<CoreCall> sent = voice.Sent();
    // The operator count takes 1 call and the four operators take 3 each, which makes 13. The
    // fourteenth has to exist for the check on sent[13] at the end.
    ASSERT_GE(sent.size(), 14u);
    EXPECT_EQ(sent[0].id, OstraCore::PARAM_FM_NUM_OPS);
    EXPECT_EQ(sent[0].value, 4.0f);
    for (int32_t op = 0; op < 4; ++op) {
        SCOPED_TRACE(op);
        // Skips the operator count, then three calls per operator: operator 0 starts at index 1
        // and operator 3 at index 10.
        const CoreCall* calls = &sent[size_t(1 + 3 * op)];
        EXPECT_EQ(calls[0].id, OstraCore::PARAM_FM_OP_INDEX);
        EXPECT_EQ(calls[0].value, float(op));
        EXPECT_EQ(calls[1].id, OstraCore::PARAM_FM_OP_OUTPUT_MASK);
        EXPECT_EQ(calls[1].value, float(FMAlgorithms::Algorithms4Op[algorithm][size_t(op)].OutputMask));
        // A new operator starts on the plain FM sine.
        EXPECT_EQ(calls[2].id, OstraCore::PARAM_FM_OP_CURVE_PRESET);
        EXPECT_EQ(calls[2].value, 0.0f);
    }
    // The first call after the operator blocks must not be one more curve preset.
    EXPECT_NE(sent[13].id, OstraCore::PARAM_FM_OP_CURVE_PRESET);
}

TEST(FMStateTest, EveryUpdateSendsEachOperatorsGainAsLevelTimesEnvelope)
{
    FMVoice voice(GeneratorType::FM4Op, [](FMGenerator& g) {
        for (int32_t op = 0; op < 4; ++op) {
            g.SetOpLevel(op, op == 1 ? 0.5f : 1.0f);
            ShapeEnvelope(OperatorEnvelope(g, op), op == 1 ? 0.5f : 1.0f, 0.1f);
        }
    });
    // The first update is played and then cleared away, so only the two updates after it are
    // counted.
    voice.UpdateTimes(1);
    voice.core.Clear();
    voice.UpdateTimes(2);
    // Four operators times two updates. Gains are sent again even though none of them changed.
    EXPECT_EQ(voice.Sent(OstraCore::PARAM_FM_OP_GAIN).size(), 8u);
    EXPECT_EQ(voice.GainsOf(0), (std::vector<float>{1.0f, 1.0f}));
    // Operator 1 has level 0.5 and sustain gain 0.5, so its gain is 0.5 * 0.5 = 0.25. The others
    // have 1.0 * 1.0.
    EXPECT_EQ(voice.GainsOf(1), (std::vector<float>{0.25f, 0.25f}));
}

TEST(FMStateTest, CustomCurveIsPackedAndBuiltInShapesAreSentByIndex)
{
    FMVoice voice(GeneratorType::FM2Op);
    CurveEnvelope& curve = OperatorCurve(*voice.generator, 1);
    const auto countPointers = [&voice] {
        int32_t count = 0;
        for (const CoreCall& call : voice.Sent())
            count += call.op == "SetGeneratorParameterPointer" && call.id == OstraCore::PARAM_FM_OP_CUSTOM_CURVE;
        return count;
    };

    voice.core.Clear();
    curve.MarkCustomPreset();
    // The new version is what tells the state that the curve changed. The last part of the test
    // makes the same check without it and expects no send.
    curve.IncrementPlayerVersion();
    voice.state->CheckForUserModifications(nullptr);
    EXPECT_EQ(countPointers(), 1);
    // A custom curve needs both calls: the pointer to its packed values and preset index 6, which
    // selects them.
    EXPECT_EQ(voice.Sent(OstraCore::PARAM_FM_OP_CURVE_PRESET), std::vector<float>{6.0f});
    ASSERT_FALSE(voice.Sent(OstraCore::PARAM_FM_OP_INDEX).empty());
    // The curve belongs to operator 1, so that operator must be the one selected last when its
    // curve goes out.
    EXPECT_EQ(voice.Sent(OstraCore::PARAM_FM_OP_INDEX).back(), 1.0f);

    voice.core.Clear();
    curve.SetFromPreset(CurveEnvelopePreset::FMSineAbs, -1.0f, 1.0f);
    curve.IncrementPlayerVersion();
    voice.state->CheckForUserModifications(nullptr);
    EXPECT_EQ(countPointers(), 0);
    EXPECT_EQ(voice.Sent(OstraCore::PARAM_FM_OP_CURVE_PRESET), std::vector<float>{2.0f});

    // Unchanged curves are not sent again.
    voice.core.Clear();
    voice.state->CheckForUserModifications(nullptr);
    EXPECT_TRUE(voice.Sent(OstraCore::PARAM_FM_OP_CURVE_PRESET).empty());
}

TEST(FMStateTest, PresetIndexTable)
{
    // Indices 0 to 5 are the shapes sent by index alone. The last three rows share 6, the custom
    // curve slot, so a preset such as the plain Sine also goes out as a packed curve.
    const struct {
        HashName preset;
        int32_t index;
    } cases[] = {
        {CurveEnvelopePreset::FMSine, 0},     {CurveEnvelopePreset::FMSineClamp, 1},
        {CurveEnvelopePreset::FMSineAbs, 2},  {CurveEnvelopePreset::FMSineHalfAbs, 3},
        {CurveEnvelopePreset::FMSine2x, 4},   {CurveEnvelopePreset::FMSineAbs2x, 5},
        {CurveEnvelopePreset::FMSquare50, 6}, {CurveEnvelopePreset::Custom, 6},
        {CurveEnvelopePreset::Sine, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FMState::NativeCurvePresetIndex(c.preset), c.index) << int32_t(c.preset);
}

// Algorithm 0 chains OP1 -> OP2 -> OP3 -> OP4: only OP4 reaches the output.
// Algorithm 3 makes OP3 a carrier too.
TEST(FMStateTest, DoneWaitsOnlyForCarrierEnvelopes)
{
    const struct {
        int32_t algorithm;
        bool doneAfterOP4Ends;
    } cases[] = {{0, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.algorithm);
        FMVoice voice(GeneratorType::FM4Op, [&c](FMGenerator& g) {
            g.SetAlgorithmIndex(c.algorithm);
            // OP4 gets a release so short that it ends within the test, while the other three are
            // still releasing when the test stops.
            for (int32_t op = 0; op < 4; ++op)
                ShapeEnvelope(OperatorEnvelope(g, op), 1.0f, op == 3 ? 0.001f : 60.0f);
        });
        voice.UpdateTimes(3);
        EXPECT_FALSE(voice.state->IsDonePlaying());
        // The release is placed on the next tick to be played, here 4, and the 200 updates that
        // follow run from tick 4 to 203.
        voice.voice->Release(voice.tick);
        voice.UpdateTimes(200);
        // These two asserts make sure the case means something: OP4 has ended while OP1 has not.
        // With algorithm 0 the note is then done despite OP1, but with algorithm 3 the carrier OP3
        // still holds it.
        ASSERT_TRUE(voice.state->FindEnvelopeState(FMGeneratorParameters::EnvelopeOP[3])->IsDone());
        ASSERT_FALSE(voice.state->FindEnvelopeState(FMGeneratorParameters::EnvelopeOP[0])->IsDone());
        EXPECT_EQ(voice.state->IsDonePlaying(), c.doneAfterOP4Ends);
    }
}

// The carriers are picked again when the algorithm changes under a playing
// note.
TEST(FMStateTest, ChangingTheAlgorithmChangesWhichEnvelopesHoldTheNote)
{
    FMVoice voice(GeneratorType::FM4Op, [](FMGenerator& g) {
        g.SetAlgorithmIndex(0);
        for (int32_t op = 0; op < 4; ++op)
            ShapeEnvelope(OperatorEnvelope(g, op), 1.0f, op == 3 ? 0.001f : 60.0f);
    });
    voice.UpdateTimes(3);
    voice.voice->Release(voice.tick);
    voice.UpdateTimes(200);
    EXPECT_TRUE(voice.state->IsDonePlaying());
    // No update or check for modifications runs between the switch and the question, so the answer
    // has to follow the generator's current algorithm.
    voice.generator->SetAlgorithmIndex(3);
    EXPECT_FALSE(voice.state->IsDonePlaying());
    // Switching back makes the note done again, so neither answer may stick once it has been
    // given.
    voice.generator->SetAlgorithmIndex(0);
    EXPECT_TRUE(voice.state->IsDonePlaying());
}

} // namespace
} // namespace ostra::test
