#pragma once
// The real application controller on a fake window with the note editor in
// its lower pane, editing the piano-roll track of a "Lead" channel in a
// four-bar song of 4/4.
#include <memory>
#include <vector>

#include "app/ControllerFixture.h"
#include "app/panes/PaneFactories.h"
#include "app/root/OstraContainerBase.h"
#include "controls/ToolPanel.h"
#include "editors/pianoroll/NoteCreationMode.h"
#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/PianoRollRegistration.h"
#include "editors/pianoroll/PianoRollTimeline.h"
#include "editors/pianoroll/PianoRollViewport.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "support/InputHelpers.h"

namespace ostra::testing {

struct PianoRollPaneRegistration {
    PianoRollPaneRegistration() { RegisterPianoRollEditors(); }
    ~PianoRollPaneRegistration()
    {
        Panes().pianoRoll = {};
        Panes().piano = {};
    }
};

class PianoRollTest : public PianoRollPaneRegistration, public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        project = app->Project();
        song = project->Songs().front().get();
        song->SetLengthInBars(4);
        Instrument* instrument = project->CreateInstrument("Lead");
        lead = song->CreateChannel(ChannelType::Instrument, "Lead", instrument)->AsInstrument();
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
    int32_t ProjectHash() const
    {
        ProjectHashBuffer buffer;
        for (const auto& s : project->Songs())
            s->Serialize(buffer);
        return buffer.Hash();
    }
    int32_t Steps() const { return app->UndoRedoManager()->StepCount(); }
    std::vector<std::string> MenuTexts() const
    {
        std::vector<std::string> texts;
        if (const ContextMenuDialog* menu = app->Root()->ContextMenu())
            for (const ContextMenuOption& option : menu->Options())
                texts.push_back(option.Text);
        return texts;
    }

    Project* project = nullptr;
    Song* song = nullptr;
    InstrumentChannel* lead = nullptr;
    PianoRollTrack* track = nullptr;
    PianoRoll* roll = nullptr;
};

} // namespace ostra::testing
