/*
 * Drives the ruler above the rows with presses, moves and releases in window coordinates, and
 * checks the play head, the right-click menu, bar selection, the loop point and the time signature
 * dialog. The fixture turns ticks and bars into window points at a fixed zoom, so a test can name
 * a bar and not a pixel. Dragging the head or selecting bars leaves the project alone, while the
 * loop point and an accepted dialog each add one undo step. Dialogs and menus need their
 * transitions settled before the test goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SequencerFixture.h"
#include "app/OstraStudio.h"
#include "controls/Panel.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/dropdown/DropDown.h"
#include "controls/widgets/Button.h"
#include "editors/sequencer/SequencerTimeline.h"

namespace ostra::testing {
namespace {

// The ruler driven through the window's real input routing.
class SequencerTimelineInputTest : public SequencerTest {
protected:
    // The base fixture goes first because it sets up the sequencer used here. At this zoom a bar
    // of 384 ticks is 12 pixels wide and the song 192.
    void SetUp() override
    {
        SequencerTest::SetUp();
        // The whole song in view: 16 bars of 384 ticks at 32 ticks a pixel.
        seq->SetZoomX(Sequencer::ZoomMinX);
        scene.window.RenderFrame();
    }

    Sequencer::Timeline& Ruler() const { return seq->GetTimeline(); }
    // The window point over the ruler at a song tick.
    Point AtTick(int32_t tick) const
    {
        // The extra pixel puts the point just inside: bar 3 plus 100 ticks is tick 1252, 39.1
        // pixels in, which gives x = 40, still in bar 3.
        return Ruler().ControlToWindow(Point(int32_t(tick / seq->TicksPerPixel()) - seq->ScrollX() + 1, 8));
    }
    // 64 ticks are 2 pixels at the zoom set above, so the point is past the song but still close
    // to its end.
    Point PastTheEnd() const { return AtTick(song->LengthInTicks() + 64); }
    Point AtBar(int32_t bar) const { return AtTick(song->GetBarStartInTicks(bar) + 100); }
    int32_t PlayTick() const { return app->SongPlayerDisplayPositionTick(); }
    ContextMenuDialog* Menu() const { return scene.root.ContextMenu(); }
    // Null when no dialog is open or the top one is of another kind.
    PropertyDialog* Dialog() const { return dynamic_cast<PropertyDialog*>(scene.root.TopDialog()); }
    void CloseMenu()
    {
        if (Menu())
            Menu()->Close(DialogResult::Cancel);
        scene.SettleTransitions();
    }
};

TEST_F(SequencerTimelineInputTest, ALeftDragMovesOnlyTheDrawnHeadUntilReleasedAndClampsToTheSong)
{
    ASSERT_NE(app->SongPlayer(), nullptr);
    Press(scene.window, AtBar(3));
    EXPECT_TRUE(Ruler().IsDraggingPlayhead()) << "a press anywhere on the ruler grabs the head";
    MoveTo(scene.window, AtBar(5));
    // During the drag the head is drawn at the drag tick, while the player's own position waits
    // for the release.
    EXPECT_EQ(seq->GetPlayheadRenderTick(), Ruler().PlayheadDragTick());
    EXPECT_EQ(song->GetBarAtTick(Ruler().PlayheadDragTick()), 5);
    EXPECT_EQ(PlayTick(), 0) << "the song moves only at the end";
    Release(scene.window);
    EXPECT_FALSE(Ruler().IsDraggingPlayhead());
    EXPECT_EQ(song->GetBarAtTick(PlayTick()), 5);

    Press(scene.window, AtBar(2));
    // Makes sure the point lies on the ruler, so that the limit found below comes from the song's
    // length and not from the control's edge.
    ASSERT_LT(Ruler().WindowToControl(PastTheEnd()).x, Ruler().Width());
    MoveTo(scene.window, PastTheEnd());
    Release(scene.window);
    // The last tick is the length less one, 6143 for 6144 ticks. Seeking is no edit, so the undo
    // stack stays empty.
    EXPECT_EQ(PlayTick(), song->LengthInTicks() - 1);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SequencerTimelineInputTest, TheCornerGrabsTheHeadOnlyNearIt)
{
    Panel& corner = seq->Corner();
    // The two presses fall 2 pixels to either side of the threshold, measured from the corner's
    // right edge. The drag then goes on over the ruler, though it began in the corner.
    const int32_t threshold = Ruler().PlayheadThresholdX();
    // The head stands at tick 0, the corner's right edge.
    Press(scene.window, corner.ControlToWindow(Point(corner.Width() - threshold - 2, 8)));
    EXPECT_FALSE(Ruler().IsDraggingPlayhead());
    Release(scene.window);
    Press(scene.window, corner.ControlToWindow(Point(corner.Width() - threshold + 2, 8)));
    EXPECT_TRUE(Ruler().IsDraggingPlayhead());
    MoveTo(scene.window, AtBar(4));
    Release(scene.window);
    EXPECT_EQ(song->GetBarAtTick(PlayTick()), 4);
}

TEST_F(SequencerTimelineInputTest, AQuickRightClickOpensTheMenuAndAHeldOrMovedOneSelectsBars)
{
    Click(scene.window, AtBar(6), 1);
    ASSERT_NE(Menu(), nullptr);
    ASSERT_EQ(Menu()->Options().size(), 2u);
    EXPECT_EQ(Menu()->Options()[0].Image, "LoopPoint");
    EXPECT_EQ(Menu()->Options()[0].Text, Sequencer::Timeline::SetLoopPointLabel.Value());
    EXPECT_EQ(Menu()->Options()[1].Image, "MenuCustomPatternSettings");
    EXPECT_FALSE(seq->AnyBarSettingsSelected());
    CloseMenu();

    // Moved: bars 2 to 4 of every row, kept after the release.
    Press(scene.window, AtBar(2), 1);
    MoveTo(scene.window, AtBar(4));
    EXPECT_TRUE(seq->IsSelectionRectValidAndTimeOnly());
    Release(scene.window, 1);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(seq->IsSelectionRectValid()) << "the rubber band goes";
    // The bars under the press and under the release both count, unlike the end bar given to
    // SetSelectionRect, which is left out.
    EXPECT_EQ(seq->SelectedBarSettings(), (std::set<int32_t>{2, 3, 4}));
    EXPECT_TRUE(seq->IsPatternInstanceSelected(MakeInstanceKey(lead->Tracks()[0]->Id(), 1)));
    EXPECT_TRUE(seq->IsPatternInstanceSelected(MakeInstanceKey(bass->Tracks()[0]->Id(), 0)));

    // Held without moving past the delay: a selection of the one bar.
    Press(scene.window, AtBar(9), 1);
    // Twenty frames of 1/60 second make a third of a second, enough for the press to stop being a
    // quick click.
    for (int i = 0; i < 20; ++i)
        scene.window.TickFrame(1.0f / 60.0f);
    Release(scene.window, 1);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(seq->SelectedBarSettings(), (std::set<int32_t>{9}));
}

TEST_F(SequencerTimelineInputTest, TheMenuOffersClearingTheLoopPointOnItsBarAndNothingPastTheEnd)
{
    song->SetLoopPoint(6);
    EXPECT_EQ(Ruler().BuildContextMenu(Ruler().WindowToControl(AtBar(6)))[0].Image, "ClearLoopPoint");
    EXPECT_EQ(Ruler().BuildContextMenu(Ruler().WindowToControl(AtBar(6)))[0].Text,
              Sequencer::Timeline::ClearLoopPointLabel.Value());
    Click(scene.window, PastTheEnd(), 1);
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(SequencerTimelineInputTest, SettingTheLoopPointOnItsOwnBarClearsItEachAStep)
{
    struct Case {
        int32_t bar;
        int32_t loopAfter;
    };
    // The cases build on one another: 3 is set, 3 again clears it to -1, 5 sets it anew, 15 is the
    // song's last bar, and 7 moves it from there. Each ends with a redo, so the next starts from
    // its result.
    const std::vector<Case> cases = {{3, 3}, {3, -1}, {5, 5}, {15, 15}, {7, 7}};
    UndoRedoManager& undo = *app->UndoRedoManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        const int32_t before = ProjectHash();
        const int32_t loopBefore = song->LoopPointBar();
        Ruler().SetLoopPoint(c.bar);
        EXPECT_EQ(song->LoopPointBar(), c.loopAfter);
        EXPECT_EQ(undo.UndoScope(), TransactionScope::Song);
        const int32_t after = ProjectHash();
        undo.Undo();
        Refresh();
        EXPECT_EQ(ProjectHash(), before);
        EXPECT_EQ(song->LoopPointBar(), loopBefore);
        undo.Redo();
        Refresh();
        EXPECT_EQ(ProjectHash(), after);
    }
    EXPECT_EQ(Steps(), int32_t(cases.size()));
    ASSERT_NE(app->SongPlayer(), nullptr) << "the players come back after each step";
}

TEST_F(SequencerTimelineInputTest, TheTimeSignatureDialogChangesTheChosenBarsInOneStep)
{
    int changes = 0;
    const int token = app->SongParametersChanged.Subscribe([&](Song*) { changes++; });
    // Selects bars 2 and 3, then drops the rectangle, which leaves the bars selected.
    seq->SetSelectionRect(2, 4, true);
    seq->ClearSelectionRect();
    // Bar 9 is passed as the clicked bar; it has no say while other bars are selected.
    Ruler().EditCustomTimeSignature(Point(), 9);
    PropertyDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    PropertyPage& page = dialog->Properties();
    EXPECT_FALSE(page.GetPropertyValue<bool>(0));
    // Index 3 of the upper list is 4 and index 6 is 7, one less than the value. The lower list
    // holds 2, 4, 8 and 16, so index 1 is 4 and index 2 is 8.
    EXPECT_EQ(page.GetSelectedIndex(1), 3) << "the song's 4/4";
    EXPECT_EQ(page.GetSelectedIndex(2), 1);
    EXPECT_FALSE(page.GetControl(1)->Enabled());
    EXPECT_FALSE(page.GetControl(2)->Enabled());
    auto* uppers = dynamic_cast<DropDown*>(page.GetControl(1));
    ASSERT_NE(uppers, nullptr);
    EXPECT_EQ(uppers->Items().size(), 20u);
    EXPECT_EQ(dynamic_cast<DropDown*>(page.GetControl(2))->Items(), (std::vector<std::string>{"2", "4", "8", "16"}));
    page.SetPropertyValue(0, true);
    EXPECT_TRUE(page.GetControl(1)->Enabled());
    EXPECT_TRUE(page.GetControl(2)->Enabled());
    uppers->SetSelectedIndex(6); // 7
    dynamic_cast<DropDown*>(page.GetControl(2))->SetSelectedIndex(2); // 8
    const int32_t before = ProjectHash();
    dialog->AcceptButton()->TriggerClick();
    scene.SettleTransitions();
    Refresh();
    EXPECT_EQ(Steps(), 1);
    // One event covers both bars. It is checked before the undo and redo below, so those play no
    // part in the count.
    EXPECT_EQ(changes, 1);
    for (int32_t bar : {2, 3}) {
        EXPECT_TRUE(song->BarHasCustomTimeSignature(bar)) << bar;
        EXPECT_EQ(song->GetTimeSignatureForBar(bar), TimeSignature(7, 8)) << bar;
    }
    EXPECT_FALSE(song->BarHasCustomTimeSignature(9)) << "the selected bars are chosen, not the clicked one";
    // A 7/8 bar has 384 * 7 / 8 = 336 ticks, so bar 4 starts at 768 + 672 = 1440 and no longer at
    // 1536.
    EXPECT_EQ(song->GetBarStartInTicks(4), 2 * 384 + 2 * 336) << "later bars start after the shorter ones";
    const int32_t after = ProjectHash();
    app->UndoRedoManager()->Undo();
    EXPECT_EQ(ProjectHash(), before);
    app->UndoRedoManager()->Redo();
    EXPECT_EQ(ProjectHash(), after);
    Refresh();

    // The dialog shows a bar's own signature; switched off, it goes.
    seq->ClearSelection(true);
    // With nothing selected the clicked bar is used, so switching the signature off clears bar 3
    // and leaves bar 2 alone.
    Ruler().EditCustomTimeSignature(Point(), 3);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->Properties().GetPropertyValue<bool>(0));
    EXPECT_EQ(Dialog()->Properties().GetSelectedIndex(1), 6);
    EXPECT_EQ(Dialog()->Properties().GetSelectedIndex(2), 2);
    Dialog()->Properties().SetPropertyValue(0, false);
    EXPECT_FALSE(Dialog()->Properties().GetControl(1)->Enabled());
    Dialog()->AcceptButton()->TriggerClick();
    scene.SettleTransitions();
    Refresh();
    EXPECT_FALSE(song->BarHasCustomTimeSignature(3));
    EXPECT_TRUE(song->BarHasCustomTimeSignature(2));
    EXPECT_EQ(Steps(), 2);

    // Cancel opens no step.
    Ruler().EditCustomTimeSignature(Point(), 2);
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->CancelButton()->TriggerClick();
    scene.SettleTransitions();
    EXPECT_EQ(Steps(), 2);
    EXPECT_FALSE(app->UndoRedoManager()->HasTransactionInProgress());
    app->SongParametersChanged.Unsubscribe(token);
}

TEST_F(SequencerTimelineInputTest, AStoredSignatureOutsideTheListsShowsAsFourFour)
{
    // 33 is beyond the 20 upper values and 3 is not among the lower ones, so both lists fall back
    // to 4. The first property still shows that the bar has a signature of its own.
    song->SetBarCustomTimeSignature(5, TimeSignature(33, 3));
    Ruler().EditCustomTimeSignature(Point(), 5);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->Properties().GetPropertyValue<bool>(0));
    EXPECT_EQ(Dialog()->Properties().GetSelectedIndex(1), 3);
    EXPECT_EQ(Dialog()->Properties().GetSelectedIndex(2), 1);
    Dialog()->CancelButton()->TriggerClick();
    scene.SettleTransitions();
}

TEST_F(SequencerTimelineInputTest, WhileInstancesMoveTheRulerShadesWhereTheirBarsWouldLand)
{
    // Bars 0 and 1 with the instances starting there, dragged three bars on.
    seq->SetSelectionRect(0, 2, true);
    seq->ClearSelectionRect();
    // Draws the ruler alone and collects the left edges of its bar shades, picked out by their
    // colour and full height. They come in drawing order, so the result is sorted where that order
    // does not matter.
    const auto shades = [this] {
        RecordingGraphics& g = scene.window.Graphics();
        g.BeginFrame(scene.window.Size().x, scene.window.Size().y);
        Ruler().OnRender(g);
        g.EndFrame();
        std::vector<float> left;
        for (const DrawnPrimitive& p : g.primitives)
            if (p.kind == PrimitiveKind::FillRectangle && p.color == Theme::LightGreyColor1.Transparent(0x10) &&
                p.rect.height == float(Ruler().Height()))
                left.push_back(p.rect.x);
        return left;
    };
    const std::vector<float> still = shades();
    ASSERT_EQ(still.size(), 2u) << "the two selected bars";

    Sequencer::Viewport& view = seq->GetViewport();
    const int32_t y = view.RowToPixelY(seq->GetRowForTrack(lead->Tracks()[0].get()), true, true);
    scene.window.now += 1.0;
    // 6 pixels is half a bar, so both points fall in the middle of their bars and the drag covers
    // exactly three bars.
    Press(scene.window, view.ControlToWindow(Point(view.BarStartColumn(0) + 6, y)));
    MoveTo(scene.window, view.ControlToWindow(Point(view.BarStartColumn(3) + 6, y)));
    // Bars are 12 pixels wide at this zoom.
    std::vector<float> moving = shades();
    std::sort(moving.begin(), moving.end());
    // Bars 0 and 1 keep their shades at 0 and 12 during the drag; three bars on, at 3 * 12 and 4 *
    // 12, are the places they would take.
    EXPECT_EQ(moving, (std::vector<float>{0.0f, 12.0f, 36.0f, 48.0f})) << "the bars and where they would go";
    Release(scene.window);
    EXPECT_EQ(shades(), (std::vector<float>{36.0f, 48.0f})) << "the moved bars stay selected";
}

} // namespace
} // namespace ostra::testing
