// Playing, stopping and seeking the edited song, and the range of live notes.
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "engine/players/InstrumentPlayer.h"
#include "engine/players/SongPlayer.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

// Starts the app on top of the base fixture and borrows the first song of its project. The raw
// pointer is owned by the project, so it is good only while that project is loaded. The song must
// be longer than one tick, or the clamping cases would all land on tick 0.
class PlaybackTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        song = app->Project()->Songs()[0].get();
        ASSERT_GT(song->LengthInTicks(), 1);
    }

    int32_t StartTick() const { return app->SongPlayer()->StartTick(); }

    Song* song = nullptr;
};

TEST_F(PlaybackTest, SeekClampsToTheSongAndRestartsAPlayingSong)
{
    // The last valid position is the length minus one, because ticks count from 0. So -5 gives 0,
    // while both the length itself and 1 << 30 give this tick.
    const int32_t last = song->LengthInTicks() - 1;
    const struct {
        int32_t tick;
        int32_t expected;
    } seeks[] = {{-5, 0}, {0, 0}, {96, 96}, {last, last}, {last + 1, last}, {1 << 30, last}};
    for (const auto& s : seeks) {
        app->SeekSong(s.tick);
        EXPECT_EQ(StartTick(), s.expected) << s.tick;
        EXPECT_FALSE(app->IsPlaying());
    }

    app->SeekSong(96);
    app->PlaySong();
    ASSERT_TRUE(app->IsPlaying());
    app->SeekSong(384);
    EXPECT_TRUE(app->IsPlaying()) << "seeking a playing song plays on from the new tick";
    EXPECT_EQ(StartTick(), 384);
}

TEST_F(PlaybackTest, StopRewindsOrKeepsThePosition)
{
    // With rewinding on, a stop goes back to 192, where play began, whatever setStartTick says and
    // even though the player's start tick was moved to 400 meanwhile. With both off nothing writes
    // the start tick, so 400 remains.
    const struct {
        bool rewind;
        bool setStartTick;
        int32_t expected;
    } cases[] = {{true, true, 192}, {true, false, 192}, {false, false, 400}};
    for (const auto& c : cases) {
        Settings::RewindAfterPlay = c.rewind;
        app->SeekSong(192);
        app->PlaySong();
        ASSERT_TRUE(app->IsPlaying());
        // Where a stop without rewinding leaves the start tick untouched.
        app->SongPlayer()->SetStartTick(400);
        app->StopSong(c.setStartTick);
        EXPECT_FALSE(app->IsPlaying());
        EXPECT_EQ(StartTick(), c.expected) << c.rewind << c.setStartTick;
    }
    // A stop with setStartTick keeps the position the song reached.
    Settings::RewindAfterPlay = false;
    app->SeekSong(192);
    app->PlaySong();
    // The position is read before the stop, since the stop is what turns it into the new start
    // tick.
    const int32_t reached = app->SongPlayerDisplayPositionTick();
    app->StopSong(true);
    EXPECT_EQ(StartTick(), reached);
}

// The oscilloscope shows the song while it plays and live notes otherwise.
TEST_F(PlaybackTest, TheOscilloscopeFollowsWhatPlays)
{
    ASSERT_NE(app->Oscilloscope(), nullptr);
    const struct {
        const char* step;
        bool play;
    } steps[] = {{"playing", true}, {"stopped", false}, {"playing again", true}};
    // The third step checks that the connection can move back to the song after it has been handed
    // to live notes once.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.play)
            app->PlaySong();
        else
            app->StopSong(true);
        // The connection is checked after a tick because the tick is what moves it; starting or
        // stopping alone is not relied on here.
        app->Tick(0.016f);
        EXPECT_EQ(app->SongPlayer()->IsOscilloscopeConnected(), s.play);
        EXPECT_EQ(app->InstrumentPlayer()->IsOscilloscopeConnected(), !s.play);
    }
    // A player rebuilt while the song is stopped gets it back on the next tick.
    app->StopSong(true);
    // Disconnecting by hand leaves the player as a freshly built one would be, without an
    // oscilloscope.
    app->InstrumentPlayer()->ConnectOscilloscope(nullptr);
    app->Tick(0.016f);
    EXPECT_TRUE(app->InstrumentPlayer()->IsOscilloscopeConnected());
}

