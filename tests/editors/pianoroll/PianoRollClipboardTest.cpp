// Copy puts the selection on the clipboard from tick 0; paste places it at
// the snapped play head, as one step, and selects it.
#include <gtest/gtest.h>

#include <limits>

#include "PianoRollEditFixture.h"

namespace ostra::testing {
namespace {

// Adds a one-bar instance at bar 1 with three notes to the edit fixture, and reads and fills the
// clipboard without going through the piano roll.
class PianoRollClipboardTest : public PianoRollEditTest {
protected:
    void SetUp() override
    {
        PianoRollEditTest::SetUp();
        bar1 = AddInstance(1, 1);
        // The pattern keeps notes sorted by tick whatever the order of creation, so index 0 is
        // value 71, index 1 is 72 and index 2 is 70.
        bar1->CreateNote(70, 96, 48);  // song tick 480
        bar1->CreateNote(71, 0, 24);   // 384
        bar1->CreateNote(72, 16, 24);  // 400
    }
    std::vector<std::tuple<int32_t, int32_t>> ClipboardNotes() const
    {
        std::vector<std::tuple<int32_t, int32_t>> notes;
        // A clipboard that yields no notes gives an empty list rather than a failure.
        if (auto loaded = Clipboard::LoadNotes(project))
            for (const auto& note : *loaded)
                notes.emplace_back(note->Tick(), note->Value());
        return notes;
    }
    void PutOnClipboard(std::initializer_list<int32_t> ticks)
    {
        // Owns the notes until SaveNotes has read them. When this vector grows it moves the
        // pointers, not the notes, so the raw pointers stay good.
        std::vector<std::unique_ptr<Note>> owned;
        std::vector<Note*> notes;
        for (int32_t tick : ticks) {
            owned.push_back(std::make_unique<Note>(75, tick, 10));
            notes.push_back(owned.back().get());
        }
        Clipboard::SaveNotes(notes);
    }
    std::string Toast() { return scene.root.GetToast().Text(); }

    PianoRollPattern* bar1 = nullptr;
};

TEST_F(PianoRollClipboardTest, CopiedNotesStartAtZeroAndPasteAtTheSnappedPlayHead)
{
    Select({{1, 0}, {1, 1}, {1, 2}});
    roll->Copy();
    // The earliest note, song tick 384, becomes tick 0 and the others keep their distance: 400
    // gives 16 and 480 gives 96.
    EXPECT_EQ(ClipboardNotes(), (std::vector<std::tuple<int32_t, int32_t>>{{0, 71}, {16, 72}, {96, 70}}));
    EXPECT_EQ(Toast(), PianoRoll::NotesCopiedToast.Value());
    EXPECT_TRUE(roll->CanPaste());

    // 770 snaps to 768, the start of bar 2.
    app->SeekSong(770);
    const int32_t before = ProjectHash();
    roll->Paste();
    // Inside the instance at bar 2, which places pattern A.
    EXPECT_EQ(Undo().UndoScope(), TransactionScope::Pattern);
    std::vector<std::tuple<int32_t, int32_t>> pasted;
    for (PatternNoteIndex location : Selected()) {
        int32_t start = 0;
        // GetNoteAt also fills in the start of the instance, which turns the note's own tick into
        // a song tick.
        const Note* note = track->GetNoteAt(location, start);
        pasted.emplace_back(start + note->Tick(), note->Value());
    }
    EXPECT_EQ(pasted, (std::vector<std::tuple<int32_t, int32_t>>{{768, 71}, {784, 72}, {864, 70}}));
    ExpectOneUndoableStep(before, "paste");
}

TEST_F(PianoRollClipboardTest, PastingWhereNoInstanceIsMakesOneBarInstancesAsATrackStep)
{
    PutOnClipboard({0, 300, 400});
    // Tick 1157 snaps to 1152, the start of bar 3, so the notes aim at 1152, 1452 and 1552. The
    // first two share bar 3 and need only one new instance.
    app->SeekSong(3 * 384 + 5);
    const int32_t before = ProjectHash();
    roll->Paste();
    EXPECT_EQ(Undo().UndoScope(), TransactionScope::Track);
    ASSERT_EQ(track->PatternInstances().size(), 4u);
    EXPECT_EQ(track->PatternInstances()[3].Bar, 3);
    EXPECT_EQ(track->PatternInstances()[3].Len, 1);
    // 1152 + 400 lies past the song's end and is dropped.
    EXPECT_EQ(Selected(), (std::vector<PatternNoteIndex>{{3, 0}, {3, 1}}));
    ExpectOneUndoableStep(before, "paste into an empty bar");
}

TEST_F(PianoRollClipboardTest, PastedTicksOutsideTheSongAreDroppedAndTheStepStays)
{
    // From 768 the first note would land at -32, and the second sum passes the int32_t range.
    PutOnClipboard({-800, std::numeric_limits<int32_t>::max() - 10});
    app->SeekSong(768);
    const int32_t before = ProjectHash();
    roll->Paste();
    EXPECT_EQ(ProjectHash(), before);
    // The paste still closes its transaction as a step, although no note was added.
    EXPECT_EQ(Steps(), 1);
    EXPECT_FALSE(Undo().HasTransactionInProgress());
    EXPECT_FALSE(roll->AnyNotesSelected());
}

TEST_F(PianoRollClipboardTest, ADamagedBlobShowsItsErrorAndChangesNothing)
{
    // CanPaste accepts this blob because it doesn't check the contents; the damage shows only when
    // Paste reads the notes.
    clipboard = Clipboard::MakeBlob({1, 2, 3, 4, 5, 6, 7}, Clipboard::GuidNotes, 0);
    ASSERT_TRUE(roll->CanPaste());
    const int32_t before = ProjectHash();
    roll->Paste();
    EXPECT_EQ(ProjectHash(), before);
    // Unlike the paste of out-of-range ticks, a failed read leaves no step.
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(Undo().HasTransactionInProgress());
    EXPECT_FALSE(Toast().empty());
}

TEST_F(PianoRollClipboardTest, CutCopiesThenDeletesAsOneStep)
{
    Select({{1, 0}, {1, 1}});
    const int32_t before = ProjectHash();
    roll->Cut();
    EXPECT_EQ(ClipboardNotes(), (std::vector<std::tuple<int32_t, int32_t>>{{0, 71}, {16, 72}}));
    // Only value 70, which was not selected, stays behind.
    EXPECT_EQ(bar1->Notes().size(), 1u);
    ExpectOneUndoableStep(before, "cut");
}

} // namespace
} // namespace ostra::testing
