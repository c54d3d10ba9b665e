// Envelope-driven parameters of the generator kinds: sent at every update,
// in the order of the parameter set, with what a kind adds to the plain
// send (the Yamaha voice selects the operator before an operator's value,
// the FDS voice sends the auto-modulation ratio after its octave).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/states/GeneratorStateKinds.h"
#include "engine/states/VoiceState.h"
#include "generators/expression/ExpressionGeneratorParameters.h"
#include "generators/famicom/NesFdsGenerator.h"
#include "generators/fm/FMGeneratorParameters.h"
#include "generators/gameboy/GameBoyNoiseGenerator.h"
#include "generators/ym/YMFMGeneratorParameters.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/RecordingCore.h"
#include "support/VoiceTestSong.h"

namespace ostra::test {
namespace {

// One voice of the given kind whose listed parameters are each driven by a
// sequence envelope holding one value.
class EnvelopedVoice {
public:
    struct Driven {
        int32_t paramId;
        float value;
    };

    EnvelopedVoice(HashName kind, const std::vector<Driven>& driven,
                   const std::function<void(Generator&)>& prepare = nullptr)
    {
        generator = song.instrument->CreateGenerator(kind);
        if (prepare)
            prepare(*generator);
        for (const Driven& d : driven) {
            const ParameterInfo* parameter = generator->Parameters().Find(d.paramId);
            EXPECT_NE(parameter, nullptr);
            auto* envelope =
                static_cast<SequenceEnvelope*>(generator->CreateEnvelope(EnvelopeType::Sequence, *parameter, false));
            envelope->Values().assign(16, d.value);
        }
        InstrumentChannelState& channel = song.Start();
        voice = std::make_unique<VoiceState>(&channel, OstraCore::AllocSynthVoice(channel.NativeSynth()));
        auto made = GeneratorStateKinds::Create(voice.get(), generator);
        state = made.get();
        voice->AddGeneratorState(std::move(made));
        voice->Trigger(song.AddNote(60, 0, 96), nullptr, 0, 0);
    }

    // The calls of one update to this voice's generator with one of `ids`.
    std::vector<CoreCall> UpdateSending(double tick, const std::vector<uint32_t>& ids)
    {
        core.Clear();
        voice->Update(VoiceTestSong::UpdateAt(tick));
        std::vector<CoreCall> calls;
        for (const CoreCall& call : core.Calls())
            if (call.op == "SetGeneratorParameter" && call.target == state->NativeGenerator() &&
                std::find(ids.begin(), ids.end(), call.id) != ids.end())
                calls.push_back(call);
        return calls;
    }

    uint32_t NativeIdOf(int32_t paramId) const
    {
        return uint32_t(generator->Parameters().Find(paramId)->NativeParameter());
    }

