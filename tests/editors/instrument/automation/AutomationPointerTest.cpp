// Pointer editing of the automation viewport: hit tests at the pick radius,
// the creation and move drags as one undo step each, selections, menus,
// value snapping, and what a full track of patterns refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "AutomationFixture.h"
#include "controls/ToolPanel.h"
#include "controls/menu/ContextMenuDialog.h"
#include "model/song/InstrumentChannel.h"
#include "platform/input/Keys.h"

namespace ostra::testing {
namespace {

using Keys_ = std::vector<std::pair<int32_t, int32_t>>;

// Returns the ticks as the pattern stores them, counted from its own start and not from the
// song's. Comparing the whole list checks the order and the absence of leftover vertices too.
std::vector<int32_t> Ticks(const AutomationPattern& pattern)
{
    std::vector<int32_t> ticks;
    for (const AutomationVertex& v : pattern.Vertices())
        ticks.push_back(v.Tick);
    return ticks;
}

// Drives the viewport with pointer events at positions computed from ticks and values. Local()
// gives a point inside the viewport, for calls made on it directly; At() gives the same point in
// window coordinates, for events sent through the window.
class AutomationPointerTest : public AutomationEditorTest {
protected:
    // Scrolls both axes to zero so that the positions the tests compute start from a known view.
    void SetUp() override
    {
        AutomationEditorTest::SetUp();
        editor->SetScrollX(0);
        editor->SetScrollY(0);
    }
};

// Probes around one vertex fix the edge of the pick area, then two vertices on the same pixel fix
// which one wins.
TEST_F(AutomationPointerTest, AVertexIsHitStrictlyInsideThePickRadiusAndTiesKeepTheFirst)
{
    shared->AddVertex(96, 1.0f);
    const Point v = Local(96, 1.0f);
    const int32_t r = View().VertexPickRadius();
    struct Probe {
        Point at;
        bool hit;
    };
    // The distance is measured in a straight line: an offset of 3 and 4 is 5 pixels away. A probe
    // at exactly the radius already misses, both sideways and upward.
    const Probe probes[] = {{v, true},
                            {Point(v.x + r - 1, v.y), true},
                            {Point(v.x + r, v.y), false},
                            {Point(v.x, v.y - r), false},
                            {Point(v.x + 3, v.y + 4), true}};
    for (const Probe& probe : probes) {
        VertexKey key = NoVertex;
        EXPECT_EQ(View().FindVertexAtPosition(probe.at, key), probe.hit) << probe.at.x << "," << probe.at.y;
        // On a miss the key must still be NoVertex, not the nearest vertex that was too far away.
        EXPECT_EQ(key, probe.hit ? MakeVertexKey(0, 0) : NoVertex);
    }

    // Zoomed out, ticks 96 and 97 share a column: the lower index wins.
    shared->AddVertex(97, 1.0f);
    editor->SetZoomX(0.25f);
    editor->SetScrollX(0);
    // Checks the setup: if the two ticks fell on different pixels, there would be no tie to test.
    ASSERT_EQ(Local(96, 1.0f), Local(97, 1.0f));
    VertexKey key = NoVertex;
    ASSERT_TRUE(View().FindVertexAtPosition(Local(97, 1.0f), key));
    EXPECT_EQ(key, MakeVertexKey(0, 0));
}

// The drag makes and discards instances on its way, yet only the state at release may remain, as a
// single step.
TEST_F(AutomationPointerTest, ACreationDragLeavesOneVertexAtTheLastBarAsOneStep)
{
    // The whole song in view, and nothing over it.
    editor->SetZoomX(0.25f);
    editor->SetScrollX(0);
    editor->Tools()->SetVisible(false);
    const int32_t before = ProjectHash();
    Press(scene.window, At(384 + 100, 1.0f));
    MoveTo(scene.window, At(384 + 101, 1.0f)); // bar 1 has no instance: one is made
    // The two shared instances plus the one just made. The list is ordered by bar, so the new one
    // is at index 1.
    ASSERT_EQ(track->PatternInstances().size(), 3u);
    EXPECT_EQ(track->PatternInstances()[1].Bar, 1);
    MoveTo(scene.window, At(1152 + 100, 0.5f)); // bar 3: the one at bar 1 goes
    // Still three: the drag takes back the instance at bar 1 when it makes one at bar 3, so the
    // bars are now 0, 2 and 3.
    ASSERT_EQ(track->PatternInstances().size(), 3u);
    EXPECT_EQ(track->PatternInstances()[2].Bar, 3);
    Release(scene.window);
    ASSERT_EQ(track->PatternInstances().size(), 3u);
    const auto* made = static_cast<const AutomationPattern*>(track->PatternInstances()[2].Pattern);
    ASSERT_EQ(made->Vertices().size(), 1u);
    EXPECT_EQ(made->Vertices()[0].Tick, 96); // snapped down to the quarter beat
    // The value went through whole pixels and the value grid, so it is only compared to within
    // half a minor grid step.
    EXPECT_NEAR(made->Vertices()[0].Value, 0.5f, 0.05f);
    EXPECT_EQ(Selection(), (Keys_{{2, 0}}));
    EXPECT_EQ(Steps(), 1);
    // A new instance changes the track and not just one pattern, hence the wider scope.
    EXPECT_EQ(Undo().UndoScope(), TransactionScope::Track);
    Undo().Undo();
    EXPECT_EQ(ProjectHash(), before);

    // Past the song's end the tick is clamped into the last bar.
    Undo().Clear();
    // The click is at tick 1536 + 200 = 1736, and bar 3 is the last one that can take a vertex.
    Click(scene.window, At(song->LengthInTicks() + 200, 1.0f));
    EXPECT_EQ(track->PatternInstances().back().Bar, 3);
    EXPECT_EQ(Steps(), 1);
}

// Every move of the drag is worked out afresh from the state at the press, so switching modes
// leaves nothing of the previous mode behind.
TEST_F(AutomationPointerTest, CtrlDuringAMoveDragSwitchesBetweenCopyAndMoveInOneStep)
{
    for (int32_t tick : {48, 96, 144})
        shared->AddVertex(tick, 1.0f);
    Select({{0, 0}, {0, 1}, {0, 2}});
    const int32_t before = ProjectHash();
    // Grabs the middle vertex; the other two follow because they are selected.
    Press(scene.window, At(96, 1.0f));
    MoveTo(scene.window, At(96 + 24, 1.0f));
    EXPECT_EQ(Ticks(*shared), (std::vector<int32_t>{72, 120, 168}));
    KeyDown(scene.window, Keys::LeftControl, int(ModifierKeys::Control));
    // The pointer stays on the same tick, so the new result is due to Ctrl alone.
    MoveTo(scene.window, At(96 + 24, 1.0f));
    // The originals are back at 48, 96 and 144, with the copies 24 ticks later at 72, 120 and 168.
    EXPECT_EQ(Ticks(*shared), (std::vector<int32_t>{48, 72, 96, 120, 144, 168}));
    KeyUp(scene.window, Keys::LeftControl, 0);
    MoveTo(scene.window, At(96 + 48, 1.0f));
    // The offset is counted from the press: 48 + 48 = 96. Adding it to the earlier move of 24
    // would give 120 instead.
    EXPECT_EQ(Ticks(*shared), (std::vector<int32_t>{96, 144, 192}));
    Release(scene.window);
    EXPECT_EQ(Ticks(*shared), (std::vector<int32_t>{96, 144, 192}));
    // The copies are gone, so the three moved vertices have their old indexes again.
    EXPECT_EQ(Selection(), (Keys_{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Undo().UndoScope(), TransactionScope::Pattern);
    // The lock that keeps the player out during an edit must be released when the drag ends.
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    Undo().Undo();
    EXPECT_EQ(ProjectHash(), before);
}

// The scope of the step follows from where the drag ends, here in a bar that needed a new
// instance.
TEST_F(AutomationPointerTest, ADragOutOfThePatternBecomesATrackStepAndOffTheSongDropsTheVertex)
{
    shared->AddVertex(96, 1.0f);
    Press(scene.window, At(96, 1.0f));
    MoveTo(scene.window, At(384 + 96, 1.0f)); // into bar 1, where no instance is
    ASSERT_EQ(track->PatternInstances().size(), 3u);
    MoveTo(scene.window, At(96, 1.0f)); // back: the instance made on the way goes
    // Only the two shared instances are left, so going out and back does not pile up empty ones.
    EXPECT_EQ(track->PatternInstances().size(), 2u);
    MoveTo(scene.window, At(384 + 96, 1.0f));
    Release(scene.window);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Undo().UndoScope(), TransactionScope::Track);
    // A single point: the vertex left the shared pattern, so it is missing from bar 2 as well as
    // from bar 0.
    EXPECT_EQ(Curve(), (std::vector<std::pair<int32_t, float>>{{384 + 96, 1.0f}}));
}

// The pointer gives one corner and the anchor tick and value give the other; the tick range is
// widened to the grid before vertices are tested.
TEST_F(AutomationPointerTest, RectangleAndTimeSelectionsSnapOutwardAndTheTimeOneTakesEveryValue)
{
    shared->AddVertex(30, 0.2f);
    shared->AddVertex(60, 1.8f);
    shared->AddVertex(200, 1.0f);
    // A rectangle over the low values of the first 70 ticks: only the first vertex.
    editor->UpdateSelection(Local(70, 0.0f), 25, 0.5f, false);
    // The anchor tick 25 goes down to 24 and the pointer's 70 goes up to 72.
    EXPECT_EQ(editor->SelectionRectTickMin(), 24);
    EXPECT_EQ(editor->SelectionRectTickMax(), 72);
    // The vertex at tick 60 is within the ticks, but its value 1.8 is above the rectangle's top at
    // 0.5.
    EXPECT_EQ(Selection(), (Keys_{{0, 0}}));
    // The time range from the ruler: every value between the snapped ticks,
    // in both instances of the pattern.
    editor->UpdateSelection(Local(768 + 70, 0.0f), 25, std::nanf(""), true);
    EXPECT_TRUE(editor->IsSelectionRectValidAndTimeOnly());
    // The range is 24 to 840. In the second instance the vertices are at 798, 828 and 968, so the
    // last one is left out.
    EXPECT_EQ(Selection(), (Keys_{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    editor->ClearSelectionRect();
    EXPECT_FALSE(editor->IsSelectionRectValid());
    // Removing the rectangle keeps the vertices it selected.
    EXPECT_EQ(editor->SelectedVertices().Size(), 5u);
}

TEST_F(AutomationPointerTest, TheContextMenuOffersWhatThePointerIsOver)
{
    shared->AddVertex(96, 1.0f);
    shared->AddVertex(240, 0.5f);
    Click(scene.window, At(96, 1.0f), 1);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{AutomationEditor::Viewport::DeleteVertexContext.Value(),
                                                     AutomationEditor::Viewport::EnterValueContext.Value(),
                                                     AutomationEditor::Viewport::ClearSelectionContext.Value()}));
    app->Root()->ContextMenu()->Close(DialogResult::Cancel);
    // With several vertices selected and the pointer on one of them, the menu offers to delete the
    // selection in place of the single vertex.
    Select({{0, 0}, {0, 1}});
    Click(scene.window, At(240, 0.5f), 1);
    EXPECT_EQ(MenuTexts(),
              (std::vector<std::string>{AutomationEditor::Viewport::EnterValueContext.Value(),
                                        AutomationEditor::Viewport::DeleteSelectedVerticesContext.Value(),
                                        AutomationEditor::Viewport::ClearSelectionContext.Value()}));
    app->Root()->ContextMenu()->Close(DialogResult::Cancel);

    // Nothing under the pointer and nothing selected: no menu, no right-button hint.
    editor->ClearSelection();
    // Tick 600 is in bar 1, where no instance is, so no vertex can be near.
    const Point empty = Local(600, 1.5f);
    View().HandleContextMenu(NoVertex);
    EXPECT_TRUE(MenuTexts().empty());
    EXPECT_EQ(View().BuildTooltip(empty).find("<MouseRight>"), std::string::npos);
    EXPECT_NE(View().BuildTooltip(Local(96, 1.0f)).find(AutomationEditor::Viewport::DeleteVertexTooltp.Value()),
              std::string::npos);
}

TEST_F(AutomationPointerTest, ADoubleClickDeletesTheVertex)
{
    shared->AddVertex(96, 1.0f);
    shared->AddVertex(240, 0.5f);
    // The handler is called on the viewport directly, so the event takes a local position and not
    // a window one.
    PointerEventArgs e(PointerEventArgs::ButtonLeft, Local(240, 0.5f), true);
    View().OnTouchDoubleClick(e);
    EXPECT_EQ(Ticks(*shared), (std::vector<int32_t>{96}));
    EXPECT_EQ(Undo().UndoScope(), TransactionScope::Pattern);
}

// Covers the two roundings one after the other: to whole numbers for an integer parameter, and to
// the value grid.
TEST_F(AutomationPointerTest, UnsnappedValuesOfAnIntegerParameterRoundHalfToEven)
{
    AutomationTrack* polyphony = lead->CreateAutomationTrack(
        *lead, *lead->Parameters().Find(InstrumentChannelParameters::MaxPolyphony, true));
    ASSERT_NE(polyphony, nullptr);
    // With the value grid off, any rounding seen next comes from the parameter being an integer.
    editor->SetSnapValueEnabled(false);
    editor->StartEditTrack(polyphony, -1);
    // Both 2.5 and 3.5 are exact halves: one goes down to 2 and the other up to 4, the even
    // neighbour each time.
    EXPECT_FLOAT_EQ(editor->SnapParameterValue(2.5f, SnapMode::Auto), 2.0f);
    EXPECT_FLOAT_EQ(editor->SnapParameterValue(3.5f, SnapMode::Auto), 4.0f);
    EXPECT_FLOAT_EQ(editor->SnapParameterValue(7.2f, SnapMode::Auto), 7.0f);
    editor->StartEditTrack(track, -1);
    // Volume is not an integer parameter, so without the grid the value passes through unchanged.
    EXPECT_FLOAT_EQ(editor->SnapParameterValue(0.37f, SnapMode::Auto), 0.37f);
    editor->SetSnapValueEnabled(true);
    EXPECT_FLOAT_EQ(editor->SnapParameterValue(0.37f, SnapMode::Down), 0.3f);
    EXPECT_FLOAT_EQ(editor->SnapParameterValue(0.37f, SnapMode::Up), 0.4f);
    // Alt bypasses the grid.
    KeyDown(scene.window, Keys::LeftAlt, int(ModifierKeys::Alt));
    EXPECT_FLOAT_EQ(editor->SnapParameterValue(0.37f, SnapMode::Down), 0.37f);
    // Alt switches off tick snapping too. Once it is released, 100 goes down to 96, which is 4 *
    // 24.
    EXPECT_EQ(editor->SnapTick(100, SnapMode::Down), 100);
    KeyUp(scene.window, Keys::LeftAlt, 0);
    EXPECT_EQ(editor->SnapTick(100, SnapMode::Down), 96);
}

TEST_F(AutomationPointerTest, ATrackFullOfPatternsRefusesNewVerticesWithoutAHalfPlacedStep)
{
    // Creates patterns until the track returns null, which is how it reports that it is full.
    while (track->CreateAutomationPattern()) {
    }
    const int32_t before = ProjectHash();
    // Tick 484 is in the empty bar 1, so a vertex there would need a new pattern.
    Click(scene.window, At(384 + 100, 1.0f));
    EXPECT_EQ(ProjectHash(), before);
    EXPECT_EQ(Steps(), 0);
    // The refusal comes after the press has reached the editor, so a transaction or lock left open
    // here would block later edits.
    EXPECT_FALSE(Undo().HasTransactionInProgress());
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());

    // A move into the empty bar is refused the same way.
    shared->AddVertex(96, 1.0f);
    // A new reference hash, since the vertex just added changed the model.
    const int32_t filled = ProjectHash();
    Select({{0, 0}});
    editor->MoveSelectedVertices(384, 0.0f, false, true);
    EXPECT_EQ(ProjectHash(), filled);
    // The vertex stays where it was, so its key must stay selected.
    EXPECT_EQ(Selection(), (Keys_{{0, 0}}));
    EXPECT_FALSE(Undo().HasTransactionInProgress());
}

TEST_F(AutomationPointerTest, ADeletedTrackClosesTheEditorOnTheNextEvent)
{
    ASSERT_TRUE(editor->VisibleAndInWindow());
    lead->DeleteTrack(track);
    // The test raises the event itself after the deletion; the editor must then let go of the
    // track and close.
    app->ObjectDeleted.Raise(track);
    EXPECT_FALSE(editor->VisibleAndInWindow());
    EXPECT_EQ(editor->Track(), nullptr);
}

} // namespace
} // namespace ostra::testing
