/*
 * Checks that an effect state passes its effect's values to the native effect, leaving out a
 * parameter that has no native id. LevelEffect supplies the parameters, RecordingEffectState notes
 * each value on its way out and still forwards it, and the fixture owns a real audio system whose
 * master chain holds the effect. One test therefore judges a change twice, by the list of sends
 * and by the loudness of a rendered sine. The other uses an effect of no native type and expects
 * no sends.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "support/ControllerStateTestModel.h"
#include "engine/players/BasePlayer.h"
#include "engine/states/EffectState.h"
#include "model/instruments/Effect.h"

namespace ostra::test {
namespace {

constexpr HashName LevelId{"EffectStateTestLevel"};
constexpr HashName LocalId{"EffectStateTestLocal"};

// An effect with a level reaching the native volume effect and a
// parameter that exists only on the program side.
class LevelEffect : public Effect {
public:
    // The native type is an argument so that one class serves both as a working volume effect and
    // as one without a native counterpart.
    explicit LevelEffect(uint32_t nativeType) : Effect(nullptr, 9), nativeType_(nativeType) {}

    HashName TypeName() const override { return HashName("EffectStateTestLevelEffect"); }
    int32_t NativeType() const override { return int32_t(nativeType_); }
    ParameterSet& Parameters() const override
    {
        // Built once and shared by the LevelEffect objects, so the getter captures no effect and
        // reads the level from the provider it is handed.
        static const std::unique_ptr<ParameterSet> set = [] {
            auto s = std::make_unique<ParameterSet>(HashName("EffectStateTestParams"));
            auto add = [&](HashName id, uint32_t native) {
                auto info = std::make_unique<ParameterInfo>(id, "P", 1.0f);
                info->SetNativeParameter(int32_t(native));
                info->SetGetter([](IParameterProvider* provider) {
                    return ParameterValue(static_cast<LevelEffect*>(provider)->level);
                });
                s->Add(std::move(info));
            };
            add(LevelId, OstraCore::PARAM_VOL_VOLUME);
            // Native id 0 keeps this parameter from being sent, although its getter returns the
            // same level.
            add(LocalId, 0);
            s->Build();
            return s;
        }();
        return *set;
    }

    float level = 1.0f;

private:
    uint32_t nativeType_;
};

class RecordingEffectState : public EffectState {
public:
    using EffectState::EffectState;
    std::vector<std::pair<uint32_t, float>> sent;

protected:
    void SendEffectParameter(OstraCore::EffectHandle effect, uint32_t id, float value) override
    {
        sent.emplace_back(id, value);
        // Without forwarding, the list would look right while the sound stayed the same.
        EffectState::SendEffectParameter(effect, id, value);
    }
};

// A real audio system with a sine voice playing into the master chain.
class EffectStateTest : public ::testing::Test {
protected:
    EffectStateTest() : player(48000), channel(&player, nullptr)
    {
        OstraCore::Initialize();
        system = OstraCore::CreateAudioSystem(48000);
        // An effect state made on this channel puts its effect into the master chain, where
        // RenderRms can hear it.
        channel.chain = OstraCore::GetMasterEffectChain(system);
    }
    // Runs after the test body, whose effect state is a local and is gone by then.
    ~EffectStateTest() override { OstraCore::DeleteAudioSystem(system); }

    void StartSine()
    {
        OstraCore::SynthHandle synth = OstraCore::CreateSynth(system, channel.chain);
        const int32_t voice = OstraCore::AllocSynthVoice(synth);
        OstraCore::GeneratorHandle sine = OstraCore::CreateGenerator(synth, voice, OstraCore::TYPE_SINE);
        OstraCore::SetGeneratorParameter(sine, OstraCore::PARAM_GEN_FREQUENCY, 440.0f);
        OstraCore::SetGeneratorParameter(sine, OstraCore::PARAM_GEN_GAIN, 0.5f);
        OstraCore::SetSynthVoiceActive(synth, voice, 1);
        OstraCore::SetSynthVoiceParameter(synth, voice, OstraCore::PARAM_VOICE_TRIGGER, 0.0f);
    }

    // Root mean square of the left channel over `frames` audio frames.
    double RenderRms(int frames)
    {
        float block[2 * BasePlayer::FrameSize];
        double sum = 0.0;
        for (int f = 0; f < frames; ++f) {
            OstraCore::RenderAudioSystem(system, block);
            // Samples are interleaved with the left channel at even indices, so the divisor below
            // counts one channel only.
            for (int i = 0; i < BasePlayer::FrameSize; ++i)
                sum += double(block[2 * i]) * block[2 * i];
        }
        return std::sqrt(sum / (frames * BasePlayer::FrameSize));
    }

    BasePlayer player;
    TableChannelState channel;
    OstraCore::AudioSystemHandle system = nullptr;
};

TEST_F(EffectStateTest, FixedValuesReachTheNativeEffectAndChangeTheLevel)
{
    LevelEffect effect(OstraCore::TYPE_VOLUME);
    RecordingEffectState state(&channel, &effect);
    ASSERT_NE(state.NativeEffect(), nullptr);
    StartSine();
    state.UpdateUncontrolledNativeParameters();
    const double full = RenderRms(100);
    // The ratio further down divides by this and would say nothing about the level if the sine
    // were silent.
    ASSERT_GT(full, 0.05);

    effect.level = 0.5f;
    effect.IncrementParametersPlayerVersion();
    AdvanceContext tick;
    // The new level goes out during this check; the test never calls Update.
    state.CheckForUserModifications(&tick);
    RenderRms(20); // let the gain ramp settle
    EXPECT_NEAR(RenderRms(100) / full, 0.5, 0.01);

    // The parameter without a native id never leaves the program.
    const std::vector<std::pair<uint32_t, float>> expected = {{OstraCore::PARAM_VOL_VOLUME, 1.0f},
                                                              {OstraCore::PARAM_VOL_VOLUME, 0.5f}};
    EXPECT_EQ(state.sent, expected);
}

TEST_F(EffectStateTest, AnEffectOfNoNativeTypeHasNoNativeEffectAndSendsNothing)
{
    LevelEffect effect(OstraCore::TYPE_INVALID);
    RecordingEffectState state(&channel, &effect);
    EXPECT_EQ(state.NativeEffect(), nullptr);
    state.UpdateUncontrolledNativeParameters();
    state.Update(UpdateContext{0.0, 1.0 / 1500.0, 0.0, 120.0});
    EXPECT_TRUE(state.sent.empty());
}

} // namespace
} // namespace ostra::test
