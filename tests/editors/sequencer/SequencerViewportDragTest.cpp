// Drags on the grid through the window's input: moves and copies (keys
// and gizmos), resizes and the right-button rectangle. Each drag that
// changes something is one undo step whose undo gives the exact bytes
// back; a drag that changes nothing leaves none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ViewportFixture.h"
#include "editors/sequencer/SequencerCaptureGizmo.h"

namespace ostra::testing {
namespace {

using Bars = std::vector<std::pair<int32_t, int32_t>>;

// Runs a drag and compares the saved project before it, after it, after undo and after redo, so a
// step that restores too little shows up as differing bytes. Tests that move, copy or resize
// blocks pass their gesture to ExpectOneStepOrNone as a function and then check the layouts,
// because the helper leaves a changed project in its redone state. Their tables start each case
// from the same layout, so a case that changed something is undone before the next. Tracks are
// read again after undo and redo, hence keys made of id and index are kept across them instead of
// references.
class ViewportDragTest : public ViewportTest {
protected:
    // Runs a drag that should leave one step (or, when it changes nothing,
    // none); undo gives the bytes from before back and redo those after.
    void ExpectOneStepOrNone(const std::function<void()>& drag, bool changes)
    {
        const std::vector<uint8_t> before = ProjectBytes();
        // The position is compared relative to this value, so the helper also works when the
        // history already holds steps.
        const int32_t position = app->UndoRedoManager()->Index();
        drag();
        EXPECT_EQ(app->UndoRedoManager()->Index(), position + (changes ? 1 : 0));
        if (!changes) {
            EXPECT_EQ(ProjectBytes(), before);
            return;
        }
        // Without this check, a step that changed nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(ProjectBytes(), before);
        after = ProjectBytes();
        UndoAndRefresh();
        EXPECT_EQ(ProjectBytes(), before);
        app->UndoRedoManager()->Redo();
        // Redo has no fixture wrapper as undo does, so the track pointers have to be refreshed by
        // hand before anything reads them.
        Refresh();
        EXPECT_EQ(ProjectBytes(), after);
    }
    // Saved bytes of the changed project, taken before the undo so that the redo can be measured
    // against them.
    std::vector<uint8_t> after;
};

// A drag moves a block by the whole bars between press and drop, not to the bar under the pointer.
// The linked copy shows it: pressed in bar 1, the second bar of its block, and dropped in bar 11,
// it travels ten bars and starts at bar 10.
TEST_F(ViewportDragTest, BodyDragsMoveOrCopyByTheKeysHeldAndDropOnlyInsideTheSong)
{
    const int32_t leadRow = RowOf(LeadTrack()), bassRow = RowOf(BassTrack());
    const int ctrl = int(ModifierKeys::Control), shift = int(ModifierKeys::Shift);
    struct Case {
        const char* name;
        Point from, to;
        int modifiers;
        bool changes;
        Bars lead, bass;
    };
    // The fractions 0.3 and 0.7 are pixels 14 and 33 of a 48 px bar, so the press misses the 10 px
    // start zone and both points share one bar. The last case drops at bar 15 + 60 px, 12 px past
    // the song's end. Layouts are compared for changing cases; byte equality covers the others.
    const std::vector<Case> cases = {
        {"move two bars right", At(leadRow, 0), At(leadRow, 2), 0, true, {{2, 2}, {4, 1}, {6, 3}}, {{1, 4}}},
        {"move to another row", At(leadRow, 0, 0.3f), At(bassRow, 8, 0.3f), 0, true, {{4, 1}, {6, 3}},
         {{1, 4}, {8, 2}}},
        {"linked copy keeps its row", At(leadRow, 1), At(bassRow, 11), ctrl, true,
         {{0, 2}, {4, 1}, {6, 3}, {10, 2}}, {{1, 4}}},
        {"independent copy", At(leadRow, 0), At(bassRow, 10), shift, true, {{0, 2}, {4, 1}, {6, 3}},
         {{1, 4}, {10, 2}}},
        {"within its bar", At(leadRow, 0, 0.3f), At(leadRow, 0, 0.7f), 0, false, {{0, 2}, {4, 1}, {6, 3}}, {{1, 4}}},
        {"below the last row", At(leadRow, 0), At(seq->RowCount() + 2, 2), 0, false, {{0, 2}, {4, 1}, {6, 3}},
         {{1, 4}}},
        {"past the last bar", At(leadRow, 0), AtPixel(leadRow, 15, 60), 0, false, {{0, 2}, {4, 1}, {6, 3}}, {{1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drag sets the modifier keys after the press and clears them after the release, so the
        // cases cover keys that are held while moving and dropping.
        ExpectOneStepOrNone([&] { Drag(c.from, c.to, 0, c.modifiers); }, c.changes);
        if (c.changes) {
            EXPECT_EQ(Layout(LeadTrack()), c.lead);
            EXPECT_EQ(Layout(BassTrack()), c.bass);
            if (c.modifiers == ctrl) {
                // The copy at bar 10 is the last of four blocks, index 3, and being linked means
                // that it uses the very pattern of the block it came from.
                EXPECT_EQ(LeadTrack().PatternInstances()[3].Pattern, LeadTrack().PatternInstances()[0].Pattern);
            }
            // The helper ended with a redo, so the change is still in place and has to be taken
            // back for the next case.
            UndoAndRefresh();
        }
        EXPECT_EQ(Layout(LeadTrack()), (Bars{{0, 2}, {4, 1}, {6, 3}}));
    }
}

// A gizmo has two positions: the one where it is drawn, in the row below its block, and a virtual
// one in the block itself. Copies are placed from the virtual one, so a drag straight to the right
// stays in the block's row although the pointer moves in the row beneath.
TEST_F(ViewportDragTest, GizmosStandBelowTheFirstSelectedInstanceInItsChannelColourAndCopyFromThere)
{
    Sequencer::Viewport& v = View();
    auto* copy = static_cast<SequencerCaptureGizmo*>(v.CopyPatternOperation().Gizmo());
    auto* linked = static_cast<SequencerCaptureGizmo*>(v.InstancePatternOperation().Gizmo());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(linked, nullptr);
    // The gizmos are brought up to date by a frame, so a frame has to run after each change of
    // selection before they are read.
    Frame();
    EXPECT_FALSE(copy->Active);
    EXPECT_FALSE(linked->Active);

    const uint64_t bass0 = MakeInstanceKey(BassTrack().Id(), 0);
    // The later block is selected first on purpose: the gizmos go to the block with the lowest
    // bar, not to the one selected first.
    seq->AddPatternInstanceToSelection(MakeInstanceKey(LeadTrack().Id(), 2)); // bar 6
    seq->AddPatternInstanceToSelection(bass0);                                // bar 1: first
    Frame();
    const int32_t row = RowOf(BassTrack());
    ASSERT_TRUE(copy->Active);
    ASSERT_TRUE(linked->Active);
    EXPECT_EQ(copy->Radius, 9);
    EXPECT_EQ(copy->PatternIndex, bass0);
    EXPECT_EQ(linked->PatternIndex, bass0);
    EXPECT_EQ(copy->GizmoColor, bass->GetColor());
    // Bar 1 starts at 384 units and its middle is 192 further; at a zoom of 1/8 that is pixel 72,
    // the centre of the block's first bar.
    EXPECT_EQ(copy->VirtualPosition, Point((384 + 192) / 8, v.RowToPixelY(row, true, true)));
    // Bar 1 begins at pixel 48, and adding the radius of 9 puts the gizmo's left side on the bar
    // line. The linked gizmo stands 22 px further right, leaving 4 px between the two circles.
    EXPECT_EQ(copy->DisplayPosition, Point(48 + 9, v.RowToPixelY(row + 1, true) + 13));
    EXPECT_EQ(linked->DisplayPosition, Point(48 + 9 + 22, copy->DisplayPosition.y));
    EXPECT_EQ(linked->VirtualPosition, copy->VirtualPosition);

    // Five bars right (and a row down, which a linked copy ignores).
    seq->ClearSelection(true);
    seq->AddPatternInstanceToSelection(bass0);
    Frame();
    struct Case {
        const char* name;
        SequencerCaptureGizmo* gizmo;
        bool samePattern;
    };
    for (const Case& c : {Case{"copy", copy, false}, Case{"linked", linked, true}}) {
        SCOPED_TRACE(c.name);
        Frame();
        // The start point is read after the frame, when the gizmo stands at the selected block
        // again.
        const Point start = v.ControlToWindow(c.gizmo->DisplayPosition);
        const Point y0 = c.gizmo->DisplayPosition;
        ExpectOneStepOrNone(
            [&] {
                scene.window.now += 1.0;
                Press(Window(), start);
                // Five bars of 48 px are 240 px, which takes the copy from bar 1 to bar 6.
                MoveTo(Window(), start + Point(5 * 48, c.samePattern ? 32 : 0));
                // Only the dragged gizmo shows, following the pointer.
                Frame();
                EXPECT_TRUE(c.gizmo->Active);
                EXPECT_FALSE((c.gizmo == copy ? linked : copy)->Active);
                EXPECT_EQ(c.gizmo->DisplayPosition.x, y0.x + 5 * 48);
                // The height stays the same for the linked gizmo too, although its pointer went 32
                // px down, so the drawing agrees with the row the copy will keep.
                EXPECT_EQ(c.gizmo->DisplayPosition.y, y0.y);
                Release(Window());
            },
            true);
        // This has to stop the test on failure, because the next check reads the second instance
        // by index.
        ASSERT_EQ(Layout(BassTrack()), (Bars{{1, 4}, {6, 4}}));
        EXPECT_EQ(BassTrack().PatternInstances()[1].Pattern == BassTrack().PatternInstances()[0].Pattern,
                  c.samePattern);
        UndoAndRefresh();
        seq->ClearSelection(true);
        seq->AddPatternInstanceToSelection(bass0);
    }

    // A double click on a gizmo deletes nothing, not even the block of the
    // next row it stands over.
    Track& second = *lead->Tracks()[1];
    // The block is placed in the row right under the lead and covers bar 0, so it lies beneath the
    // gizmo of the lead's first block.
    second.CreatePatternInstance(second.CreatePattern(), 0, 4);
    seq->ClearSelection(true);
    seq->AddPatternInstanceToSelection(MakeInstanceKey(LeadTrack().Id(), 0));
    Frame();
    ASSERT_EQ(RowOf(second), RowOf(LeadTrack()) + 1);
    const Point gizmo = v.ControlToWindow(copy->DisplayPosition);
    const std::vector<uint8_t> before = ProjectBytes();
    scene.window.now += 1.0;
    Click(Window(), gizmo);
    // A gap of 0.1 s makes the two clicks a double click, which would delete the block if the
    // gizmo didn't take the input.
    scene.window.now += 0.1;
    Click(Window(), gizmo);
    EXPECT_EQ(Layout(second), (Bars{{0, 4}}));
    EXPECT_EQ(ProjectBytes(), before);
}

// Resizing moves edges by whole bars and then limits them. Ends are limited block by block, while
// a start that is held back also limits the blocks selected after it, so the order of the
// selection matters for starts.
TEST_F(ViewportDragTest, EdgesSnapToBarLinesAndStopAtNeighboursTheSongAndOneBar)
{
    Track& second = *lead->Tracks()[1];
    second.CreatePatternInstance(second.CreatePattern(), 8, 2);
    app->UndoRedoManager()->Clear();
    const int32_t leadRow = RowOf(LeadTrack()), bassRow = RowOf(BassTrack()), secondRow = RowOf(second);
    auto key = [](const Track& t, int32_t index) { return MakeInstanceKey(t.Id(), index); };
    struct Case {
        const char* name;
        std::vector<uint64_t> selection;
        Point press;
        std::vector<Point> moves;
        bool changes;
        Bars lead, second, bass;
    };
    const Bars lead0 = {{0, 2}, {4, 1}, {6, 3}}, second0 = {{8, 2}}, bass0 = {{1, 4}};
    // In the first case the end is pulled by three bars from bar 2 to 5, but the next block starts
    // at 4, giving length 4. In the two start cases the lead block at 6 has one free bar before
    // it: selected first, it passes its limit of 1 on and the other block goes from 8 to 7;
    // selected second, the other block already moved three bars to 5.
    const std::vector<Case> cases = {
        {"end +3, stopped by the next instance", {}, AtPixel(leadRow, 1, 45), {At(leadRow, 4, 0.9f)}, true,
         {{0, 4}, {4, 1}, {6, 3}}, second0, bass0},
        {"end snaps to the nearer line", {}, AtPixel(bassRow, 4, 45), {At(bassRow, 6, 0.4f)}, true, lead0, second0,
         {{1, 5}}},
        {"two ends, each in its own room",
         {key(LeadTrack(), 1), key(BassTrack(), 0)},
         AtPixel(leadRow, 4, 45),
         {At(leadRow, 6, 0.9f)},
         true,
         {{0, 2}, {4, 2}, {6, 3}},
         second0,
         {{1, 6}}},
        {"each update starts from the drag's start", {}, AtPixel(bassRow, 4, 45),
         {At(bassRow, 8, 0.9f), At(bassRow, 6, 0.9f)}, true, lead0, second0, {{1, 6}}},
        {"not below one bar", {}, AtPixel(leadRow, 4, 45), {At(leadRow, 2, 0.9f)}, false, lead0, second0, bass0},
        {"past the song's end", {}, AtPixel(secondRow, 9, 45), {At(secondRow, 15, 0.99f), AtPixel(secondRow, 15, 60)},
         true, lead0, {{8, 8}}, bass0},
        {"out and back", {}, AtPixel(bassRow, 4, 45), {At(bassRow, 9, 0.9f), At(bassRow, 4, 0.9f)}, false, lead0,
         second0, bass0},
        {"start -3, the first selected limited to 1, carrying it on",
         {key(LeadTrack(), 2), key(second, 0)},
         AtPixel(leadRow, 6, 2),
         {At(leadRow, 3, 0.1f)},
         true,
         {{0, 2}, {4, 1}, {5, 4}},
         {{7, 3}},
         bass0},
        {"start -3, the limited one second",
         {key(second, 0), key(LeadTrack(), 2)},
         AtPixel(secondRow, 8, 2),
         {At(secondRow, 5, 0.1f)},
         true,
         {{0, 2}, {4, 1}, {5, 4}},
         {{5, 5}},
         bass0},
        {"start right, never below one bar", {}, AtPixel(leadRow, 6, 2), {At(leadRow, 12, 0.1f)}, true,
         {{0, 2}, {4, 1}, {8, 1}}, second0, bass0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With an empty selection list the drag affects just the block that is pressed.
        seq->ClearSelection(true);
        for (uint64_t k : c.selection)
            seq->AddPatternInstanceToSelection(k);
        ExpectOneStepOrNone(
            [&] {
                scene.window.now += 1.0;
                Press(Window(), c.press);
                // Several moves in one drag show that an update doesn't add to the one before:
                // going to bar 8 and back to bar 6 lengthens the bass block by two bars in the
                // end.
                for (Point p : c.moves)
                    MoveTo(Window(), p);
                Release(Window());
            },
            c.changes);
        EXPECT_EQ(Layout(LeadTrack()), c.lead);
        // The second track is fetched anew here because the reference from the top of the test may
        // be stale after an undo.
        EXPECT_EQ(Layout(*lead->Tracks()[1]), c.second);
        EXPECT_EQ(Layout(BassTrack()), c.bass);
        if (c.changes)
            UndoAndRefresh();
    }
}

TEST_F(ViewportDragTest, ARightDragSelectsWhatItReachesAndLeavesNoRectangle)
{
    const int32_t leadRow = RowOf(LeadTrack()), bassRow = RowOf(BassTrack());
    scene.window.now += 1.0;
    Press(Window(), At(leadRow, 1), 1);
    // The first move is short and stays in the row; it turns the press into a drag before the
    // pointer goes on to the far corner.
    MoveTo(Window(), At(leadRow, 1) + Point(20, 0));
    MoveTo(Window(), At(bassRow, 4));
    EXPECT_TRUE(seq->IsSelectionRectValid());
    Release(Window(), 1);
    EXPECT_FALSE(seq->IsSelectionRectValid());
    // Bars 1 to 4 over the rows from the lead to the bass: the lead's first
    // block reaches in from bar 0, its second starts at 4.
    const std::vector<uint64_t> expected = {MakeInstanceKey(LeadTrack().Id(), 0), MakeInstanceKey(LeadTrack().Id(), 1),
                                            MakeInstanceKey(BassTrack().Id(), 0)};
    // The count together with the key checks below pins down the exact set, so the lead's block at
    // bar 6, outside the rectangle, must not be selected.
    EXPECT_EQ(seq->SelectedPatternInstances().Size(), expected.size());
    for (uint64_t key : expected)
        EXPECT_TRUE(seq->IsPatternInstanceSelected(key)) << InstanceKeyIndex(key);
    EXPECT_FALSE(seq->AnyBarSettingsSelected());
    // The right button also opens the menu, but a release that ends a drag must not; selecting is
    // no project change either, so no step is left.
    EXPECT_EQ(scene.root.ContextMenu(), nullptr);
    EXPECT_EQ(Steps(), 0);
}

} // namespace
} // namespace ostra::testing
