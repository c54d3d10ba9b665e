#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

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
    InstallKnownSignals(system);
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

// What the editors' helpers give for one set of inputs.
struct HelperResults {
    int32_t validCpp = 0, validLeftToRight = 0, invalid = 0;
    std::array<float, 129> filterHz{}, filterDb{}, equalizerHz{}, equalizerDb{};
    bool operator==(const HelperResults&) const = default;
};

// Variant v picks the filter kind, the cut-off and the equalizer's gains, so
// the threads ask different questions at the same time.
HelperResults RunHelpers(int v)
{
    HelperResults r;
    r.validCpp = ocValidateExpression("t*(t>>8)", 0, 0);
    r.validLeftToRight = ocValidateExpression("t*(t>>8)", 1, 0);
    r.invalid = ocValidateExpression("t*(", v & 1, 0);
    ocGetFilterFrequencyResponse(1 + v % 3, 500.0f + 250.0f * static_cast<float>(v), 0.707f, 129, r.filterHz.data(),
                                 r.filterDb.data());
    const float gain = std::exp2(static_cast<float>(v) - 2.5f); // never 1: the curve is never flat
    ocGetEqualizerFrequencyResponse(gain, 100, 1, 1, 1000, 1, 1.0f / gain, 10000, 1, 129, r.equalizerHz.data(),
                                    r.equalizerDb.data());
    return r;
}

// The helpers hold no state: from many threads at once they give what they
// give from one.
TEST(ThreadSafetyStatic, HelpersRunFromManyThreadsAtOnce)
{
    constexpr int kVariants = 6;
    std::vector<HelperResults> expected;
    for (int v = 0; v < kVariants; ++v)
        expected.push_back(RunHelpers(v));
    // The answers are the helpers' real ones, not empty results.
    for (const HelperResults& r : expected) {
        EXPECT_NE(r.validCpp, 0);
        EXPECT_NE(r.validLeftToRight, 0);
        EXPECT_EQ(r.invalid, 0);
        EXPECT_NEAR(r.filterHz.front(), 20.0f, 1e-3f);
        EXPECT_NEAR(r.filterHz.back(), 20000.0f, 0.5f);
        EXPECT_LT(*std::min_element(r.filterDb.begin(), r.filterDb.end()), -6.0f);
        EXPECT_GT(std::max(std::fabs(r.equalizerDb.front()), std::fabs(r.equalizerDb.back())), 1.0f);
    }
    EXPECT_NE(expected[0], expected[1]);

    std::atomic<int> mismatches{0}, runs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const int v = (i + t) % kVariants;
                if (!(RunHelpers(v) == expected[static_cast<size_t>(v)]))
                    ++mismatches;
                ++runs;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(runs.load(), 4 * 200);
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
} // namespace oc::test
