/*
 * Drives the piano roll's ruler through seeking, hovering, its context menu and time selection.
 * Pointer tests go through the fake window and need window coordinates, while the menu and
 * selection tests call the handlers directly with viewport pixels. Each test first sets the
 * horizontal scroll to 0, so that ticks near the start are in view.
 */
#include <gtest/gtest.h>

#include "PianoRollFixture.h"
#include "render/Cursors.h"

namespace ostra::testing {
namespace {

class PianoRollTimelineTest : public PianoRollTest {
protected:
    PianoRoll::Timeline& Ruler() const { return roll->GetTimeline(); }
    // Turns a tick into a window point halfway down the ruler; the pixel is cut to a whole number.
    Point RulerAt(int32_t tick) const
    {
        return Ruler().ControlToWindow(Point(int32_t(roll->TickToViewportPixelX(tick, true)), Ruler().Height() / 2));
    }
};

TEST_F(PianoRollTimelineTest, ALeftClickSeeksAtReleaseToTheSnappedTick)
{
    roll->SetScrollX(0);
    Press(scene.window, RulerAt(110));
    int32_t shown = -1;
    EXPECT_TRUE(Ruler().IsDraggingPlayhead(shown));
    // The lines lie 24 ticks apart here: 110 is 10 from 120 but 14 from 96. Later 200 goes to 192,
    // 8 away, and not to 216.
    EXPECT_EQ(shown, 120); // Auto: the nearer line
    EXPECT_EQ(roll->GetPlayheadRenderTick(), 120);
    // While the button is held only the drawn playhead moves; the player's position follows at
    // release.
    EXPECT_EQ(app->SongPlayerDisplayPositionTick(), 0);
    MoveTo(scene.window, RulerAt(200));
    Release(scene.window);
    EXPECT_FALSE(Ruler().IsDraggingPlayhead(shown));
    EXPECT_EQ(app->SongPlayerDisplayPositionTick(), 192);
}

TEST_F(PianoRollTimelineTest, NearThePlayHeadItIsWhiteAndTheCursorResizes)
{
    roll->SetScrollX(0);
    // The playhead stands at tick 0, pixel 0, so the argument is the distance from it: 7 pixels
    // still count, 8 do not.
    EXPECT_TRUE(Ruler().IsPositionOverPlayhead(7));
    EXPECT_FALSE(Ruler().IsPositionOverPlayhead(8));
    MoveTo(scene.window, RulerAt(3));
    scene.window.TickFrame(0.016f);
    EXPECT_TRUE(roll->HoverPlayHead());
    CursorHandle cursor = Cursors::Default;
    Ruler().GetCursor(RulerAt(3), cursor);
    EXPECT_EQ(cursor, Cursors::SizeWE);
    MoveTo(scene.window, RulerAt(300));
    scene.window.TickFrame(0.016f);
    EXPECT_FALSE(roll->HoverPlayHead());
}

TEST_F(PianoRollTimelineTest, TheMenuOffersThePatternOnlyOverAnInstanceAndNothingPastTheEnd)
{
    roll->SetScrollX(0);
    // The instance lies in the second bar, from tick 384, so tick 400 is over it and tick 10 is
    // not.
    AddInstance(1, 1)->CreateNote(60, 0, 96);
    roll->SetZoomX(0.25f);
    Ruler().HandleContextMenu(int32_t(roll->TickToViewportPixelX(song->LengthInTicks() + 10, true)), true);
    EXPECT_TRUE(MenuTexts().empty());
    Ruler().HandleContextMenu(int32_t(roll->TickToViewportPixelX(400, true)), true);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Select All", "Select Pattern"}));
    app->Root()->ConditionalHideContextMenu(nullptr);
    Ruler().HandleContextMenu(int32_t(roll->TickToViewportPixelX(10, true)), true);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Select All"}));

}

TEST_F(PianoRollTimelineTest, ATimeDragSelectsTheSameNotesBothWays)
{
    roll->SetScrollX(0);
    PianoRollPattern* pattern = AddInstance(0, 1);
    pattern->CreateNote(60, 10, 20);
    pattern->CreateNote(62, 150, 20);
    pattern->CreateNote(64, 300, 20);
    for (const auto& [from, to] : {std::pair{100, 200}, std::pair{200, 100}}) {
        roll->ClearSelection();
        // No press happens here, so the static start tick of the drag is set by hand.
        PianoRoll::Timeline::captureTick = from;
        roll->UpdateSelection(Point(int32_t(roll->TickToViewportPixelX(to, true)), 0), from, -1, true);
        EXPECT_EQ(roll->SelectedNotes().Size(), 1) << from;
        EXPECT_TRUE(roll->IsNoteSelected(PatternNoteIndex(0, 1))) << from;
        // The range grows outwards to the lines: 100 goes down to 96 and 200 up to 216. Of the
        // notes at 10, 150 and 300 only the second lies within.
        EXPECT_EQ(roll->SelectionTickMin(), 96) << from;
        EXPECT_EQ(roll->SelectionTickMax(), 216) << from;
    }
}

} // namespace
} // namespace ostra::testing
