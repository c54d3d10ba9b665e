// The song clock at 48000 Hz and 120 BPM: ticks from audio frames, bars with
// their time signatures, loops, the end of the song, seeking.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ClockTestPlayer.h"
#include "engine/states/SubTickIncrement.h"
#include "platform/audio/AlignedAudioBuffer.h"

namespace ostra {
namespace {

using test::ClockTestPlayer;
using test::FirstFrameOfPlayerTick;

struct SongFixture : ::testing::Test {
    Project project{true};
    Song* song = project.Songs().front().get();

    void SetUp() override { song->GetMasterChannel()->SetBpm(120.0f); }
};

using PlayerClock = SongFixture;

TEST_F(PlayerClock, SubTickIncrementAndDenominatorAt48000And120Bpm)
{
    ClockTestPlayer player;
    player.BeginPlaySong(song);
    EXPECT_EQ(player.SubTickInc(), 368640);  // 120 x 96 x 32
    EXPECT_EQ(player.SubTickDenom(), 2880000);  // 48000 x 60
    EXPECT_EQ(player.SubTickNumer(), 0);
    EXPECT_EQ(player.Bar(), -1);
}

TEST(SubTickIncrement, RoundsHalfAwayFromZeroAndSaturates)
{
    struct Case {
        double bpm;
        int32_t expected;
    };
    const Case cases[] = {
        {120.0, 368640},
        {0.5 / 3072.0, 1},  // exactly half a unit rounds up
        {-0.5 / 3072.0, -1},
        {1e9, INT32_MAX},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubTickIncrementForBpm(c.bpm), c.expected) << c.bpm;
}

// Tick T is first advanced in frame ceil(7.8125 T): 0.128 ticks per frame.
TEST_F(PlayerClock, TickFirstReachedInFrameCeilOf7Point8125TimesTick)
{
    ClockTestPlayer player;
    player.BeginPlaySong(song);
    while (player.record.frame < 3100)
        ASSERT_TRUE(player.Frame());
    const struct {
        int32_t tick;
        int32_t frame;
    } cases[] = {{0, 0}, {1, 8}, {2, 16}, {3, 24}, {5, 40}, {96, 750}, {100, 782}, {384, 3000}};
    for (const auto& c : cases) {
        EXPECT_EQ(FirstFrameOfPlayerTick(player.record, c.tick), c.frame) << "tick " << c.tick;
        EXPECT_EQ(c.frame, int32_t(std::ceil(7.8125 * c.tick)));
    }
    // One Advance per tick, never two in one frame.
    for (size_t i = 1; i < player.record.advances.size(); ++i) {
        EXPECT_EQ(player.record.advances[i].context.PlayerTick, player.record.advances[i - 1].context.PlayerTick + 1);
        EXPECT_GT(player.record.advances[i].frame, player.record.advances[i - 1].frame);
    }
}

TEST_F(PlayerClock, BarsChangeOnTheirFirstTickAndA7Over8BarLasts336Ticks)
{
    song->SetBarCustomTimeSignature(1, TimeSignature(7, 8));
    ClockTestPlayer player;
    player.BeginPlaySong(song);
    while (player.record.frame < 8000)
        ASSERT_TRUE(player.Frame());
    std::vector<std::pair<int32_t, int32_t>> barStarts;  // (bar, tick)
    for (const auto& advance : player.record.advances)
        if (advance.context.BarChanged)
            barStarts.emplace_back(advance.context.Bar, advance.context.SongTick);
    ASSERT_GE(barStarts.size(), 3u);
    EXPECT_EQ(barStarts[0], std::make_pair(0, 0));
    EXPECT_EQ(barStarts[1], std::make_pair(1, 384));
    EXPECT_EQ(barStarts[2], std::make_pair(2, 384 + 336));
    EXPECT_TRUE(player.record.advances.front().context.FirstTick);
    EXPECT_FALSE(player.record.advances[1].context.FirstTick);
}

// 16 bars of 4/4 end at tick 6144, reached in frame 48000: that frame
// reports the end and advances no time.
TEST_F(PlayerClock, SongWithoutLoopPointEndsOnTheFirstTickPastItsLastBar)
{
    ASSERT_EQ(song->LengthInBars(), 16);
    ASSERT_LT(song->LoopPointBar(), 0);
    ClockTestPlayer player;
    player.BeginPlaySong(song);
    for (int32_t frame = 0; frame < 48000; ++frame)
        ASSERT_TRUE(player.Frame()) << frame;
    const double timeBefore = player.Time();
    const size_t updatesBefore = player.record.updates.size();
    EXPECT_FALSE(player.Frame());
    EXPECT_EQ(player.Time(), timeBefore);
    EXPECT_EQ(player.record.updates.size(), updatesBefore);
    EXPECT_EQ(player.record.advances.back().context.SongTick, 6143);
}

// Length 4 bars (end tick 1536), loop point bar 2 (tick 768): the song
// tick jumps back by 768 at each loop while the player tick keeps growing.
TEST_F(PlayerClock, LoopsAtTheLoopPointUntilTheMaximumLoopCount)
{
    song->SetLengthInBars(4);
    song->SetLoopPoint(2);
    ClockTestPlayer player;
    player.SetMaxLoopCount(2);
    player.BeginPlaySong(song);
    int32_t frames = 0;
    while (player.Frame())
        ++frames;
    // 1536 ticks, then one pass of the loop (768 more): the second arrival
    // at the end stops playback in frame ceil(7.8125 x 2304).
    EXPECT_EQ(frames, 18000);
    EXPECT_EQ(player.LoopCount(), 2);

    const auto& advances = player.record.advances;
    const auto loop = std::find_if(advances.begin(), advances.end(),
                                   [](const auto& a) { return a.context.PastLoopPoint; });
    ASSERT_NE(loop, advances.end());
    EXPECT_EQ(loop->context.SongTick, 768);
    EXPECT_EQ(loop->context.PlayerTick, 1536);
    EXPECT_EQ(loop->context.Bar, 2);
    EXPECT_TRUE(loop->context.BarChanged);
    EXPECT_EQ(loop->frame, 12000);
    EXPECT_EQ(std::prev(loop)->context.SongTick, 1535);
    EXPECT_EQ(std::count_if(advances.begin(), advances.end(), [](const auto& a) { return a.context.PastLoopPoint; }),
              1);
    EXPECT_EQ(advances.back().context.PlayerTick, 2303);
    EXPECT_EQ(advances.back().context.SongTick, 1535);

    // The loop point time is taken when bar 2 is first entered (frame 6000,
    // 4 s) and the display time jumps back to it.
    EXPECT_NEAR(player.LoopPointTime(), 6000 * 32.0 / 48000.0, 1e-9);
    EXPECT_NEAR(player.DisplayTime(), 4.0 + (18000 - 12000) * 32.0 / 48000.0, 1e-9);
}

TEST_F(PlayerClock, UnlimitedLoopsKeepCounting)
{
    song->SetLengthInBars(2);
    song->SetLoopPoint(0);
    ClockTestPlayer player;
    player.BeginPlaySong(song);
    for (int32_t frame = 0; frame < 6000 * 5 + 100; ++frame)
        ASSERT_TRUE(player.Frame());
    EXPECT_EQ(player.LoopCount(), 5);
    EXPECT_EQ(player.PlayerTick(), player.SongTick() + 5 * 768);
}

TEST_F(PlayerClock, TempoChangesTakeEffectAtTheNextUpdateFrame)
{
    project.SetUpdateFrequencyHz(50);
    ClockTestPlayer player;
    player.BeginPlaySong(song);
    ASSERT_TRUE(player.Frame());  // the first update frame
    player.GetMasterChannelState()->bpm = 240.0f;
    for (int i = 1; i < 30; ++i) {
        ASSERT_TRUE(player.Frame());
        EXPECT_EQ(player.SubTickInc(), 368640) << "frame " << i;
    }
    ASSERT_TRUE(player.Frame());  // the second update frame
    EXPECT_EQ(player.SubTickInc(), 737280);
    EXPECT_DOUBLE_EQ(player.GetUpdateContext().Bpm, 240.0);
}

TEST_F(PlayerClock, SeekRunsSilentlyToTheTargetAndMarksTheNextTickFirst)
{
    ClockTestPlayer player;
    player.BeginPlaySong(song);
    ASSERT_TRUE(player.Frame());
    player.record.advances.clear();
    player.record.updates.clear();
    player.SeekTo(384);
    EXPECT_TRUE(player.record.advances.empty()) << "seeking advances no channel state";
    EXPECT_TRUE(player.record.updates.empty()) << "seeking updates no channel state";
    EXPECT_GE(player.PlayerTick(), 383);
    EXPECT_LE(player.PlayerTick(), 384);
    EXPECT_TRUE(player.GetAdvanceContext().FirstTick);
    EXPECT_FALSE(player.Seeking());

    // A target not beyond the current position runs no frame.
    const int32_t tick = player.PlayerTick();
    const int32_t frame = player.FrameNumber();
    player.SeekTo(0);
    EXPECT_EQ(player.PlayerTick(), tick);
    EXPECT_EQ(player.FrameNumber(), frame);
    EXPECT_TRUE(player.GetAdvanceContext().FirstTick);

    // Playback resumes from there, its first tick flagged.
    while (player.record.advances.empty())
        ASSERT_TRUE(player.Frame());
    EXPECT_TRUE(player.record.advances.front().context.FirstTick);
}

TEST_F(PlayerClock, SeekUnderTheReadLockCallsEndSeekFrameEveryFrame)
{
    struct CountingPlayer : ClockTestPlayer {
        int seekFrames = 0;
        void EndSeekFrame() override { ++seekFrames; }
    } player;
    player.BeginPlaySong(song);
    player.SeekToUnderReadLock(96);
    // 96 ticks take 750 frames; the seek stops as soon as one more frame
    // would reach the target.
    EXPECT_GE(player.seekFrames, 740);
    EXPECT_LE(player.seekFrames, 750);
    EXPECT_EQ(player.FrameNumber(), player.seekFrames);
    // The lock was released: a writer gets in.
    project.LockPlayerWrite(true);
    project.UnlockPlayerWrite();
}

TEST_F(PlayerClock, UserModificationsAreNoticedOncePerVersionChange)
{
    ClockTestPlayer player;
    player.SetMonitorUserModifications(true);
    player.BeginPlaySong(song);
    ASSERT_TRUE(player.Frame());
    EXPECT_EQ(player.record.modificationChecks, 0);
    project.GetNextPlayerVersion();
    ASSERT_TRUE(player.Frame());
    ASSERT_TRUE(player.Frame());
    EXPECT_EQ(player.record.modificationChecks, 1);
}

TEST_F(PlayerClock, RendersOneFrameThroughTheSoundEngine)
{
    ClockTestPlayer player(48000, true);
    player.BeginPlaySong(song);
    ASSERT_NE(player.AudioSystem(), nullptr);
    AlignedAudioBuffer* frame = nullptr;
    ASSERT_TRUE(player.PlaySongAudioFrame(&frame));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->NumFrames(), 32);
    for (float sample : frame->Span())
        EXPECT_EQ(sample, 0.0f) << "an empty song renders silence";
    frame->Release();
    player.DeleteAudioSystem();
    EXPECT_EQ(player.AudioSystem(), nullptr);
}

} // namespace
} // namespace ostra
