// Clicks on the grid: grab zones, creating, opening and deleting instances,
// the menu, the tooltip, and taps and pinches where touch input exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewportFixture.h"
#include "app/root/OstraContainer.h"
#include "app/standins/EditorStandIns.h"
#include "model/song/TimeSignature.h"

namespace ostra::testing {
namespace {

using Viewport = Sequencer::Viewport;

// Clicks, taps and pinches at computed points of the sequencer grid, then checks layouts, undo
// steps, selection and what was opened or shown. Mouse input passes through the fake window's
// routing, while touch events and the menu builder are called on the viewport directly. Time comes
// from scene.window.now: ClickAt and Drag advance it by a second so presses don't pair, and tests
// wanting a double click move it by hand. Expected values build on the fixture's song, whose lead
// track holds blocks (bar, length) {0, 2}, {4, 1}, {6, 3} and whose bass track holds {1, 4}.
TEST_F(ViewportTest, GrabZonesWidenWithTheBlockAndTheEndZoneWins)
{
    // The margin stays at 4 px up to a width of 20, grows by 0.3 px per pixel and stops at 10 from
    // a width of 40, so 30 px gives 4 + 10 * 0.3 = 7.
    struct Margin {
        int32_t width, margin;
    };
    // Halves round away from zero: 25 px gives 5.5, 35 px 8.5.
    for (const Margin& m : std::vector<Margin>{{0, 4}, {10, 4}, {20, 4}, {25, 6}, {30, 7}, {35, 9}, {40, 10}, {400, 10}})
        EXPECT_EQ(Viewport::ResizeMarginForWidth(m.width), m.margin) << m.width;

    // A 2/16 bar is 6 pixels wide here: its 4-pixel zones overlap at 3.
    song->SetBarCustomTimeSignature(12, TimeSignature(2, 16));
    LeadTrack().CreatePatternInstance(LeadTrack().CreatePattern(), 12, 1);
    struct Zone {
        int32_t bar, pixels;
        // Compared by address, so the hit test has to return the viewport's own operation object;
        // null means the point is over no block.
        CaptureOperation* op;
    };
    Viewport& v = View();
    const int32_t row = RowOf(LeadTrack());
    // The lead's first block covers bars 0 and 1, 96 px with margins of 10. Pixels 0 to 9 resize
    // the start; bar 1 + 38 is pixel 86 and still moves the block, while pixel 87 resizes the end.
    // In bar 12, pixel 3 lies in both zones and goes to the end.
    const std::vector<Zone> zones = {
        {0, 3, &v.ResizePatternStartOperation()}, {0, 9, &v.ResizePatternStartOperation()},
        {0, 10, &v.MovePatternOperation()},       {1, 38, &v.MovePatternOperation()},
        {1, 39, &v.ResizePatternOperation()},     {1, 47, &v.ResizePatternOperation()},
        {12, 2, &v.ResizePatternStartOperation()}, {12, 3, &v.ResizePatternOperation()},
        {12, 5, &v.ResizePatternOperation()},     {2, 25, nullptr},
    };
    for (const Zone& z : zones) {
        // The hit test takes control coordinates, so the point is built here instead of with At or
        // AtPixel, which return window points.
        const Point local(v.BarStartColumn(z.bar) + z.pixels, v.RowToPixelY(row, true, true));
        EXPECT_EQ(v.GetCaptureOperationForPosition(local), z.op) << "bar " << z.bar << " +" << z.pixels;
    }
}

TEST_F(ViewportTest, AClickOnAnEmptyCellCreatesAnUnselectedOneBarInstanceAsOneStep)
{
    // The bytes are taken before the click because its one step covers both the new pattern and
    // the instance; undo has to remove the two together.
    const std::vector<uint8_t> before = ProjectBytes();
    const size_t patterns = BassTrack().Patterns().size();
    ClickAt(At(RowOf(BassTrack()), 7));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Layout(BassTrack()), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {7, 1}}));
    EXPECT_EQ(BassTrack().Patterns().size(), patterns + 1);
    EXPECT_FALSE(seq->AnyPatternsSelected());
    UndoAndRefresh();
    EXPECT_EQ(ProjectBytes(), before);

    // A channel without tracks warns; beyond the last bar nothing happens.
    ClickAt(At(EchoRow(), 3));
    EXPECT_EQ(scene.root.GetToast().Text(), Sequencer::ChannelNoTracksWarning.Value());
    // Bar 15 is the last one and 48 px wide, so an offset of 60 lands 12 px past the end of the
    // song. The index stays at 0 since the earlier step was undone and neither click here adds
    // one.
    ClickAt(AtPixel(RowOf(BassTrack()), 15, 60));
    EXPECT_EQ(app->UndoRedoManager()->Index(), 0);
    EXPECT_EQ(ProjectBytes(), before);
}