TEST_F(PlaybackTest, TogglesAndPlayFromTheBeginning)
{
    app->SeekSong(500);
    app->TogglePlaySong();
    EXPECT_TRUE(app->IsPlaying());
    app->TogglePlaySong();
    EXPECT_FALSE(app->IsPlaying());
    // Starting from 500 makes the later check for 0 mean something: a plain toggle would have
    // played from 500.
    app->SeekSong(500);
    app->TogglePlaySongFromBeginning();
    EXPECT_TRUE(app->IsPlaying());
    EXPECT_EQ(StartTick(), 0);
    app->StopSongAndKillInstrumentNotes();
    EXPECT_FALSE(app->IsPlaying());
    EXPECT_EQ(app->AverageCpuUsage(), -1.0f);
}

TEST_F(PlaybackTest, NotesPlayFrom12To119AndAMutedChannelSaysSoOnce)
{
    Instrument* instrument = app->Project()->CreateInstrument("Lead");
    auto* channel = static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, "Lead", instrument));
    // Both ends of the range are inclusive. 11 and 120 are the nearest notes outside it, and -1
    // shows that a negative note is refused rather than wrapped.
    const struct {
        int32_t note;
        bool plays;
    } notes[] = {{11, false}, {12, true}, {60, true}, {119, true}, {120, false}, {-1, false}};
    for (const auto& n : notes) {
        // Notes of the previous round are cut first, so the count below speaks for this note
        // alone.
        app->StopAllInstrumentNotes(true);
        app->PlayInstrumentNote(n.note, channel, 1.0f);
        std::array<int32_t, 8> playing{};
        EXPECT_EQ(app->GetPlayingNotes(playing) > 0, n.plays) << n.note;
    }

    app->StopAllInstrumentNotes(true);
    // Without a channel argument the note goes to the sequencer's selected channel, and none has
    // been selected yet, so it is dropped silently.
    app->PlayInstrumentNote(60) ;
    std::array<int32_t, 8> playing{};
    EXPECT_EQ(app->GetPlayingNotes(playing), 0) << "no channel is selected";
    app->Sequencer().SetSelectedChannel(channel, nullptr);
    EXPECT_EQ(app->GetActiveInstrument(), instrument);
    app->PlayInstrumentNote(60);
    EXPECT_GT(app->GetPlayingNotes(playing), 0) << "the selected channel plays";
    EXPECT_FALSE(scene.root.GetToast().Visible());

    // The same selected channel is used on purpose: it has just played without a toast, so the
    // mute alone explains the notice.
    channel->SetMuted(true);
    app->PlayInstrumentNote(62);
    ASSERT_TRUE(scene.root.GetToast().Visible());
    EXPECT_EQ(scene.root.GetToast().Text(), OstraStudio::ChannelMutedToast.Value());
    // The cookie identifies the toast being shown. A second notice with a new id would change it
    // even if the text were the same.
    const int shown = scene.root.ToastCookie();
    app->PlayInstrumentNote(64);
    EXPECT_EQ(scene.root.ToastCookie(), shown) << "the notice on screen is kept, not shown again";
}

TEST_F(PlaybackTest, ChannelMasksFollowMuteAndSolo)
{
    Instrument* instrument = app->Project()->CreateInstrument("Bass");
    song->CreateChannel(ChannelType::Instrument, "Bass", instrument);
    song->CreateChannel(ChannelType::Instrument, "Drums", instrument);
    // One toggle must reach the controller's own state and the masks of both players, or a muted
    // channel would still sound through one of them.
    app->ToggleChannelEnabled(0);
    EXPECT_FALSE(app->IsChannelEnabled(0));
    EXPECT_FALSE(app->SongPlayer()->IsChannelEnabled(0));
    EXPECT_FALSE(app->InstrumentPlayer()->IsChannelEnabled(0));
    // Channel 0 is enabled again first, so that the solo of channel 1 is the one reason left for
    // it to be off below.
    app->ToggleChannelEnabled(0);
    app->SoloChannel(1);
    EXPECT_TRUE(app->IsChannelSolo(1));
    EXPECT_FALSE(app->SongPlayer()->IsChannelEnabled(0));
    EXPECT_TRUE(app->SongPlayer()->IsChannelEnabled(1));
}

} // namespace
} // namespace ostra::testing
