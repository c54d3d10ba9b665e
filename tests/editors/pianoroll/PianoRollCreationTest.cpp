/*
 * Creates notes by pressing, dragging and releasing on the piano roll grid, then checks the
 * pattern, the selection and the undo history. A press adds the note, moves carry it or stretch it
 * depending on the creation mode, and the release closes the whole gesture as one undo step.
 * Project hashes taken before and after show that undo and redo restore the exact state. The tests
 * also cover presses where no note can be made and the preview sound that follows the drag.
 */
#include <gtest/gtest.h>

#include "PianoRollFixture.h"

namespace ostra::testing {
namespace {

// The cast is unchecked, so the instance must hold a piano roll pattern, as in these tests. The
// index must exist too, so callers check the instance count first where it can vary.
const PianoRollPattern& PatternOf(const PianoRollTrack& track, size_t instance)
{
    return *static_cast<const PianoRollPattern*>(track.PatternInstances()[instance].Pattern);
}

TEST_F(PianoRollTest, APressInEmptySpaceAddsOneNoteAsOneUndoStep)
{
    roll->SetScrollX(0);
    PianoRollPattern* pattern = AddInstance(0, 2);
    const int32_t before = ProjectHash();
    // Tick 100 snaps down to 96 with the quarter-beat grid.
    Click(scene.window, At(100, 64));
    ASSERT_EQ(pattern->Notes().size(), 1u);
    const Note& note = *pattern->Notes()[0];
    EXPECT_EQ(note.Tick(), 96);
    EXPECT_EQ(note.Value(), 64);
    EXPECT_EQ(note.Duration(), 96);
    // The new note becomes the whole selection.
    EXPECT_EQ(roll->SelectedNotes().Size(), 1);
    EXPECT_TRUE(roll->IsNoteSelected(PatternNoteIndex(0, 0)));
    EXPECT_EQ(Steps(), 1);
    const int32_t after = ProjectHash();
    EXPECT_NE(after, before);
    app->UndoRedoManager()->Undo();
    EXPECT_EQ(ProjectHash(), before);
    app->UndoRedoManager()->Redo();
    EXPECT_EQ(ProjectHash(), after);
}

TEST_F(PianoRollTest, OutsideEveryInstanceANewOneBarInstanceAndRightOfTheEndNothing)
{
    // Scrolls so that bar 2, which starts at tick 768, is in view for the click.
    roll->SetScrollX(700);
    Click(scene.window, At(384 * 2 + 30, 70));
    ASSERT_EQ(track->PatternInstances().size(), 1u);
    EXPECT_EQ(track->PatternInstances()[0].Bar, 2);
    EXPECT_EQ(track->PatternInstances()[0].Len, 1);
    // Tick 798 snaps down to 792, which is 24 ticks into the new instance. Notes store ticks from
    // the start of their pattern, not of the song.
    EXPECT_EQ(PatternOf(*track, 0).Notes()[0]->Tick(), 24);
    EXPECT_EQ(Steps(), 1);

    // Zooms out so that the song's end fits on screen and a point 40 ticks beyond it can be
    // clicked.
    roll->SetZoomX(0.25f);
    roll->SetScrollX(0);
    Click(scene.window, At(song->LengthInTicks() + 40, 70, 2));
    EXPECT_EQ(track->PatternInstances().size(), 1u);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(PianoRollTest, AMoveDragIsOneStepAndInstancesMadeOnTheWayVanish)
{
    roll->SetScrollX(0);
    AddInstance(0, 1);
    const int32_t before = ProjectHash();
    Press(scene.window, At(0, 60));
    MoveTo(scene.window, At(384 + 48, 60)); // over bar 1: an instance is made there
    EXPECT_EQ(track->PatternInstances().size(), 2u);
    MoveTo(scene.window, At(192, 67)); // back inside bar 0
    // The instance made over bar 1 goes away again once the note leaves it, so passing over empty
    // bars leaves nothing behind.
    EXPECT_EQ(track->PatternInstances().size(), 1u);
    Release(scene.window);
    ASSERT_EQ(PatternOf(*track, 0).Notes().size(), 1u);
    EXPECT_EQ(PatternOf(*track, 0).Notes()[0]->Tick(), 192);
    EXPECT_EQ(PatternOf(*track, 0).Notes()[0]->Value(), 67);
    // The press, the detour over bar 1 and the release count as a single step, and undoing it
    // brings back the exact hash.
    EXPECT_EQ(Steps(), 1);
    app->UndoRedoManager()->Undo();
    EXPECT_EQ(ProjectHash(), before);
}

TEST_F(PianoRollTest, ResizeModeKeepsTheLengthUntilFivePixelsThenSetsTheDefault)
{
    roll->SetScrollX(0);
    roll->SetNoteCreateMode(NoteCreationMode::Resize);
    PianoRollPattern* pattern = AddInstance(0, 2);
    const Point press = At(48, 60);
    Press(scene.window, press);
    MoveTo(scene.window, press + Point(4, 0));
    // Four pixels are still below the threshold, so the note keeps the default length.
    EXPECT_EQ(pattern->Notes()[0]->Duration(), 96);
    MoveTo(scene.window, press + Point(5, 0));
    // The end of the note is snapped, not its length: 72 - 48 = 24.
    EXPECT_EQ(pattern->Notes()[0]->Duration(), 24); // 54 snaps up to 72
    MoveTo(scene.window, press + Point(150, 30)); // the note stays at the press
    Release(scene.window);
    ASSERT_EQ(pattern->Notes().size(), 1u);
    EXPECT_EQ(pattern->Notes()[0]->Tick(), 48);
    EXPECT_EQ(pattern->Notes()[0]->Value(), 60);
    EXPECT_EQ(pattern->Notes()[0]->Duration(), 168); // 199 snaps up to 216
    // The length drawn becomes the default for the notes that follow.
    EXPECT_EQ(roll->NoteDuration(), 168);
    // Moving back before the press still leaves one tick.
    Press(scene.window, At(300, 66));
    // The press at 300 snaps down to 288, so 40 pixels to the left the pointer is before the
    // note's start, and the length stops at one tick.
    MoveTo(scene.window, At(300, 66) - Point(40, 0));
    Release(scene.window);
    ASSERT_EQ(pattern->Notes().size(), 2u) << Grid().WindowRectangle().ToString();
    EXPECT_EQ(pattern->Notes()[1]->Duration(), 1);
}

TEST_F(PianoRollTest, ANoteAtTheSameTickAndValueIsReplaced)
{
    roll->SetScrollX(0);
    PianoRollPattern* pattern = AddInstance(0, 2);
    pattern->CreateNote(60, 192, 20);
    pattern->CreateNote(61, 192, 20);
    Press(scene.window, At(0, 60));
    MoveTo(scene.window, At(192, 60));
    Release(scene.window);
    ASSERT_EQ(pattern->Notes().size(), 2u);
    EXPECT_EQ(pattern->Notes()[0]->Value(), 60);
    // The old note here had 20 ticks, so a length of 96 shows that the dragged note took its
    // place. Value 61 at the same tick is untouched.
    EXPECT_EQ(pattern->Notes()[0]->Duration(), 96);
    EXPECT_EQ(pattern->Notes()[1]->Value(), 61);
    EXPECT_TRUE(roll->IsNoteSelected(PatternNoteIndex(0, 0)));
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

TEST_F(PianoRollTest, ATrackWithAllItsPatternsCreatesNothingOutsideItsInstances)
{
    roll->SetScrollX(0);
    // Uses up all the patterns a track may have, so a press outside every instance can't get the
    // new pattern it would need.
    while (int32_t(track->Patterns().size()) < Track::MaxPatterns)
        ASSERT_NE(track->CreatePianoRollPattern(), nullptr);
    const int32_t before = ProjectHash();
    Click(scene.window, At(30, 65));
    EXPECT_EQ(ProjectHash(), before);
    EXPECT_TRUE(track->PatternInstances().empty());
    EXPECT_EQ(Steps(), 0);
    // Giving up must also close the transaction, or later edits would meet one still in progress.
    EXPECT_FALSE(app->UndoRedoManager()->HasTransactionInProgress());
}

TEST_F(PianoRollTest, ThePreviewSoundsOncePerValueAndStopsAtTheEnd)
{
    roll->SetScrollX(0);
    AddInstance(0, 2);
    Press(scene.window, At(0, 60));
    EXPECT_EQ(Grid().LastPreviewNoteValue(), 60);
    std::array<int32_t, 12> notes{};
    EXPECT_EQ(app->GetPlayingNotes(notes), 1);
    MoveTo(scene.window, At(48, 60));
    // Moving in time at the same value keeps the one preview note; only a change of value moves
    // the preview to another note.
    EXPECT_EQ(app->GetPlayingNotes(notes), 1);
    MoveTo(scene.window, At(48, 62));
    EXPECT_EQ(Grid().LastPreviewNoteValue(), 62);
    Release(scene.window);
    // -1 stands for no preview.
    EXPECT_EQ(Grid().LastPreviewNoteValue(), -1);
}

} // namespace
} // namespace ostra::testing