// CreatePattern returns null once the track is full, which ends the loop below. The assertion then
// confirms that the limit was reached, so the click really meets a full track.
TEST_F(ViewportTest, AFullTrackTakesNoNewPatternAndLeavesNoStep)
{
    // Saving drops unused patterns, so the full track is checked directly.
    while (BassTrack().CreatePattern()) {
    }
    ASSERT_EQ(BassTrack().Patterns().size(), size_t(Track::MaxPatterns));
    // Bar 9 is free, which leaves the pattern limit as the reason why no instance appears.
    ClickAt(At(RowOf(BassTrack()), 9));
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Layout(BassTrack()), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}}));
    EXPECT_EQ(BassTrack().Patterns().size(), size_t(Track::MaxPatterns));
}

// The first click of a pair already creates an instance, so the second one finds a block under the
// pointer. Within half a second of creation it must not delete that block; later it may, as on an
// older block.
TEST_F(ViewportTest, ADoubleClickKeepsTheInstanceItsFirstClickMadeOnlyWithinHalfASecond)
{
    const int32_t row = RowOf(BassTrack());
    // Created and double-clicked within 0.3 s: kept and selected alone.
    seq->AddPatternInstanceToSelection(MakeInstanceKey(LeadTrack().Id(), 0));
    // Selecting a lead block beforehand shows that the double click replaces the selection and
    // doesn't merely add to it.
    scene.window.now += 1.0;
    Click(Window(), At(row, 8));
    scene.window.now += 0.3;
    Click(Window(), At(row, 8));
    EXPECT_EQ(Steps(), 1);
    ASSERT_EQ(Layout(BassTrack()).size(), 2u);
    EXPECT_EQ(seq->SelectedPatternInstances().Size(), 1u);
    // The new block starts at bar 8, after the one at bar 1, so its index in the track is 1.
    EXPECT_TRUE(seq->IsPatternInstanceSelected(MakeInstanceKey(BassTrack().Id(), 1)));

    // The window pairs clicks 0.7 s apart here, but the guard has passed.
    scene.window.doubleClickTime = 1.0;
    // The pairing time is now a full second, so the clock moves on by two to keep this click apart
    // from the previous pair.
    scene.window.now += 2.0;
    Click(Window(), At(row, 10));
    scene.window.now += 0.7;
    Click(Window(), At(row, 10));
    // One step came from the pair at bar 8; at bar 10 the first click adds a second step by
    // creating and the second click a third by deleting.
    EXPECT_EQ(Steps(), 3);
    EXPECT_EQ(Layout(BassTrack()), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {8, 1}}));

    // On any other instance a double click deletes it.
    scene.window.now += 2.0;
    Click(Window(), At(RowOf(LeadTrack()), 4));
    scene.window.now += 0.2;
    Click(Window(), At(RowOf(LeadTrack()), 4));
    EXPECT_EQ(Steps(), 4);
    EXPECT_EQ(Layout(LeadTrack()), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {6, 3}}));
}

