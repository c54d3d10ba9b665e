#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "KnownSignals.h"

namespace oc::test {
namespace {

using ThreadSafety = KnownSignalsTest;

// The interface thread may edit a system while its stream thread renders
// it. Every call must be safe, and a value set by a call that has returned
// must be heard from the next frame on.
TEST_F(ThreadSafety, SetCallsDuringRenderingAreAppliedByTheNextFrame)
{
    OcAudioSystem* system = ocCreateAudioSystem(48000);
    OcSynth* synth = ocCreateSynth(system, nullptr);
    const int32_t voice = ocAllocSynthVoice(synth);
    OcGenerator* g = ocCreateGenerator(synth, voice, TYPE_TEST_CONSTANT);
    ocSetGeneratorParameterFloat(g, PARAM_TEST_LEVEL, 0.25f);
    ocSetSynthVoiceActive(synth, voice, 1);

    constexpr int kFrames = 100000;
    std::vector<float> rendered(64 * kFrames);
    std::atomic<int> framesDone{0};
    std::atomic<bool> stop{false};
    std::thread stream([&] {
        ocDisableDenormalsForThread();
        for (int f = 0; f < kFrames && !stop.load(); ++f) {
            ocRenderAudioSystem(system, &rendered[64 * f]);
            framesDone.store(f + 1);
        }
    });

    // Meanwhile, build and tear down other voices, chains and effects. The
    // objects stay in the system, so their number is bounded.
    for (int round = 0; round < 40; ++round) {
        while (framesDone.load() < 10 * round)
            std::this_thread::yield();
        OcEffectChain* chain = ocCreateEffectChain(system, ocGetMasterEffectChain(system));
        ocCreateEffect(chain, id::TYPE_VOLUME);
        OcSynth* other = ocCreateSynth(system, chain);
        for (int i = 0; i < 4; ++i) {
            const int32_t v = ocAllocSynthVoice(other);
            OcGenerator* og = ocCreateGenerator(other, v, TYPE_TEST_SINE);
            ocSetGeneratorParameterFloat(og, id::PARAM_GEN_GAIN, 0.0f);
            ocSetSynthVoiceActive(other, v, 1);
            ocSetSynthVoiceParameter(other, v, id::PARAM_VOICE_TRIGGER, 0.0f);
            float rms;
            ocGetRenderableParameter(other, id::PARAM_MIX_METER_RMS, &rms);
            ocSetSynthVoiceActive(other, v, 0);
            ocClearSynthVoice(other, v);
            ocFreeSynthVoice(other, v);
        }
        ocClearEffectChain(chain);
    }
    while (framesDone.load() < 500)
        std::this_thread::yield();
    ocSetGeneratorParameterFloat(g, PARAM_TEST_LEVEL, 0.75f);
    const int setBefore = framesDone.load();
    while (framesDone.load() < setBefore + 100)
        std::this_thread::yield();
    stop.store(true);
    stream.join();
    const int framesRendered = framesDone.load();
    ASSERT_LT(framesRendered, kFrames) << "the stream ran out before the check";

    for (int f = 0; f < 400; ++f)
        ASSERT_EQ(rendered[64 * f], 0.25f) << f;
    for (size_t i = 64 * (setBefore + 1); i < 64 * static_cast<size_t>(framesRendered); ++i)
        ASSERT_EQ(rendered[i], 0.75f) << i / 64;
    ocDeleteAudioSystem(system);
}

TEST(ThreadSafetyStatic, HelpersRunFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            float f[129], db[129];
            for (int i = 0; i < 200; ++i) {
                ocValidateExpression("t*(t>>8)", i & 1, 0);
                ocGetFilterFrequencyResponse(1, 2000.0f, 0.707f, 129, f, db);
                ocGetEqualizerFrequencyResponse(1, 100, 1, 1, 1000, 1, 1, 10000, 1, 129, f, db);
            }
        });
    for (auto& t : threads)
        t.join();
    SUCCEED();
}

} // namespace
} // namespace oc::test
