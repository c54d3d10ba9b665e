/*
 * Checks a song's timeline, its channels and its saved form. The timeline is counted in ticks, 96
 * to a quarter note and 384 to a 4/4 bar, and length, time signatures and loop point affect one
 * another. The channel tests rely on the master channel being at index 0. The load tests save a
 * song, damage chosen offsets and expect the load to refuse the result. The last tests turn ticks
 * into seconds, directly from a tempo and through a cache filled by a simulated playback walk.
 */
#include <gtest/gtest.h>

#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/MasterChannel.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/Song.h"

namespace ostra {
namespace {

class SongTest : public ::testing::Test {
protected:
    Project project{true};
    Song& song = *project.Songs()[0];

    // Serializes the song alone, so offsets into the result start at the song's own id.
    std::vector<uint8_t> Save(ProjectBufferFlags flags = ProjectBufferFlags::None)
    {
        ProjectSaveBuffer save(&project, flags);
        song.Serialize(save);
        return save.GetBuffer();
    }

    static std::unique_ptr<Song> Load(Project& target, const std::vector<uint8_t>& bytes)
    {
        auto loaded = std::make_unique<Song>();
        ProjectLoadBuffer load(&target, bytes, 20, ProjectBufferFlags::None);
        loaded->Serialize(load);
        EXPECT_EQ(load.Remaining(), 0u);
        return loaded;
    }
};

TEST_F(SongTest, NewSongHasSixteenBarsOfFourFour)
{
    EXPECT_EQ(song.LengthInBars(), 16);
    EXPECT_EQ(song.LengthInTicks(), 6144);
    EXPECT_EQ(song.GetBarStartInTicks(3), 1152);
    EXPECT_EQ(song.GetBarStartInTicks(16), 6144);
    // One more entry than there are bars: index 16 starts at 6144, the end of the song.
    EXPECT_EQ(song.BarInfos().size(), 17u);
    // -1 stands for no loop point, and its tick then reads as 0.
    EXPECT_EQ(song.LoopPointBar(), -1);
    EXPECT_EQ(song.LoopPointTick(), 0);
    ASSERT_EQ(song.Channels().size(), 1u);
    EXPECT_EQ(song.Channels()[0]->TypeName(), ChannelType::Master);
}

TEST_F(SongTest, CustomBarShiftsLaterBars)
{
    // An eighth is 48 ticks, so this bar takes 7 * 48 = 336 instead of 384 and the bars after it
    // start 48 ticks earlier.
    song.SetBarCustomTimeSignature(2, TimeSignature(7, 8));
    EXPECT_EQ(song.GetBarLengthInTicks(2), 336);
    EXPECT_TRUE(song.BarHasCustomTimeSignature(2));
    EXPECT_EQ(song.GetBarStartInTicks(3), 384 * 2 + 336);
    EXPECT_EQ(song.LengthInTicks(), 6144 - 48);
    // The range includes both ends, bars 1 to 3; an end before the start gives 0.
    EXPECT_EQ(song.GetBarRangeLengthInTicks(1, 3), 384 + 336 + 384);
    EXPECT_EQ(song.GetBarRangeLengthInTicks(1, 0), 0);
    song.ClearBarCustomTimeSignature(2);
    EXPECT_EQ(song.LengthInTicks(), 6144);

    // With no custom bar left, all 16 follow the new default of 3 * 96 = 288 ticks.
    song.SetDefaultTimeSignature(TimeSignature(3, 4));
    EXPECT_EQ(song.LengthInTicks(), 16 * 288);
}

TEST_F(SongTest, BarAtTick)
{
    struct Case {
        int32_t tick, bar, tickInBar;
    };
    // Before the song the bar is -1 with 0 ticks. 1153 is one tick past bar 3's start at 1152.
    // Past the end the bar stays at 16 while the remainder grows: 7000 - 6144 = 856.
    const Case cases[] = {{-5, -1, 0}, {0, 0, 0}, {383, 0, 383}, {384, 1, 0}, {1153, 3, 1}, {6143, 15, 383},
                          {6144, 16, 0}, {7000, 16, 856}};
    for (const Case& c : cases) {
        int32_t tickInBar = -99;
        EXPECT_EQ(song.GetBarAtTick(c.tick, tickInBar), c.bar) << c.tick;
        EXPECT_EQ(tickInBar, c.tickInBar) << c.tick;
    }
    EXPECT_TRUE(song.IsTickInSong(6143));
    EXPECT_FALSE(song.IsTickInSong(6144));
}

TEST_F(SongTest, LoopPointFollowsTheLength)
{
    // Bar 40 is past the end and is held at the last bar, 15, which leaves a loop section of one
    // bar.
    song.SetLoopPoint(40);
    EXPECT_EQ(song.LoopPointBar(), 15);
    EXPECT_EQ(song.LoopPointTick(), 15 * 384);
    EXPECT_EQ(song.LoopSectionLengthInTicks(), 384);
    // Shortening the song past its loop point clears the point instead of moving it to the new
    // last bar.
    song.SetLengthInBars(10);
    EXPECT_EQ(song.LoopPointBar(), -1);
    song.SetLoopPoint(4);
    song.SetLengthInBars(20);
    EXPECT_EQ(song.LoopPointBar(), 4);
    EXPECT_EQ(song.LengthInTicks(), 20 * 384);
}

TEST_F(SongTest, SoloAndMute)
{
    song.CreateChannel(ChannelType::Sample, "One");
    song.CreateChannel(ChannelType::Sample, "Two");
    // Solo turns the others off, the master included. Toggling solo on a channel that is already
    // solo turns them all back on.
    song.SoloChannel(1);
    EXPECT_TRUE(song.IsChannelSolo(1));
    EXPECT_FALSE(song.IsChannelEnabled(0));
    song.ToggleChannelSolo(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(song.IsChannelEnabled(i));
    song.ToggleChannelEnabled(2);
    song.ToggleChannelSolo(1); // channel 0 is still unmuted: solo
    EXPECT_TRUE(song.IsChannelSolo(1));
    const ChannelMask mask = song.BuildChannelMask();
    EXPECT_FALSE(mask.Get(0));
    EXPECT_TRUE(mask.Get(1));
    EXPECT_FALSE(mask.Get(2));
}

TEST_F(SongTest, EffectSendsListTheMasterFirstAndFollowDeletion)
{
    Channel* echo = song.CreateChannel(ChannelType::EffectChain, "Echo");
    Channel* verb = song.CreateChannel(ChannelType::EffectChain, "Verb");
    Channel* lead = song.CreateChannel(ChannelType::Instrument, "Lead");
    const int32_t master = song.GetMasterChannel()->Id();
    EXPECT_EQ(lead->EffectSendChannelId(), master);
    // Effect channels follow the master in order of creation; the instrument channel is not
    // listed.
    EXPECT_EQ(song.GetEffectSendListChannelIds(), (std::vector<int32_t>{master, echo->Id(), verb->Id()}));
    EXPECT_EQ(song.GetEffectSendListNames()[1], "Echo");

    lead->SetEffectSendChannelId(echo->Id());
    verb->SetEffectSendChannelId(echo->Id());
    // Both channels that sent to Echo fall back to the master, so neither keeps an id that no
    // longer exists.
    song.DeleteChannel(echo);
    EXPECT_EQ(lead->EffectSendChannelId(), master);
    EXPECT_EQ(verb->EffectSendChannelId(), master);
    EXPECT_EQ(song.Channels().size(), 3u);
    EXPECT_EQ(song.CreateChannel(HashName("Nonsense"), "x"), nullptr);
}

TEST_F(SongTest, ChannelNamesAreMadeUnique)
{
    song.CreateChannel(ChannelType::Sample, "Drums");
    song.CreateChannel(ChannelType::Sample, "Drums 1");
    // "Drums" and "Drums 1" are both taken, so 2 is the first free number; a free name comes back
    // unchanged.
    EXPECT_EQ(song.EnsureChannelNameUnique("Drums"), "Drums 2");
    EXPECT_EQ(song.EnsureChannelNameUnique("Bass"), "Bass");
    EXPECT_EQ(song.GenerateUniqueChannelName("Drums"), "Drums 2");
}

TEST_F(SongTest, RenameIgnoresEmptyAndTakenNames)
{
    project.CreateSong("Other");
    const std::string before = song.Name();
    song.Rename("");
    song.Rename("Other");
    EXPECT_EQ(song.Name(), before);
    song.Rename("Fresh");
    EXPECT_EQ(song.Name(), "Fresh");
}

TEST_F(SongTest, SavedBarsRoundTripAndPlainBarsTakeTheSongSignature)
{
    song.SetLengthInBars(5);
    song.SetDefaultTimeSignature(TimeSignature(6, 8));
    // Plain bars take 6 * 48 = 288 ticks and this one 5 * 24 = 120, which gives 4 * 288 + 120 =
    // 1272 in total.
    song.SetBarCustomTimeSignature(3, TimeSignature(5, 16));
    song.SetLoopPoint(2);
    song.SetAuthor("Me");
    const auto bytes = Save();

    Project other(false);
    auto loadedSong = Load(other, bytes);
    const Song& loaded = *loadedSong;
    EXPECT_EQ(loaded.LengthInBars(), 5);
    EXPECT_EQ(loaded.LoopPointBar(), 2);
    EXPECT_EQ(loaded.Author(), "Me");
    EXPECT_EQ(loaded.Name(), song.Name());
    EXPECT_EQ(loaded.BarInfos().size(), 6u);
    // Plain bars are stored without a signature, so the load has to fill in the song's 6/8.
    EXPECT_EQ(loaded.BarInfos()[1].TimeSignature, TimeSignature(6, 8));
    EXPECT_EQ(loaded.BarInfos()[3].TimeSignature, TimeSignature(5, 16));
    EXPECT_EQ(loaded.LengthInTicks(), song.LengthInTicks());
    EXPECT_EQ(loaded.LengthInTicks(), 4 * 288 + 120);
    ASSERT_NE(loaded.GetMasterChannel(), nullptr);
    EXPECT_EQ(loaded.GetMasterChannel()->Id(), song.GetMasterChannel()->Id());
}

TEST_F(SongTest, AFiveBarSongStoresExactlyFiveBarEntries)
{
    song.SetLengthInBars(5);
    const size_t five = Save().size();
    song.SetLengthInBars(6);
    EXPECT_EQ(Save().size(), five + 1); // one byte per plain bar
    song.SetBarCustomTimeSignature(0, TimeSignature(3, 4));
    // A custom bar adds its upper and lower numbers to the single byte of a plain one: 1 for the
    // sixth bar plus 2 here.
    EXPECT_EQ(Save().size(), five + 3);
}

// Offsets inside a saved song: id, name, colour, author, then the bars.
size_t BarsOffset(const std::vector<uint8_t>& bytes)
{
    size_t at = 4;
    // A string is a 4-byte count and then that many bytes; a count of zero or less has none after
    // it.
    auto skipString = [&] {
        int32_t count;
        std::memcpy(&count, &bytes[at], 4);
        at += 4 + (count > 0 ? size_t(count) : 0);
    };
    skipString();
    at += 4;
    skipString();
    return at;
}

TEST_F(SongTest, StoredLengthsAndSignaturesThatCannotBeFailTheLoad)
{
    const auto good = Save();
    // From this offset come the length (+0), the loop point (+4), the song's upper and lower
    // numbers (+8, +9) and the bar entries (+10 onwards).
    const size_t bars = BarsOffset(good);
    struct Damage {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Values are little-endian. The huge length is the largest int32, loop point 16 is one past
    // the last bar, and -2 is one below the -1 that means none.
    const Damage cases[] = {
        {"zero length", bars, {0, 0, 0, 0}},
        {"negative length", bars, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge length", bars, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"loop point past the end", bars + 4, {16, 0, 0, 0}},
        {"loop point below none", bars + 4, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"zero lower", bars + 9, {0}},
        {"zero upper", bars + 8, {0}},
    };
    for (const Damage& d : cases) {
        // Each case damages a fresh copy without changing its size, so the throw comes from that
        // value alone and not from a buffer cut short.
        auto bytes = good;
        std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + ptrdiff_t(d.offset));
        Project other(false);
        Song loaded;
        ProjectLoadBuffer load(&other, bytes, 20, ProjectBufferFlags::None);
        EXPECT_THROW(loaded.Serialize(load), CorruptedDataError) << d.what;
    }
    // A custom bar with a zero lower.
    song.SetBarCustomTimeSignature(0, TimeSignature(3, 4));
    auto bytes = Save();
    // Bar 0 has its leading byte at +10, the upper number at +11 and the lower at +12. What comes
    // before the bars is unchanged, so the offset still holds.
    bytes[bars + 12] = 0;
    Song loaded;
    ProjectLoadBuffer load(&project, bytes, 20, ProjectBufferFlags::None);
    EXPECT_THROW(loaded.Serialize(load), CorruptedDataError);
}

TEST_F(SongTest, TicksToSecondsAtSeveralTempos)
{
    struct Case {
        int32_t tick;
        float bpm;
        double seconds;
    };
    // Seconds are tick * 60 / (bpm * 96): 48 ticks at 150 give 2880 / 14400 = 0.2.
    for (const Case& c : {Case{96, 120, 0.5}, Case{384, 120, 2.0}, Case{96, 60, 1.0}, Case{48, 150, 0.2},
                          Case{0, 90, 0.0}, Case{6144, 140, 6144 * 60.0 / (140 * 96.0)}})
        EXPECT_DOUBLE_EQ(Song::TickToSeconds(c.tick, c.bpm), c.seconds) << c.tick << " at " << c.bpm;
    EXPECT_FLOAT_EQ(song.GetTimeForTick(96, 48000), 0.5f);
    song.GetMasterChannel()->SetBpm(60);
    EXPECT_FLOAT_EQ(song.GetTimeForTick(96, 48000), 1.0f);
}

// A walk that plays the song at a fixed tempo, one frame per 10 ticks, and
// stops at the first frame that reaches the end, like a seek.
SongTimeCache::SongWalk SteadyWalk(double secondsPerTick, int* walks)
{
    // The pointer is captured by value, so the count lands in the caller's variable, which must
    // outlive the returned walk.
    return [=](Song&, int32_t endTick, const SongTimeCache::FrameCallback& endSeekFrame) {
        ++*walks;
        for (int32_t tick = 10;; tick += 10) {
            // The end is tested after the callback, so the frame that passes endTick is reported
            // too: for 6144 that is 6150.
            endSeekFrame(tick, tick * secondsPerTick);
            if (tick >= endTick)
                break;
        }
    };
}

TEST_F(SongTest, TimeCacheCoversTheLastTickAndRebuildsOnlyWhenDirty)
{
    int walks = 0;
    SongTimeCache cache(48000, SteadyWalk(0.01, &walks));
    EXPECT_FLOAT_EQ(cache.GetTimeForTick(song, 6144), 61.5f); // the frame reaching 6150
    EXPECT_EQ(cache.EntryCount(), 6145u);
    // A tick takes the time of the first frame at or after it: 5 uses the frame at 10, while 20
    // has its own.
    EXPECT_FLOAT_EQ(cache.GetTimeForTick(song, 5), 0.1f);
    EXPECT_FLOAT_EQ(cache.GetTimeForTick(song, 20), 0.2f);
    EXPECT_EQ(walks, 1);
    cache.MarkDirty();
    cache.GetTimeForTick(song, 1);
    EXPECT_EQ(walks, 2);
    // No MarkDirty call here, yet the next lookup walks again. The end, 17 * 384 = 6528, is
    // reached by the frame at 6530, hence 65.3.
    song.SetLengthInBars(17);
    EXPECT_FLOAT_EQ(cache.GetTimeForTick(song, song.LengthInTicks()), 65.3f);
    EXPECT_EQ(cache.EntryCount(), size_t(song.LengthInTicks()) + 1);
    EXPECT_EQ(walks, 3);
}

} // namespace
} // namespace ostra