TEST_F(ViewportTest, AClickOnABlockOpensItAndKeepsTheKeysButNotFromAnEdgeOrAfterADrag)
{
    auto* roll = dynamic_cast<PianoRollStandIn*>(&scene.root.PianoRoll());
    ASSERT_NE(roll, nullptr);
    const int32_t row = RowOf(BassTrack());
    struct Case {
        const char* name;
        Point from, to;
        size_t opened;
    };
    // The 15 px drag goes from pixel 24 to 39 of bar 2 and so stays inside that bar: it counts as
    // a drag and opens nothing, yet moves no block and leaves no step.
    const std::vector<Case> cases = {
        {"click on the body", At(row, 2), At(row, 2), 1},
        {"moved under the threshold", At(row, 2), At(row, 2) + Point(3, 0), 1},
        {"click on the end edge", AtPixel(row, 4, 45), AtPixel(row, 4, 45), 0},
        {"click on the start edge", AtPixel(row, 1, 2), AtPixel(row, 1, 2), 0},
        {"a drag", At(row, 2), At(row, 2) + Point(15, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t calls = roll->Calls().size();
        Drag(c.from, c.to);
        EXPECT_EQ(roll->Calls().size(), calls + c.opened);
        EXPECT_EQ(scene.window.KeyboardFocusContainer(), seq);
    }
    // The last three cases open nothing, so the last recorded call still stems from the 3 px one.
    EXPECT_EQ(roll->Calls().back(), "StartEditTrack(" + roll->Description() + ")");
    EXPECT_EQ(roll->EditedId(), BassTrack().Id());
    EXPECT_EQ(Steps(), 0);
}

TEST_F(ViewportTest, TheMenuOffersWhatThePointerAndTheSelectionAllow)
{
    const uint64_t lead0 = MakeInstanceKey(LeadTrack().Id(), 0); // shares its pattern with lead 1
    const uint64_t lead2 = MakeInstanceKey(LeadTrack().Id(), 2);
    const uint64_t bass0 = MakeInstanceKey(BassTrack().Id(), 0);
    const int32_t leadRow = RowOf(LeadTrack()), bassRow = RowOf(BassTrack());
    struct Case {
        const char* name;
        std::vector<uint64_t> selection;
        Point at;
        std::vector<std::string> images;
    };
    // Delete entries need a block under the pointer, Link needs several selected blocks, and
    // Unlink needs a selected block that shares its pattern. Clearing is offered whenever
    // something is selected, even over an empty cell.
    const std::vector<Case> cases = {
        {"nothing selected, empty cell", {}, At(bassRow, 12), {}},
        {"a shared pattern", {lead0}, At(leadRow, 0), {"MenuDelete", "Unlink", "MenuClearSelection"}},
        {"a pattern of its own", {lead2}, At(leadRow, 7), {"MenuDelete", "MenuClearSelection"}},
        {"two selected", {lead2, bass0}, At(bassRow, 2), {"MenuDeleteSelection", "Link", "MenuClearSelection"}},
        {"shared among several", {bass0, lead0}, At(bassRow, 2),
         {"MenuDeleteSelection", "Link", "Unlink", "MenuClearSelection"}},
        {"a selection, empty cell", {bass0}, At(bassRow, 12), {"MenuClearSelection"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seq->ClearSelection(true);
        for (uint64_t key : c.selection)
            seq->AddPatternInstanceToSelection(key);
        std::vector<std::string> images;
        // Building the menu directly leaves the selection as set above, whereas a real right click
        // on an unselected block would change it first.
        for (const ContextMenuOption& option : View().BuildContextMenu(View().WindowToControl(c.at)))
            images.push_back(option.Image);
        EXPECT_EQ(images, c.images);
    }

    // An empty list shows no menu; a quick right click on an unselected
    // block selects it alone and shows its menu.
    seq->ClearSelection(true);
    ClickAt(At(bassRow, 12), 1);
    EXPECT_EQ(scene.root.ContextMenu(), nullptr);
    // Another block is selected first, so the checks below prove that the right click replaced it
    // with the block under the pointer.
    seq->AddPatternInstanceToSelection(lead2);
    ClickAt(At(leadRow, 0), 1);
    EXPECT_EQ(seq->SelectedPatternInstances().Size(), 1u);
    EXPECT_TRUE(seq->IsPatternInstanceSelected(lead0));
    ASSERT_NE(scene.root.ContextMenu(), nullptr);
    const auto& options = scene.root.ContextMenu()->Options();
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].Text, Viewport::DeletePatternContext.Value());
    // Running the callback shows that the entry acts on the new selection: block 0 disappears
    // while the previously selected block at bar 6 stays.
    options[0].Callback();
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Layout(LeadTrack()), (std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {6, 3}}));
}

