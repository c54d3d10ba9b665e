// What the toolbar's buttons show of the application's state.
#include <gtest/gtest.h>

#include "app/ControllerFixture.h"
#include "app/toolbar/Toolbar.h"
#include "controls/widgets/Button.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

// A button with an EnabledEvent computes its state on request, so that answer takes precedence;
// the stored flag counts only when no such handler is set.
bool Enabled(const Button* button) { return button->EnabledEvent ? button->EnabledEvent(nullptr) : button->Enabled(); }

TEST_F(ControllerTest, UndoAndRedoButtonsFollowTheHistoryAndThePianoButtonTheStrip)
{
    Start();
    Toolbar& toolbar = scene.root.ToolBar();
    EXPECT_FALSE(Enabled(toolbar.UndoButton()));
    EXPECT_FALSE(Enabled(toolbar.RedoButton()));

    UndoRedoManager& undo = *app->UndoRedoManager();
    Song* song = app->Project()->Songs()[0].get();
    // The rename is wrapped in a transaction because the transaction is what becomes one undo
    // step.
    undo.BeginTransaction(TransactionScope::Song, song->Id());
    song->Rename("Renamed");
    undo.EndTransaction();
    EXPECT_TRUE(Enabled(toolbar.UndoButton()));
    EXPECT_FALSE(Enabled(toolbar.RedoButton()));

    // Raises the event directly, so the handler runs without any pointer input or layout.
    toolbar.UndoButton()->Click.Raise(toolbar.UndoButton());
    EXPECT_FALSE(Enabled(toolbar.UndoButton()));
    EXPECT_TRUE(Enabled(toolbar.RedoButton()));
    // Looks the song up in the project again, so the check does not depend on the earlier pointer
    // still being the project's song after the undo.
    EXPECT_NE(app->Project()->Songs()[0]->Name(), "Renamed");

    // The dimming is computed on request too: 64 while the strip is hidden, 255 once it is shown.
    EXPECT_EQ(toolbar.PianoButton()->DimmingEvent(nullptr), 64);
    toolbar.PianoButton()->Click.Raise(toolbar.PianoButton());
    EXPECT_TRUE(scene.root.PianoVisible());
    EXPECT_EQ(toolbar.PianoButton()->DimmingEvent(nullptr), 255);
}

} // namespace
} // namespace ostra::testing
