#pragma once
// The real application controller on a fake window with the note editor in
// its lower pane, editing the piano-roll track of a "Lead" channel in a
// four-bar song of 4/4.
#include <memory>
#include <vector>

#include "app/panes/PaneFactories.h"
#include "controls/ToolPanel.h"
#include "editors/pianoroll/NoteCreationMode.h"
#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollRegistration.h"
#include "editors/pianoroll/PianoRollTimeline.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "support/InputHelpers.h"
#include "support/LeadSongControllerTest.h"

namespace ostra::testing {

struct PianoRollPaneRegistration {
    PianoRollPaneRegistration() { RegisterPianoRollEditors(); }
    ~PianoRollPaneRegistration()
    {
        Panes().pianoRoll = {};
        Panes().piano = {};
    }
};

class PianoRollTest : public PianoRollPaneRegistration, public LeadSongControllerTest {
protected:
    void SetUp() override
    {
        LeadSongControllerTest::SetUp();
        track = lead->CreatePianoRollTrack();
        app->Sequencer().SetSelectedChannel(lead, track);
        roll = dynamic_cast<PianoRoll*>(&app->Root()->PianoRoll());
        ASSERT_NE(roll, nullptr);
        app->StartEditPianoRollTrack(track, 0, 0);
        // The parameter and view sections stay folded, so the tool panel
        // keeps clear of the grid cells the tests press.
        roll->Tools()->SetSectionExpanded(2, false);
        roll->Tools()->SetSectionExpanded(3, false);
        scene.window.TickFrame(0.0f);
        roll->UpdateLayout();
        app->UndoRedoManager()->Clear();
        ASSERT_GT(roll->GetViewport().Width(), 100);
        ASSERT_GT(roll->GetViewport().Height(), 100);
    }

    PianoRoll::Viewport& Grid() const { return roll->GetViewport(); }
    // The window position of a cell of the grid, a pixel right of the tick's column.
    Point At(int32_t tick, int32_t value, int dx = 1) const
    {
        const Point local(int32_t(Grid().TickToPixelX(tick, true)) + dx, int32_t(Grid().NoteValueToPixelY(value, true, true)));
        return Grid().ControlToWindow(local);
    }
    PianoRollPattern* AddInstance(int32_t bar, int32_t length)
    {
        auto* pattern = track->CreatePianoRollPattern();
        track->CreatePatternInstance(pattern, bar, length);
        return pattern;
    }

    PianoRollTrack* track = nullptr;
    PianoRoll* roll = nullptr;
};

} // namespace ostra::testing
