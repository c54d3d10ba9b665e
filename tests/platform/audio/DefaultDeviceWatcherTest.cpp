// The device watcher calls back only when the probe's answer changes, and
// stops at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/DefaultDeviceWatcher.h"

namespace ostra {
namespace {

using namespace std::chrono_literals;

TEST(DefaultDeviceWatcher, CallsBackOncePerChangeAndStopsPromptly)
{
    // The watcher calls both lambdas while the test thread reads these counters, so they are
    // atomic. They are declared before the watcher and so outlive it.
    std::atomic<int> generation{0};
    std::atomic<int> probes{0};
    std::atomic<int> changes{0};
    DefaultDeviceWatcher watcher(
        [&] {
            ++probes;
            return std::to_string(generation.load());
        },
        [&] { ++changes; }, 5ms);

    // Counting probes instead of sleeping a fixed time keeps the test valid on a slow machine; the
    // deadline stops it from hanging.
    const auto waitForProbes = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (probes.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    };
    // The first answer is only the baseline, so repeating it must not count as a change.
    waitForProbes(5);
    EXPECT_EQ(changes.load(), 0);
    generation = 1;
    // The new answer is probed several times, yet only its first appearance may call back.
    waitForProbes(probes.load() + 5);
    EXPECT_EQ(changes.load(), 1);

    const auto before = std::chrono::steady_clock::now();
    watcher.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
}

TEST(DefaultDeviceWatcher, LongIntervalDoesNotDelayStop)
{
    // Stop has to interrupt the hour-long wait. The short sleep gives the watcher time to enter
    // it.
    DefaultDeviceWatcher watcher([] { return std::string("same"); }, [] {}, std::chrono::hours(1));
    std::this_thread::sleep_for(10ms);
    const auto before = std::chrono::steady_clock::now();
    watcher.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
}

TEST(DefaultDeviceWatcher, ProbingTheCardsOfThisMachineWorks)
{
    // Without a sound card the answer is empty; with one it names the cards.
    const std::string first = DefaultDeviceWatcher::ProbeOutputDevices();
    // Two probes of unchanged hardware must agree, or the watcher would report changes that never
    // happened.
    EXPECT_EQ(first, DefaultDeviceWatcher::ProbeOutputDevices());
}

} // namespace
} // namespace ostra
