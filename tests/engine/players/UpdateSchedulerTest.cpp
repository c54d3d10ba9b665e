// Model updates spread over audio frames at the project's update rate.
#include <gtest/gtest.h>

#include <vector>

#include "support/ClockTestPlayer.h"
#include "engine/players/UpdateScheduler.h"

namespace ostra {
namespace {

std::vector<int32_t> FirstCalls(int32_t updateHz, int count, int32_t sampleRate = 48000)
{
    UpdateScheduler scheduler;
    scheduler.Reset(Rational(updateHz, 1500).Simplify(), sampleRate);
    std::vector<int32_t> result;
    for (int i = 0; i < count; ++i)
        result.push_back(scheduler.GetNumFramesToAdvance());
    return result;
}

std::vector<int32_t> Repeat(std::vector<int32_t> head, std::vector<int32_t> period, size_t total)
{
    while (head.size() < total)
        head.insert(head.end(), period.begin(), period.end());
    head.resize(total);
    return head;
}

TEST(UpdateScheduler, PatternsAt1500And1000And50Hz)
{
    std::vector<int32_t> thirty(30, 0);
    thirty[0] = 30;
    const struct {
        int32_t hz;
        std::vector<int32_t> expected;
    } cases[] = {
        // Every audio frame is an update frame covering one frame.
        {1500, std::vector<int32_t>(64, 1)},
        // 2/3: the first call covers two frames, then 1, 0, 2 repeating.
        {1000, Repeat({2}, {1, 0, 2}, 64)},
        // 1/30: the first call covers 30 frames, then every 30th call covers 30.
        {50, Repeat({30}, [] { std::vector<int32_t> p(30, 0); p[29] = 30; return p; }(), 91)},
    };
    for (const auto& c : cases) {
        const auto got = FirstCalls(c.hz, int(c.expected.size()));
        EXPECT_EQ(got, c.expected) << c.hz << " Hz";
    }
}

TEST(UpdateScheduler, FirstCallAt50HzJumpsTheFrameNumberTo31)
{
    UpdateScheduler scheduler;
    scheduler.Reset(Rational(1, 30), 48000);
    EXPECT_EQ(scheduler.GetNumFramesToAdvance(), 30);
    EXPECT_EQ(scheduler.FrameNumber(), 31);
}

TEST(UpdateScheduler, OtherSampleRatesLeaveTheFastPathButKeepTheRatio)
{
    const auto got = FirstCalls(1500, 8, 44100);
    // The first call finds no update at frame 0 and covers frame 1.
    EXPECT_EQ(got, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1}));
}

// At 997 Hz the product frame x 997 passes 2^31 after 2.15 million frames
// (24 minutes). Thirty minutes of playback must keep every update.
TEST(UpdateScheduler, ProductsAre64BitSoLongPlaybackKeepsItsUpdates)
{
    UpdateScheduler scheduler;
    const Rational ratio = Rational(997, 1500).Simplify();
    scheduler.Reset(ratio, 48000);
    constexpr int32_t kFrames = 1500 * 60 * 30;
    int64_t covered = 0;
    int64_t updates = 0;
    int32_t longest = 0;
    for (int32_t call = 0; call < kFrames; ++call) {
        const int32_t n = scheduler.GetNumFramesToAdvance();
        covered += n;
        updates += n > 0 ? 1 : 0;
        longest = std::max(longest, n);
    }
    const int64_t lastFrame = scheduler.FrameNumber() - 1;
    EXPECT_EQ(updates, lastFrame * ratio.Numerator / ratio.Denominator);
    EXPECT_EQ(scheduler.FrequencyCounter(), updates);
    EXPECT_LE(longest, 2);
    EXPECT_GE(covered, lastFrame - 2);
}

TEST(UpdateScheduler, PlayerUpdatesCoverTheScheduledFrames)
{
    Project project(true);
    project.SetUpdateFrequencyHz(1000);
    Song* song = project.Songs().front().get();
    test::ClockTestPlayer player;
    player.BeginPlaySong(song);
    EXPECT_EQ(player.UpdateFrequencyRational(), Rational(2, 3));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(player.Frame());
    ASSERT_EQ(player.record.updates.size(), 6u);
    const double frame = 32.0 / 48000.0;
    const int32_t frames[] = {0, 1, 3, 4, 6, 7};
    const double deltas[] = {2 * frame, frame, 2 * frame, frame, 2 * frame, frame};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(player.record.updates[i].frame, frames[i]);
        EXPECT_DOUBLE_EQ(player.record.updates[i].context.Delta, deltas[i]);
    }
    EXPECT_EQ(player.FrameNumberProjectRate(), 6);
}

} // namespace
} // namespace ostra
