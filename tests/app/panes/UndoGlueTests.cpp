// The undo glue's rules, against players that record what they are asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/undo/UndoGlue.h"

namespace ostra::testing {
namespace {

using F = TransactionFlags;

class RecordingPlayers : public UndoGluePlayers {
public:
    int32_t SongPositionTick() const override { return position; }
    int32_t EditedSongId() const override { return songId; }
    void StopSongAndNotes() override { Log("stop"); }
    void SeekSong(int32_t tick) override
    {
        position = tick;
        Log("seek " + std::to_string(tick));
    }
    void ShutdownAudioPlayers(bool streams) override { Log(streams ? "down all+streams" : "down all"); }
    void ShutdownSongPlayer() override { Log("down song"); }
    void ShutdownSamplePlayer() override { Log("down sample"); }
    void ShutdownInstrumentPlayer() override { Log("down instrument"); }
    void InitializeAudioPlayers() override { Log("up all"); }
    void InitializeSongPlayer() override { Log("up song"); }
    void InitializeSamplePlayer() override { Log("up sample"); }
    void InitializeInstrumentPlayer() override { Log("up instrument"); }
    void BeginUndoRedoStep() override { Log("lock"); }
    void EndUndoRedoStep() override { Log("unlock"); }
    void TransactionEnded() override { Log("auto-save"); }
    void UpdateLoadedSoundFontPresets() override {}

    void Log(const std::string& what) { calls.push_back(what); }

    int32_t position = 960;
    int32_t songId = 101;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(UndoGlue, FlagsStopAndRebuildThePlayersOfTheFirstMatchingRule)
{
    const struct {
        TransactionFlags flags;
        Calls pre;
        Calls post;
    } cases[] = {
        {F::None, {}, {}},
        {F::StopAudio, {"stop", "seek 0"}, {"seek 960"}},
        {F::RecreateSongPlayer, {"down song"}, {"up song", "seek 960"}},
        {F::RecreateSamplePlayer, {"down sample"}, {"up sample"}},
        {F::RecreateInstrumentPlayer, {"down instrument"}, {"up instrument"}},
        {F::RecreateAllPlayers, {"down all"}, {"up all", "seek 960"}},
        {F::RecreateStreams, {"down all+streams"}, {"up all", "seek 960"}},
        {F::RecreateStreams | F::RecreateSamplePlayer, {"down all+streams"}, {"up all", "seek 960"}},
        {F::RecreateSongPlayer | F::RecreateSamplePlayer, {"down song"}, {"up song", "seek 960"}},
        {F::RecreateSamplePlayer | F::RecreateInstrumentPlayer, {"down sample"}, {"up sample"}},
        // The sample rule wins over the seek back, so the song stays at 0.
        {F::StopAudio | F::RecreateSamplePlayer, {"stop", "seek 0", "down sample"}, {"up sample"}},
        {F::StopAudio | F::RecreateSongPlayer, {"stop", "seek 0", "down song"}, {"up song", "seek 960"}},
    };
    for (const auto& c : cases) {
        RecordingPlayers players;
        UndoGlueState state;
        PreUndoRedo(players, state, c.flags, UndoRedoAction::TransactionAborted);
        EXPECT_EQ(players.calls, c.pre) << uint32_t(c.flags);
        EXPECT_EQ(state.songId, 101);
        players.calls.clear();
        PostUndoRedo(players, state, c.flags, UndoRedoAction::TransactionAborted);
        EXPECT_EQ(players.calls, c.post) << uint32_t(c.flags);
        EXPECT_EQ(state.songId, -1);
    }
}

TEST(UndoGlue, AStepThatChangesTheEditedSongRebuildsAllPlayersAtTickZero)
{
    for (TransactionFlags flags : {F::None, F::RecreateSamplePlayer, F::StopAudio}) {
        RecordingPlayers players;
        UndoGlueState state;
        PreUndoRedo(players, state, flags, UndoRedoAction::UndoRedo);
        players.calls.clear();
        players.songId = 205;
        PostUndoRedo(players, state, flags, UndoRedoAction::UndoRedo);
        EXPECT_EQ(players.calls, (Calls{"unlock", "down all", "up all", "seek 0"})) << uint32_t(flags);
    }
}

TEST(UndoGlue, UndoStepsLockAroundTheStepAndTransactionsAutoSaveWhenTheyEnd)
{
    const struct {
        UndoRedoAction action;
        Calls pre;
        Calls post;
    } cases[] = {
        {UndoRedoAction::UndoRedo, {"lock"}, {"unlock"}},
        {UndoRedoAction::TransactionStartEnd, {}, {"auto-save"}},
        {UndoRedoAction::TransactionAborted, {}, {}},
    };
    for (const auto& c : cases) {
        RecordingPlayers players;
        UndoGlueState state;
        PreUndoRedo(players, state, F::None, c.action);
        EXPECT_EQ(players.calls, c.pre);
        players.calls.clear();
        PostUndoRedo(players, state, F::None, c.action);
        EXPECT_EQ(players.calls, c.post);
    }
}

} // namespace
} // namespace ostra::testing
