// The automation editor's ruler and its touch input: the play head drags
// and seeks once, snapped, at the end; the menu offers a pattern only over
// an instance; taps select, clear or create.
#include <gtest/gtest.h>

#include "AutomationFixture.h"
#include "controls/ToolPanel.h"
#include "controls/menu/ContextMenuDialog.h"
#include "render/Theme.h"

namespace ostra::testing {
namespace {

using Keys_ = std::vector<std::pair<int32_t, int32_t>>;

// Sends ruler and touch input to an editor zoomed out to 0.25 and scrolled to the start, with the
// tool panel hidden so that it cannot catch the pointer.
class AutomationTimelineTest : public AutomationEditorTest {
protected:
    void SetUp() override
    {
        AutomationEditorTest::SetUp();
        editor->SetZoomX(0.25f);
        editor->SetScrollX(0);
        editor->Tools()->SetVisible(false);
    }
    AutomationEditor::Timeline& Ruler() const { return editor->GetTimeline(); }
    // Takes the x position from the viewport and uses it on the ruler, which works only while both
    // share the same left edge.
    Point OnRuler(int32_t tick) const
    {
        return Ruler().ControlToWindow(Point(int32_t(View().TickToPixelX(tick, true)), Ruler().Height() / 2));
    }
};

// During the drag only the drawn head moves; the song position changes at release.
TEST_F(AutomationTimelineTest, ThePlayHeadFollowsTheDragAndTheSongSeeksOnceAtTheEnd)
{
    ASSERT_NE(app->SongPlayer(), nullptr);
    Press(scene.window, OnRuler(0));
    MoveTo(scene.window, OnRuler(500));
    EXPECT_EQ(app->SongPlayerDisplayPositionTick(), 0) << "the song moves only at the end";
    // 500 snaps to the nearest multiple of 24, 21 * 24 = 504.
    EXPECT_EQ(editor->GetPlayheadRenderTick(), 504) << "the drawn head is snapped to the quarter beat";
    Release(scene.window);
    EXPECT_EQ(app->SongPlayerDisplayPositionTick(), 504);
    // Seeking does not touch the project, so it must not add an undo step.
    EXPECT_EQ(Steps(), 0);

    // Hovered, the head is drawn white.
    MoveTo(scene.window, OnRuler(504));
    // The hover state is brought up to date by the ruler's tick, so it has to run after each
    // pointer move.
    Ruler().Tick(0.0f);
    EXPECT_TRUE(editor->HoverPlayHead());
    MoveTo(scene.window, OnRuler(504 + 4 * 3 * Ruler().Dpi().ScaleForWindow(8)));
    Ruler().Tick(0.0f);
    EXPECT_FALSE(editor->HoverPlayHead());
}

TEST_F(AutomationTimelineTest, TheRulerMenuOffersThePatternOnlyOverAnInstance)
{
    // Tick 800 is inside the instance at bar 2, which covers 768 to 1151. Tick 400 below is in the
    // empty bar 1, and the last position is past the song's end, where no menu opens.
    Ruler().HandleContextMenu(int32_t(View().TickToPixelX(800, true)));
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{AutomationEditor::Timeline::SelectAllContext.Value(),
                                                     AutomationEditor::Timeline::SelectPatternContext.Value()}));
    app->Root()->ContextMenu()->Close(DialogResult::Cancel);
    Ruler().HandleContextMenu(int32_t(View().TickToPixelX(400, true)));
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{AutomationEditor::Timeline::SelectAllContext.Value()}));
    app->Root()->ContextMenu()->Close(DialogResult::Cancel);
    Ruler().HandleContextMenu(int32_t(View().TickToPixelX(song->LengthInTicks() + 100, true)));
    EXPECT_TRUE(MenuTexts().empty());
}

TEST_F(AutomationTimelineTest, ATapSelectsAVertexClearsTheSelectionOrCreatesOne)
{
    shared->AddVertex(96, 1.0f);
    PointerEventArgs onVertex(PointerEventArgs::ButtonLeft, Local(96, 1.0f), true);
    View().OnTouchClick(onVertex);
    EXPECT_EQ(Selection(), (Keys_{{0, 0}}));
    PointerEventArgs elsewhere(PointerEventArgs::ButtonLeft, Local(300, 0.2f), true);
    // While something is selected, a tap on an empty spot only clears it and adds no step.
    View().OnTouchClick(elsewhere);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(Steps(), 0);
    // The same tap again, now with nothing selected, creates a vertex. Tick 300 snaps down to 12 *
    // 24 = 288.
    View().OnTouchClick(elsewhere);
    EXPECT_EQ(shared->Vertices().size(), 2u);
    EXPECT_EQ(shared->Vertices()[1].Tick, 288);
    EXPECT_EQ(Steps(), 1);
    EXPECT_FALSE(Undo().HasTransactionInProgress());
}

TEST_F(AutomationTimelineTest, FollowModeHoldsThePlayHeadAtThreeQuartersOnlyWhilePlaying)
{
    editor->SetZoomX(2.0f);
    editor->SetFollowMode(true);
    // Moves the song while it is stopped, so the next tick would scroll if follow mode ignored the
    // player's state.
    app->SeekSong(1200);
    editor->Tick(0.0f);
    EXPECT_EQ(editor->ScrollX(), 0) << "stopped, the view stays";
    app->PlaySong();
    editor->Tick(0.0f);
    // Puts the play head three quarters of the view's width from the left edge.
    const int32_t expected =
        int32_t(View().TickToPixelX(app->SongPlayerDisplayPositionTick(), false) - View().Width() * 0.75f);
    // The scroll position cannot pass its maximum near the song's end, and one pixel is allowed
    // for rounding.
    EXPECT_NEAR(editor->ScrollX(), std::min(expected, editor->GetMaxScrollX()), 1);
    app->StopSong();
}

} // namespace
} // namespace ostra::testing
