// The application's part of every undo snapshot: undoing a step reopens the
// editor that was open and restores each editor's view.
#include <gtest/gtest.h>

#include "app/ControllerFixture.h"
#include "app/standins/EditorStandIns.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "engine/players/InstrumentPlayer.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

class ViewStateTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        song = app->Project()->Songs()[0].get();
    }

    // One undo step that renames the first song.
    void Rename(const std::string& name)
    {
        UndoRedoManager& undo = *app->UndoRedoManager();
        undo.BeginTransaction(TransactionScope::Song, song->Id());
        song->Rename(name);
        undo.EndTransaction();
        song = app->Project()->Songs()[0].get();
    }

    std::string Lower() const
    {
        EditorScrollContainer* editor = scene.root.LowerEditor();
        return editor ? std::string(editor->ClassName()) : "none";
    }

    Song* song = nullptr;
};

TEST_F(ViewStateTest, UndoReopensTheEditorThatWasOpenWithItsView)
{
    app->StartEditAutomationTrack(nullptr, 4);
    Rename("Second name");
    app->StartEditSample(nullptr);
    ASSERT_EQ(Lower(), "SampleEditor");

    app->UndoRedoManager()->Undo();
    EXPECT_EQ(Lower(), "AutomationEditor");
    EXPECT_EQ(dynamic_cast<AutomationEditorStandIn&>(scene.root.AutomationEditor()).Description(), "nothing");
    EXPECT_EQ(dynamic_cast<ProjectExplorerStandIn&>(scene.root.ProjectExplorer()).Page(), "project");
    EXPECT_EQ(app->Sequencer().Song(), app->Project()->Songs()[0].get()) << "the sequencer's song is found again";

    app->UndoRedoManager()->Redo();
    EXPECT_EQ(Lower(), "AutomationEditor") << "the redo snapshot was taken with the same editor open";
    EXPECT_EQ(app->Project()->Songs()[0]->Name(), "Second name");
}

TEST_F(ViewStateTest, AStepTakenWithTheLowerPaneClosedClosesItOnUndo)
{
    app->StopEditAnything(false);
    Rename("Other");
    app->StartEditSample(nullptr);
    app->UndoRedoManager()->Undo();
    EXPECT_EQ(Lower(), "none");
}

TEST_F(ViewStateTest, TheViewStateAddsNothingToHashes)
{
    const auto hash = [&] {
        ProjectHashBuffer buffer;
        app->Serialize(buffer, true);
        return buffer.Hash();
    };
    const int32_t before = hash();
    app->StartEditSample(nullptr);
    app->Sequencer().StartEditSong(nullptr);
    EXPECT_EQ(hash(), before);
}

TEST_F(ViewStateTest, AnUndoThatChangesTheEditedSongRebuildsThePlayersForItAtTickZero)
{
    Song* first = song;
    Song* second = app->Project()->CreateSong();
    app->Sequencer().StartEditSong(second);
    const int32_t secondId = second->Id();
    Rename("Step");
    app->Sequencer().StartEditSong(first);
    app->SeekSong(960);
    ASSERT_EQ(app->SongPlayerDisplayPositionTick(), 960);

    app->UndoRedoManager()->Undo();
    ASSERT_NE(app->Sequencer().Song(), nullptr);
    EXPECT_EQ(app->Sequencer().Song()->Id(), secondId);
    ASSERT_NE(app->InstrumentPlayer(), nullptr);
    EXPECT_EQ(app->InstrumentPlayer()->Song(), app->Sequencer().Song()) << "rebuilt for the song now edited";
    EXPECT_EQ(app->SongPlayerDisplayPositionTick(), 0);
}

} // namespace
} // namespace ostra::testing
