/*
 * Renders the sequencer into recorded primitives and checks what was drawn by colour, position and
 * text. Render advances and draws one frame, and the tests count matching primitives after
 * changing zoom, scroll or selection, so each change needs a new Render before it can be seen. The
 * last test instead drags a panel's grip through the pointer calls and checks the channel order
 * and the step count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SequencerFixture.h"
#include "controls/images/ImageBox.h"
#include "editors/sequencer/SequencerTimeline.h"
#include "render/Theme.h"
#include "support/InputHelpers.h"

namespace ostra::testing {
namespace {

class SequencerDrawingTest : public SequencerTest {
protected:
    // The list is returned by value, so an earlier frame can still be examined after the next one
    // is drawn.
    std::vector<DrawnPrimitive> Render()
    {
        scene.window.TickFrame(0.016f);
        scene.window.RenderFrame();
        return scene.window.Graphics().primitives;
    }
    // Matches the whole text of a primitive, so "12" does not count a "12 (7/8)" label.
    static int Count(const std::vector<DrawnPrimitive>& prims, const std::string& text)
    {
        return int(std::count_if(prims.begin(), prims.end(), [&](const DrawnPrimitive& p) { return p.text == text; }));
    }
};

TEST_F(SequencerDrawingTest, BarsAlternateShadesAndLongLabelsShowOnlyWhenTheyFit)
{
    // Bar indices start at 0 while labels start at 1, so index 11 is the bar labelled 12.
    song->SetBarCustomTimeSignature(11, TimeSignature(7, 8));
    seq->SetZoomX(1.0f); // a 7/8 bar is 336 pixels: "12 (7/8)" fits
    // The current scroll is added to the bar's pixel to get the scroll position that brings the
    // bar into view.
    seq->SetScrollX(seq->TickToPixelX(song->GetBarStartInTicks(11)) + seq->ScrollX());
    std::vector<DrawnPrimitive> prims = Render();
    EXPECT_GE(Count(prims, "12 (7/8)"), 1);
    // 336 / 32 gives 10.5 pixels for this bar; the 4/4 bars before it take 12 each, so it starts
    // at 132 with the scroll at 0.
    seq->SetZoomX(1.0f / 32.0f); // 10 pixels: only the number
    seq->SetScrollX(0);
    prims = Render();
    EXPECT_EQ(Count(prims, "12 (7/8)"), 0);
    EXPECT_GE(Count(prims, "12"), 1);

    // Even bars in the third dark grey, odd ones in the second, on layer 0.
    const Rectangle grid = seq->GetViewport().WindowRectangle();
    int even = 0, odd = 0;
    // Starting exactly at the grid's top edge on layer 0 sets the bar backgrounds apart from fills
    // drawn elsewhere in the window.
    for (const DrawnPrimitive& p : prims)
        if (p.kind == PrimitiveKind::FillRectangle && p.layer == 0 && p.rect.y == float(grid.y)) {
            even += p.color == Theme::DarkGreyColor3 ? 1 : 0;
            odd += p.color == Theme::DarkGreyColor2 ? 1 : 0;
        }
    EXPECT_GT(even, 0);
    EXPECT_GT(odd, 0);
}

TEST_F(SequencerDrawingTest, BlocksAreFaintChannelFillsWithNumbersThatFitAndWhiteOutlinesWhenSelected)
{
    seq->SetZoomX(0.25f);
    seq->SetScrollX(0);
    seq->SetScrollY(0);
    Track* bassTrack = bass->Tracks()[0].get();
    const Color fill = bass->GetColor().Transparent(0x20);
    std::vector<DrawnPrimitive> prims = Render();
    const Rectangle grid = seq->GetViewport().WindowRectangle();
    // The position limits leave out fills of the same colour to the left of the grid or above it.
    const auto fills = std::count_if(prims.begin(), prims.end(), [&](const DrawnPrimitive& p) {
        return p.kind == PrimitiveKind::FillRectangle && p.color == fill && p.rect.x >= float(grid.x) &&
               p.rect.y >= float(grid.y);
    });
    EXPECT_GE(fills, 1);
    EXPECT_GE(Count(prims, "000"), 1);

    // Rows are 32 pixels high. The outline may start up to 2 pixels from this edge, which leaves
    // room for an inset but not for a neighbouring row.
    const float rowTop = float(grid.y + seq->GetRowForTrack(bassTrack) * 32 - seq->ScrollY());
    auto whiteOutlines = [&](const std::vector<DrawnPrimitive>& all) {
        return std::count_if(all.begin(), all.end(), [&](const DrawnPrimitive& p) {
            return p.kind == PrimitiveKind::DrawRectangle && p.color == Theme::WhiteColor &&
                   p.rect.x >= float(grid.x) && std::abs(p.rect.y - rowTop) <= 2.0f;
        });
    };
    // The baseline without a selection: it shows that the outline found later comes from selecting
    // the block.
    EXPECT_EQ(whiteOutlines(prims), 0);
    seq->AddPatternInstanceToSelection(MakeInstanceKey(bassTrack->Id(), 0));
    prims = Render();
    EXPECT_GE(whiteOutlines(prims), 1);

    // At 48 pixels a bar all four blocks in view show their pattern's
    // number (three of the first pattern, one of the second); at 12 the
    // one-bar block is narrower than its three digits (21 pixels in the
    // test font) and shows none.
    seq->SetZoomX(1.0f / 8.0f);
    prims = Render();
    EXPECT_EQ(Count(prims, "000"), 3);
    EXPECT_EQ(Count(prims, "001"), 1);
    seq->SetZoomX(1.0f / 32.0f);
    // At 12 pixels a bar the lead's two-bar block is 24 wide and the bass's four-bar block 48,
    // both above 21. The lead's one-bar block has only 12, so two of the three remain.
    EXPECT_EQ(Count(Render(), "000"), 2);
}

TEST_F(SequencerDrawingTest, DraggingAGripMovesTheChannelAsOneStep)
{
    seq->ShowMixerView(true);
    Render();
    Sequencer::TrackPanel* bassPanel = nullptr;
    for (auto* p : seq->GetTrackList().Panels())
        if (&p->GetChannel() == bass)
            bassPanel = p;
    ASSERT_NE(bassPanel, nullptr);
    const int32_t steps = Steps();
    const int from = bass->IndexInSong();
    ImageBox* grip = bassPanel->ReorderButton();
    // The grip lies past this small pane's right edge: press it directly,
    // then drag through the window to the top of the column.
    const Point start = grip->ControlToWindow(Point(grip->Width() / 2, grip->Height() / 2));
    MoveTo(scene.window, Point(start.x, start.y));
    // The button has to count as held during the move below, because the press goes straight to
    // the grip and not through the window.
    scene.window.heldButtons |= 1;
    PointerEventArgs press(PointerEventArgs::ButtonLeft, Point(grip->Width() / 2, grip->Height() / 2), false);
    grip->SendPointerDown(press);
    EXPECT_TRUE(press.Handled());
    // Two pixels below the top of the track list, so the nearest insertion point is the one before
    // the first channel.
    const Point top = seq->GetTrackList().ControlToWindow(Point(20, 2));
    MoveTo(scene.window, top);
    EXPECT_TRUE(seq->GetTrackList().Reordering());
    scene.window.heldButtons = 0;
    // The release is given in the track list's own coordinates and sent to it directly, which ends
    // the drag and makes the drop.
    PointerEventArgs up(0, seq->GetTrackList().WindowToControl(top), false);
    seq->GetTrackList().EndCaptureOperation(up);
    EXPECT_FALSE(seq->GetTrackList().Reordering());
    Refresh();
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(bass->IndexInSong(), 0);
    // Guards the check above: had the bass started at index 0, finding it there would prove no
    // move.
    EXPECT_NE(from, 0);
}

} // namespace
} // namespace ostra::testing