TEST_F(ViewportTest, TheTooltipNamesWhatAPressWouldDo)
{
    // The expected text is put together from parts: the rectangle and wheel hints appear in every
    // case, the hint for more options just over a block, and the left-button part depends on the
    // zone. A channel without tracks has no left-button part.
    const std::string rectangle = "<MouseRight><Drag> " + Viewport::RectangleSelectionTooltip.Value();
    const std::string more = " - <MouseRight> " + Viewport::MoreOptionsTooltip.Value();
    const std::string wheel =
        "\n<MouseWheel> " + Viewport::ZoomTooltip.Value() + " - <MouseWheel><Drag> " + Viewport::PanTooltip.Value();
    const int32_t row = RowOf(BassTrack());
    struct Case {
        const char* name;
        Point at;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty cell", At(row, 12), "<MouseLeft> " + Viewport::CreateNewPatternTooltip.Value() + " - " + rectangle + wheel},
        {"block body", At(row, 2),
         "<MouseLeft><Drag> " + Viewport::MovePatternTooltip.Value() + " - " + rectangle + more + wheel},
        {"block end", AtPixel(row, 4, 46),
         "<MouseLeft><Drag> " + Viewport::ResizePatternTooltip.Value() + " - " + rectangle + more + wheel},
        {"no tracks", At(EchoRow(), 2), rectangle + wheel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(Window(), c.at);
        EXPECT_EQ(View().ToolTip(), c.text);
    }
}


TEST_F(ViewportTest, TapsSelectCreateOrOpenAndTwoFingersZoom)
{
    auto* roll = dynamic_cast<PianoRollStandIn*>(&scene.root.PianoRoll());
    ASSERT_NE(roll, nullptr);
    const int32_t bassRow = RowOf(BassTrack());
    // The events go straight to the viewport, so the window point is converted to control
    // coordinates by hand and no click pairing takes place; the double tap arrives without a
    // single tap before it.
    auto tap = [this](Point window, bool twice) {
        PointerEventArgs e(PointerEventArgs::ButtonLeft, View().WindowToControl(window), true);
        if (twice)
            View().SendTouchDoubleClick(e);
        else
            View().SendTouchClick(e);
    };
    const uint64_t bass0 = MakeInstanceKey(BassTrack().Id(), 0);
    // The lead block is selected first to show that a tap on another block replaces the selection.
    seq->AddPatternInstanceToSelection(MakeInstanceKey(LeadTrack().Id(), 0));
    tap(At(bassRow, 2), false);
    EXPECT_EQ(seq->SelectedPatternInstances().Size(), 1u);
    EXPECT_TRUE(seq->IsPatternInstanceSelected(bass0));
    tap(At(bassRow, 9), false); // with a selection: only deselects
    EXPECT_FALSE(seq->AnyPatternsSelected());
    EXPECT_EQ(Steps(), 0);
    // The same cell is tapped again with nothing selected, and this time the tap creates an
    // instance.
    tap(At(bassRow, 9), false);
    EXPECT_EQ(Layout(BassTrack()), (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {9, 1}}));
    EXPECT_EQ(Steps(), 1);
    tap(At(EchoRow(), 3), false);
    EXPECT_EQ(scene.root.GetToast().Text(), Sequencer::ChannelNoTracksWarning.Value());
    const size_t opened = roll->Calls().size();
    tap(At(bassRow, 3), true);
    EXPECT_EQ(roll->Calls().size(), opened + 1);
    EXPECT_TRUE(seq->IsPatternInstanceSelected(bass0));

    const float zoom = seq->ZoomX();
    PointerEventArgs begin(View().WindowToControl(At(bassRow, 2)), 1.0f, 1.0f, 1.0f);
    View().SendTouchScaleBegin(begin);
    // The scale goes from 1 to 2, which doubles the zoom. The end event carries 1 again, and the
    // check afterwards shows that it doesn't set the zoom back.
    PointerEventArgs pinch(View().WindowToControl(At(bassRow, 2)), 2.0f, 2.0f, 2.0f);
    View().SendTouchScale(pinch);
    PointerEventArgs end(View().WindowToControl(At(bassRow, 2)), 1.0f, 1.0f, 1.0f);
    View().SendTouchScaleEnd(end);
    EXPECT_FLOAT_EQ(seq->ZoomX(), zoom * 2.0f);
    // A pinch that left a capture behind would keep later pointer input tied to it.
    EXPECT_EQ(Control::captureOperation, nullptr);
}

} // namespace
} // namespace ostra::testing
