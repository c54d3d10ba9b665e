// Drags of existing notes through the real pointer routing: each is one undo
// step whatever it passes through, and the model follows the pointer.
#include <gtest/gtest.h>

#include <array>

#include "PianoRollEditFixture.h"

namespace ostra::testing {
namespace {

// Modifier state sent along with the key press; the key release sends 0.
constexpr int Ctrl = int(ModifierKeys::Control);

// The tests rely on the fixture's shared pattern, placed at bar 0 and again at bar 2. Its notes
// are 60, 64 and 67 at ticks 0, 96 and 192, each 96 long, so one edit shows twice in SongNotes,
// the second time 768 ticks later. Drive calls the grid directly for operations that are started
// without a routed press.
class PianoRollDragsTest : public PianoRollEditTest {
protected:
    void HoldCtrl(bool held)
    {
        if (held)
            KeyDown(scene.window, Keys::LeftControl, Ctrl);
        else
            KeyUp(scene.window, Keys::LeftControl, 0);
    }
    // The grid's own point (not the window's) of a cell.
    Point Local(int32_t tick, int32_t value) const { return Grid().WindowToControl(At(tick, value, 0)); }
    // Synthetic callbacks of an operation the grid holds.
    void Drive(CaptureOperation& op, Point pressLocal, std::initializer_list<Point> movesLocal)
    {
        PointerEventArgs press(1, pressLocal, false);
        Grid().StartCaptureOperation(press, &op);
        for (Point p : movesLocal) {
            PointerEventArgs move(1, p, false);
            Grid().UpdateCaptureOperation(move, 0.0f);
        }
        // The gesture ends at its last move, or at the press when there were no moves, since an
        // empty list has no last element to read.
        PointerEventArgs end(1, movesLocal.size() ? *(movesLocal.end() - 1) : pressLocal, false);
        Grid().EndCaptureOperation(end);
    }
    // A second or so later, so that the next press is no double click.
    void ShowGizmosAt(Point window)
    {
        MoveTo(scene.window, window);
        scene.window.TickFrame(1.0f);
    }
    PianoRollCaptureGizmo& GizmoOf(CaptureOperation& op) const
    {
        // The cast is unchecked and the gizmo is dereferenced at once, so the operation passed in
        // must have a gizmo of this type.
        return static_cast<PianoRollCaptureGizmo&>(*op.Gizmo());
    }
};

TEST_F(PianoRollDragsTest, AMoveWaitsTwoPixelsThenWidensToTheTrackAsOneStep)
{
    // Gives the note a length of its own, so that the check of NoteDuration further down shows the
    // length came from the dragged note.
    shared->Notes()[1]->SetDuration(50);
    const int32_t before = ProjectHash();
    // Tick 110 is inside the note and clear of its edges; a press at 98 would start a resize
    // instead.
    Press(scene.window, At(110, 64));
    MoveTo(scene.window, At(111, 64));
    EXPECT_FALSE(Undo().HasTransactionInProgress()); // below the threshold
    MoveTo(scene.window, At(110 + 50, 66));
    EXPECT_EQ(Undo().InProgressScope(), TransactionScope::Pattern);
    EXPECT_EQ(Grid().LastPreviewNoteValue(), 66);
    EXPECT_EQ(std::get<0>(SongNotes()[1]), 144); // 96 + 50 snaps to 144
    MoveTo(scene.window, At(110 + 384, 64));
    // Bar 1 has no instance, so the drag has to add one. That changes the track and not just a
    // pattern, and the scope of the open transaction widens with it.
    EXPECT_EQ(Undo().InProgressScope(), TransactionScope::Track);
    Release(scene.window);
    // The note left the shared pattern, so it is missing at 96 and also at 864, and appears once
    // at 480.
    EXPECT_EQ(SongNotes(), (std::vector<SongNote>{{0, 60, 96},
                                                  {192, 67, 96},
                                                  {480, 64, 50},
                                                  {768, 60, 96},
                                                  {960, 67, 96}}));
    // The new instance lies between the two old ones and takes index 1.
    EXPECT_EQ(Selected(), (std::vector<PatternNoteIndex>{{1, 0}}));
    EXPECT_EQ(roll->NoteDuration(), 50);
    EXPECT_EQ(Grid().LastPreviewNoteValue(), -1);
    ExpectOneUndoableStep(before, "move");
}

TEST_F(PianoRollDragsTest, AMoveThatEndsWhereItBeganLeavesNoStep)
{
    const int32_t before = ProjectHash();
    Press(scene.window, At(130, 64));
    MoveTo(scene.window, At(130 + 100, 70));
    EXPECT_TRUE(Undo().HasTransactionInProgress());
    MoveTo(scene.window, At(130, 64));
    Release(scene.window);
    EXPECT_EQ(ProjectHash(), before);
    // A transaction was open during the drag, but a net change of nothing must not reach the undo
    // history.
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(Undo().HasTransactionInProgress());
}

TEST_F(PianoRollDragsTest, AClickOnANoteOnlySelectsIt)
{
    Select({{0, 0}, {0, 2}});
    Click(scene.window, At(130, 64));
    // A plain click on an unselected note replaces the earlier selection.
    EXPECT_EQ(Selected(), (std::vector<PatternNoteIndex>{{0, 1}}));
    EXPECT_EQ(Steps(), 0);
}

TEST_F(PianoRollDragsTest, CtrlSwitchesCopyAndMoveMidDrag)
{
    Select({{0, 0}, {0, 1}});
    const int32_t before = ProjectHash();
    // Ctrl is held before the press, so the drag starts out as a copy.
    HoldCtrl(true);
    Press(scene.window, At(30, 60));
    MoveTo(scene.window, At(30 + 192, 60));
    EXPECT_EQ(shared->Notes().size(), 5u); // copies beside the originals
    HoldCtrl(false);
    EXPECT_EQ(shared->Notes().size(), 3u); // moved: the originals went
    // With Ctrl up only the moved notes remain, at 192, 192 and 288, so the first one is now at
    // 192.
    EXPECT_EQ(shared->Notes()[0]->Tick(), 192);
    // Ctrl at the moment of release decides the result, so the originals come back and the drag
    // ends as a copy.
    HoldCtrl(true);
    Release(scene.window);
    HoldCtrl(false);
    EXPECT_EQ(SongNotes(), Twice({{0, 60, 96}, {96, 64, 96}, {192, 60, 96}, {192, 67, 96}, {288, 64, 96}}));
    // Notes are ordered by tick and then by value, which puts the copies at indices 2 and 4, with
    // the old 67 between them.
    EXPECT_EQ(Selected(), (std::vector<PatternNoteIndex>{{0, 2}, {0, 4}}));
    EXPECT_EQ(roll->NoteDuration(), PianoRoll::DefaultNoteDuration);
    ExpectOneUndoableStep(before, "copy");
}

TEST_F(PianoRollDragsTest, AStartResizeSnapsAtOnceStopsAStepBeforeTheEndAndPlaysNothing)
{
    const int32_t before = ProjectHash();
    Press(scene.window, At(98, 64));
    // A start resize has no pixel threshold: the transaction opens on the press itself.
    EXPECT_TRUE(Undo().HasTransactionInProgress());
    MoveTo(scene.window, At(98 + 30, 64));
    // The end stays at 192 while the start moves to 120, which leaves 72 ticks.
    EXPECT_EQ(SongNotes()[1], SongNote(120, 64, 72));
    MoveTo(scene.window, At(98 + 200, 70));
    Release(scene.window);
    // The pointer went past the note's end, so the start stops one 24-tick step before it, at 168.
    // The move to value 70 is ignored.
    EXPECT_EQ(SongNotes()[1], SongNote(168, 64, 24));
    EXPECT_EQ(Grid().LastPreviewNoteValue(), -1);
    ExpectOneUndoableStep(before, "start resize");
}

TEST_F(PianoRollDragsTest, AnEndResizeChangesEverySelectedNoteByTheSameTicksAndStampsTheTrack)
{
    shared->Notes()[1]->SetDuration(10);
    // {1, 0} is the same note as {0, 0}, seen through the second instance. It must be changed
    // once, not twice.
    Select({{0, 0}, {0, 1}, {1, 0}});
    const int32_t before = ProjectHash();
    Press(scene.window, At(93, 60));
    // Read after the press and before the first move, so the rise below comes from the resize
    // itself.
    const int64_t version = track->PlayerVersion();
    MoveTo(scene.window, At(93 + 50, 60));
    EXPECT_GT(track->PlayerVersion(), version);
    // The end snaps from 96 to 144, which is 48 ticks more. Counted twice it would give 192; the
    // second note gets the same 48 and goes from 10 to 58.
    EXPECT_EQ(shared->Notes()[0]->Duration(), 144);
    EXPECT_EQ(shared->Notes()[1]->Duration(), 58);
    MoveTo(scene.window, At(20, 60));
    EXPECT_EQ(shared->Notes()[0]->Duration(), 24);
    EXPECT_EQ(shared->Notes()[1]->Duration(), 10); // below a snap step already
    MoveTo(scene.window, At(20 + 300, 60));
    Release(scene.window);
    // The changes are counted from the lengths at the press: the end at 312 adds 216 ticks, and 10
    // + 216 = 226.
    EXPECT_EQ(shared->Notes()[0]->Duration(), 312);
    EXPECT_EQ(shared->Notes()[1]->Duration(), 226);
    // The length of the note that was grabbed becomes the default, not that of the others.
    EXPECT_EQ(roll->NoteDuration(), 312);
    EXPECT_FALSE(changed.empty());
    ExpectOneUndoableStep(before, "end resize");
}

TEST_F(PianoRollDragsTest, TheSlideHandleSetsTargetAndExtensionOnlyWhenReleasedAtTheNoteEnd)
{
    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        LeadInstrument().SetReleaseMode(mode);
        // Both passes share one fixture, so the history is emptied and the slide reset, or the
        // second pass would count the first one's step.
        Undo().Clear();
        shared->Notes()[0]->SetSlideNoteTarget(65);
        shared->Notes()[0]->SetSlideExtension(0);
        ShowGizmosAt(At(50, 60));
        PianoRollCaptureGizmo& gizmo = GizmoOf(Grid().MoveSlideNoteOperation());
        ASSERT_TRUE(gizmo.Active);
        // Only while the pointer's tick lies inside a slide note.
        ShowGizmosAt(At(150, 60));
        EXPECT_FALSE(gizmo.Active);
        ShowGizmosAt(At(50, 60));
        // The handle sits 13 pixels left of the note's end, on the row of the slide's target.
        EXPECT_EQ(gizmo.DisplayPosition, Local(96, 65) - Point(13, 0));
        EXPECT_EQ(gizmo.NoteIndex, PatternNoteIndex(0, 0));
        EXPECT_EQ(gizmo.GizmoColor, LeadInstrument().GetColor());
        const int32_t before = ProjectHash();
        Press(scene.window, Grid().ControlToWindow(gizmo.DisplayPosition));
        // The same 13 pixels are taken off here, so the pointer holds the handle where it was
        // grabbed.
        MoveTo(scene.window, Grid().ControlToWindow(Local(96 + 48, 70) - Point(13, 0)));
        EXPECT_EQ(shared->Notes()[0]->SlideNoteTarget(), 70);
        // With release mode 0 the slide reaches 48 ticks past the note's end, 144 - 96. With mode
        // 1 only the target follows, and the handle stays at the end.
        EXPECT_EQ(shared->Notes()[0]->SlideExtension(), mode == 0 ? 48 : 0);
        EXPECT_EQ(gizmo.DisplayPosition.x, mode == 0 ? Local(144, 70).x - 13 : Local(96, 70).x - 13);
        Release(scene.window);
        ExpectOneUndoableStep(before, "slide handle");
    }
}

TEST_F(PianoRollDragsTest, ASlideCreatedOnASelectedNoteGivesEveryNoteTheSameInterval)
{
    // {1, 2} reaches the third note through the other instance, so the selection covers all three
    // notes of the pattern.
    Select({{0, 0}, {0, 1}, {1, 2}});
    const int32_t before = ProjectHash();
    Drive(Grid().CreateSlideNoteOperation(), Local(40, 60), {Local(40, 62), Local(40, 63), Local(150, 63)});
    std::vector<int32_t> targets;
    for (const auto& note : shared->Notes())
        targets.push_back(note->SlideNoteTarget());
    // The pointer went up by 3, from 60 to 63, and each target is its own note's value plus 3.
    EXPECT_EQ(targets, (std::vector<int32_t>{63, 67, 70}));
    EXPECT_EQ(shared->Notes()[0]->SlideExtension(), 48); // 150 snaps down to 144
    EXPECT_EQ(shared->Notes()[2]->SlideExtension(), 48);
    ExpectOneUndoableStep(before, "slide creation");
}

TEST_F(PianoRollDragsTest, AReleasePointFollowsThePointerInsideItsNoteAndItsFirstTickRemovesIt)
{
    LeadInstrument().SetReleaseMode(1);
    shared->Notes()[0]->SetManualRelease(48);
    shared->Notes()[1]->SetManualRelease(30);
    Select({{0, 0}, {0, 1}});
    ShowGizmosAt(At(50, 60));
    PianoRollCaptureGizmo& gizmo = GizmoOf(Grid().MoveManualReleaseOperation());
    ASSERT_TRUE(gizmo.Active);
    // The handle is drawn 21 pixels above the note's row, so presses use its own position and not
    // the note's.
    EXPECT_EQ(gizmo.DisplayPosition, Local(48, 60) - Point(0, 12 + 9));
    const int32_t before = ProjectHash();
    const Point press = Grid().ControlToWindow(gizmo.DisplayPosition);
    Press(scene.window, press);
    MoveTo(scene.window, press + Point(22, 0));
    // 48 + 22 = 70 snaps to 72. The other note moves by the resulting 24 ticks, from 30 to 54, and
    // isn't snapped itself.
    EXPECT_EQ(shared->Notes()[0]->ManualRelease(), 72);
    EXPECT_EQ(shared->Notes()[1]->ManualRelease(), 54); // by the same ticks
    MoveTo(scene.window, press + Point(500, 0));
    // The last tick allowed is the note's length less one, 96 - 1 = 95.
    EXPECT_EQ(shared->Notes()[0]->ManualRelease(), 95);
    EXPECT_EQ(gizmo.DisplayPosition.x, Local(95, 60).x);
    MoveTo(scene.window, press - Point(60, 0));
    EXPECT_EQ(shared->Notes()[0]->ManualRelease(), 0);
    Release(scene.window);
    // A shift of -48 would take this note from 30 to -18, so it stops at 0 as well.
    EXPECT_EQ(shared->Notes()[1]->ManualRelease(), 0);
    ExpectOneUndoableStep(before, "release handle");
}

TEST_F(PianoRollDragsTest, AReleaseCreationPlacesThePointAtThePressForEverySelectedNote)
{
    LeadInstrument().SetReleaseMode(1);
    Select({{0, 0}, {0, 1}});
    const int32_t before = ProjectHash();
    // No moves are given, so the press alone has to place the point.
    Drive(Grid().CreateManualReleaseOperation(), Local(40, 60), {});
    // Tick 40 snaps to 48. The point counts from each note's own start, so both notes get 48.
    EXPECT_EQ(shared->Notes()[0]->ManualRelease(), 48);
    EXPECT_EQ(shared->Notes()[1]->ManualRelease(), 48);
    ExpectOneUndoableStep(before, "release creation");
}

TEST_F(PianoRollDragsTest, TheCopyHandleSitsBelowTheSelectionAndCopiesIt)
{
    ShowGizmosAt(At(50, 60));
    PianoRollCaptureGizmo& gizmo = GizmoOf(Grid().CopyNoteOperation());
    // Without a selection there is nothing to copy and the handle stays hidden.
    EXPECT_FALSE(gizmo.Active);
    // The notes are picked in reverse order, yet the handle's NoteIndex below is the first note,
    // so the order of picking has no effect.
    Select({{0, 1}, {0, 0}});
    ShowGizmosAt(At(50, 60));
    ASSERT_TRUE(gizmo.Active);
    EXPECT_EQ(gizmo.Radius, 9);
    // The handle belongs to the corner of the whole selection: the latest end, 96 + 96 = 192, and
    // the lowest value, 60.
    EXPECT_EQ(gizmo.VirtualPosition, Local(192, 60));
    EXPECT_EQ(gizmo.DisplayPosition, Point(Local(192, 60).x, int32_t(Grid().NoteValueToPixelY(60, true, false)) + 13));
    EXPECT_EQ(gizmo.NoteIndex, PatternNoteIndex(0, 0));
    const int32_t before = ProjectHash();
    const Point press = Grid().ControlToWindow(gizmo.DisplayPosition);
    Press(scene.window, press);
    MoveTo(scene.window, press + Point(384, 0));
    EXPECT_EQ(gizmo.DisplayPosition, Grid().WindowToControl(press + Point(384, 0)));
    EXPECT_TRUE(gizmo.Active);
    EXPECT_FALSE(GizmoOf(Grid().MoveSlideNoteOperation()).Active);
    Release(scene.window);
    // The copies land in bar 1, in an instance of their own, so they appear once, while the
    // originals stay in both places of the shared pattern.
    EXPECT_EQ(SongNotes(), (std::vector<SongNote>{{0, 60, 96},
                                                  {96, 64, 96},
                                                  {192, 67, 96},
                                                  {384, 60, 96},
                                                  {480, 64, 96},
                                                  {768, 60, 96},
                                                  {864, 64, 96},
                                                  {960, 67, 96}}));
    ExpectOneUndoableStep(before, "copy handle");
}

TEST_F(PianoRollDragsTest, NoHandleWithoutAnInstrument)
{
    // A slide note and a selection would be enough to show both handles, so only the missing
    // instrument can hide them.
    shared->Notes()[0]->SetSlideNoteTarget(65);
    Select({{0, 0}, {0, 1}});
    lead->SetInstrument(nullptr);
    ShowGizmosAt(At(50, 60));
    EXPECT_FALSE(GizmoOf(Grid().MoveSlideNoteOperation()).Active);
    EXPECT_FALSE(GizmoOf(Grid().CopyNoteOperation()).Active);
}

} // namespace
} // namespace ostra::testing