    RecordingCore core;
    VoiceTestSong song;
    Generator* generator = nullptr;
    GeneratorState* state = nullptr;
    std::unique_ptr<VoiceState> voice;
};

std::vector<std::pair<uint32_t, float>> IdsAndValues(const std::vector<CoreCall>& calls)
{
    std::vector<std::pair<uint32_t, float>> out;
    for (const CoreCall& call : calls)
        out.emplace_back(call.id, call.value);
    return out;
}

TEST(EnvelopeDrivenKindParametersTest, YamahaSelectsEachOperatorBeforeItsEnvelopeValue)
{
    EnvelopedVoice voice(GeneratorType::YM2612FM,
                         {{YMFMGeneratorParameters::Level[0], 10.0f}, {YMFMGeneratorParameters::Level[1], 20.0f}});
    const uint32_t level = voice.NativeIdOf(YMFMGeneratorParameters::Level[0]);
    const std::vector<std::pair<uint32_t, float>> expected{
        {OstraCore::PARAM_YMFM_OP_INDEX, 0.0f},
        {level, 10.0f},
        {OstraCore::PARAM_YMFM_OP_INDEX, 1.0f},
        {level, 20.0f},
    };
    // Every update walks both operators again, so each selects anew.
    for (double tick : {1.0, 2.0, 3.0})
        EXPECT_EQ(IdsAndValues(voice.UpdateSending(tick, {OstraCore::PARAM_YMFM_OP_INDEX, level})), expected)
            << "tick " << tick;
}

// Every parameter that a sequence envelope may drive and that has a native
// id, driven by one: each update sends each of them once, in the order of
// the parameter set, with the envelope's value.
TEST(EnvelopeDrivenKindParametersTest, EachUpdateSendsEveryEnvelopeDrivenParameterInSetOrder)
{
    const struct {
        const char* name;
        HashName kind;
    } cases[] = {
        {"expression", GeneratorType::Expression},     {"Game Boy noise", GeneratorType::GameBoyNoise},
        {"PCM", GeneratorType::Pcm},                   {"NES DPCM", GeneratorType::NesDpcm},
        {"NES PCM", GeneratorType::NesPcm},            {"YM2610 sample", GeneratorType::YM2610Sample},
        {"Game Boy wave", GeneratorType::GameBoyWave}, {"Namco 163", GeneratorType::NesNamco163},
        {"wave table", GeneratorType::WaveTable},      {"square", GeneratorType::Square},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EnvelopedVoice::Driven> driven;
        std::vector<std::pair<uint32_t, float>> expected;
        std::vector<uint32_t> ids;
        {
            EnvelopedVoice probe(c.kind, {});
            const ParameterSet& set = probe.generator->Parameters();
            for (int32_t i = 0; i < set.Count(); ++i) {
                const ParameterInfo& p = set[i];
                if (!p.HasFlag(ParameterFlags::AllowSequenceEnvelope) || p.NativeParameter() == 0 ||
                    p.Type() == ParameterType::String)
                    continue;
                const float value = float(i % 3);
                driven.push_back({p.Id(), value});
                expected.emplace_back(uint32_t(p.NativeParameter()), value);
                ids.push_back(uint32_t(p.NativeParameter()));
            }
        }
        // Kinds whose envelopes only drive the gain, pitch or pan have
        // nothing of their own here.
        if (driven.empty())
            continue;
        EnvelopedVoice voice(c.kind, driven);
        for (double tick : {1.0, 2.0, 3.0})
            EXPECT_EQ(IdsAndValues(voice.UpdateSending(tick, ids)), expected) << "tick " << tick;
    }
}

// The FM state walks its envelope routes itself: a driven value with a
// native id goes out at every update (the first operator's feedback, the
// second one's octave), for two and four operators.
TEST(EnvelopeDrivenKindParametersTest, FmSendsDrivenOperatorValuesAtEveryUpdate)
{
    for (HashName kind : {GeneratorType::FM2Op, GeneratorType::FM4Op}) {
        SCOPED_TRACE(int32_t(kind.hash));
        EnvelopedVoice voice(kind, {{FMGeneratorParameters::Feedback[0], 1.5f}, {FMGeneratorParameters::Octave[1], 1.0f}});
        const uint32_t feedback = voice.NativeIdOf(FMGeneratorParameters::Feedback[0]);
        const uint32_t octave = voice.NativeIdOf(FMGeneratorParameters::Octave[1]);
        ASSERT_NE(feedback, 0u);
        ASSERT_NE(octave, 0u);
        for (double tick : {1.0, 2.0, 3.0}) {
            EXPECT_EQ(IdsAndValues(voice.UpdateSending(tick, {feedback})),
                      (std::vector<std::pair<uint32_t, float>>{{feedback, 1.5f}}))
                << "tick " << tick;
            EXPECT_EQ(IdsAndValues(voice.UpdateSending(tick + 0.5, {octave})),
                      (std::vector<std::pair<uint32_t, float>>{{octave, 1.0f}}))
                << "tick " << tick;
        }
    }
}

TEST(EnvelopeDrivenKindParametersTest, FdsSendsTheAutoModulationRatioRightAfterItsOctave)
{
    const struct {
        bool autoModulation;
        float ratio;
    } cases[] = {{true, 4.0f}, {false, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoModulation);
        EnvelopedVoice voice(GeneratorType::NesFds, {{NesFdsGeneratorParameters::AutoModulationOctave, 2.0f}},
                             [&](Generator& g) { static_cast<NesFdsGenerator&>(g).SetAutoModulation(c.autoModulation); });
        const uint32_t octave = voice.NativeIdOf(NesFdsGeneratorParameters::AutoModulationOctave);
        std::vector<std::pair<uint32_t, float>> expected{{OstraCore::PARAM_NES_FDS_AUTO_MOD_RATIO, c.ratio}};
        if (octave != 0)
            expected.insert(expected.begin(), {octave, 2.0f});
        for (double tick : {1.0, 2.0})
            EXPECT_EQ(IdsAndValues(voice.UpdateSending(tick, {octave, OstraCore::PARAM_NES_FDS_AUTO_MOD_RATIO})),
                      expected)
                << "tick " << tick;
    }
}

} // namespace
} // namespace ostra::test
