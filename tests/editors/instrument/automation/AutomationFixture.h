#pragma once
// The real application controller on a fake window with the automation
// editor in its lower pane, editing the volume automation of a "Lead"
// channel in a four-bar song of 4/4. One pattern is placed by two
// one-bar instances, at bars 0 and 2.
#include <utility>
#include <vector>

#include "app/panes/PaneFactories.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "editors/instrument/automation/AutomationEditorRegistration.h"
#include "editors/instrument/automation/AutomationTimeline.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "support/InputHelpers.h"
#include "support/LeadSongControllerTest.h"

namespace ostra::testing {

struct AutomationPaneRegistration {
    AutomationPaneRegistration() { RegisterAutomationEditor(); }
    ~AutomationPaneRegistration() { Panes().automationEditor = {}; }
};

class AutomationEditorTest : public AutomationPaneRegistration, public LeadSongControllerTest {
protected:
    void SetUp() override
    {
        LeadSongControllerTest::SetUp();
        track = lead->CreateAutomationTrack(*lead, *lead->Parameters().Find(ChannelParameters::Volume, true));
        ASSERT_NE(track, nullptr);
        shared = track->CreateAutomationPattern();
        track->CreatePatternInstance(shared, 0, 1);
        track->CreatePatternInstance(shared, 2, 1);
        editor = dynamic_cast<AutomationEditor*>(&app->Root()->AutomationEditor());
        ASSERT_NE(editor, nullptr);
        app->StartEditAutomationTrack(track, 0);
        app->UndoRedoManager()->Clear();
        ASSERT_GT(View().Width(), 100);
        ASSERT_GT(View().Height(), 100);
    }

    AutomationEditor::Viewport& View() const { return editor->GetViewport(); }
    // The window position of a tick and a value in the viewport.
    Point At(int32_t tick, float value) const
    {
        return View().ControlToWindow(Local(tick, value));
    }
    Point Local(int32_t tick, float value) const
    {
        return Point(int32_t(View().TickToPixelX(tick, true)), int32_t(View().ParameterValueToPixelY(value)));
    }
    UndoRedoManager& Undo() const { return *app->UndoRedoManager(); }
    // Every vertex of the track as song ticks and values, in instance order.
    std::vector<std::pair<int32_t, float>> Curve() const
    {
        std::vector<std::pair<int32_t, float>> points;
        for (int32_t i = 0; i < int32_t(track->PatternInstances().size()); i++)
            for (const AutomationVertex& v :
                 static_cast<const AutomationPattern*>(track->PatternInstances()[size_t(i)].Pattern)->Vertices())
                points.emplace_back(track->GetPatternInstanceStartTick(i) + v.Tick, v.Value);
        return points;
    }
    std::vector<std::pair<int32_t, int32_t>> Selection() const
    {
        std::vector<std::pair<int32_t, int32_t>> keys;
        for (const auto& [key, payload] : editor->SelectedVertices().Entries())
            keys.emplace_back(VertexKeyInstance(key), VertexKeyVertex(key));
        return keys;
    }
    void Select(std::initializer_list<std::pair<int32_t, int32_t>> keys)
    {
        AutomationEditor::VertexSelection selection;
        for (auto [i, j] : keys)
            selection.Add(MakeVertexKey(i, j));
        editor->SetSelection(selection);
    }

    AutomationTrack* track = nullptr;
    AutomationPattern* shared = nullptr;
    AutomationEditor* editor = nullptr;
};

} // namespace ostra::testing
