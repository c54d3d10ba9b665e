// Who takes an audio system's lock: the render always; a thread's calls
// until it has rendered the system, then none but the meter reads; every
// other thread's calls, also while the system renders elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "HeapAndLockProbe.h"
#include "KnownSignals.h"
#include "system/Handles.h"

namespace oc::test {
namespace {

// The calls a stream thread makes for one note, and how many there are.
constexpr int kNoteCalls = 6;
void PlayNote(OcSynth* synth, int32_t voice, OcGenerator* g)
{
    ocSetGeneratorParameterFloat(g, id::PARAM_GEN_GAIN, 0.25f);
    ocSetGeneratorParameterFloat(g, id::PARAM_GEN_FREQUENCY, 440.0f);
    ocSetSynthVoiceActive(synth, voice, 1);
    ocSetSynthVoiceParameter(synth, voice, id::PARAM_VOICE_TRIGGER, 0.0f);
    float position = 0.0f;
    ocGetGeneratorParameter(g, id::PARAM_GEN_FREQUENCY, &position);
    ocIsGeneratorDonePlaying(g);
}

struct RenderThreadLock : KnownSignalsTest {
    Harness h;
    AudioSystem& system = *FromHandle(h.System());
    OcSynth* synth = ocCreateSynth(h.System(), nullptr);
    int32_t voice = ocAllocSynthVoice(synth);
    OcGenerator* g = ocCreateGenerator(synth, voice, TYPE_TEST_SINE);
    float block[64] = {};
};

TEST_F(RenderThreadLock, TheRenderingThreadsCallsGoWithoutTheLockOnceItHasRendered)
{
    if (!HeapAndLockProbe::kCountsLocks)
        GTEST_SKIP() << "this build keeps the lock functions to itself";
    HeapAndLockProbe before(&system.Mutex());
    PlayNote(synth, voice, g);
    before.Stop();
    EXPECT_EQ(before.LocksOfTheOneApart(), kNoteCalls);

    ocRenderAudioSystem(h.System(), block);
    HeapAndLockProbe after(&system.Mutex());
    for (int frame = 0; frame < 10; ++frame) {
        PlayNote(synth, voice, g);
        ocRenderAudioSystem(h.System(), block);
    }
    after.Stop();
    // Debug builds hold the lock through those calls, to check the rule.
#ifdef NDEBUG
    EXPECT_EQ(after.LocksOfTheOneApart(), 10);
#else
    EXPECT_EQ(after.LocksOfTheOneApart(), 10 * (kNoteCalls + 1));
#endif
    EXPECT_EQ(after.Locks(), 0);
}

TEST_F(RenderThreadLock, MeterReadsTakeTheLockEvenOnTheRenderingThread)
{
    if (!HeapAndLockProbe::kCountsLocks)
        GTEST_SKIP() << "this build keeps the lock functions to itself";
    ocRenderAudioSystem(h.System(), block);
    HeapAndLockProbe probe(&system.Mutex());
    float rms = -1.0f;
    EXPECT_EQ(ocGetRenderableParameter(synth, id::PARAM_MIX_METER_RMS, &rms), 1);
    probe.Stop();
    EXPECT_EQ(probe.LocksOfTheOneApart(), 1);
    EXPECT_GE(rms, 0.0f);
}

TEST_F(RenderThreadLock, AnotherThreadsCallsTakeTheLockWhileTheSystemRendersElsewhere)
{
    if (!HeapAndLockProbe::kCountsLocks)
        GTEST_SKIP() << "this build keeps the lock functions to itself";
    std::atomic<int> frames{0};
    std::atomic<bool> stop{false};
    std::thread stream([&] {
        float out[64];
        while (!stop.load()) {
            ocRenderAudioSystem(h.System(), out);
            frames.fetch_add(1);
        }
    });
    while (frames.load() < 10)
        std::this_thread::yield();
    // This thread rendered nothing: each of its calls locks, render or not.
    HeapAndLockProbe probe(&system.Mutex());
    for (int i = 0; i < 100; ++i)
        ocSetSynthVoiceKillVolume(synth, voice, 0.5f);
    probe.Stop();
    stop.store(true);
    stream.join();
    EXPECT_EQ(probe.LocksOfTheOneApart(), 100);
}

#ifndef NDEBUG
// Debug builds catch a caller that lets another thread in while the render
// thread calls: here another thread holds the system inside a call.
TEST_F(RenderThreadLock, ARenderThreadCallWhileAnotherThreadIsInsideIsCaughtInDebugBuilds)
{
    ocRenderAudioSystem(h.System(), block);
    EXPECT_DEATH(
        {
            std::atomic<bool> held{false};
            std::thread other([&] {
                std::lock_guard inside(system.Mutex());
                held.store(true);
                std::this_thread::sleep_for(std::chrono::seconds(1));
            });
            while (!held.load())
                std::this_thread::yield();
            ocSetSynthVoiceKillVolume(synth, voice, 0.5f);
            other.join();
        },
        "render thread");
}
#endif

} // namespace
} // namespace oc::test
