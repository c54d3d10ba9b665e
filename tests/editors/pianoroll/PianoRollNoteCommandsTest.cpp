// Group commands on a pattern that two instances place: every case is one
// undo step of the expected scope that undoes and redoes exactly, and the
// notes it placed become the selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PianoRollEditFixture.h"
#include "editors/frame/SnapPreset.h"

namespace ostra::testing {
namespace {

// One row of the command table. The command runs on the state that prepare and selection set up,
// and the remaining fields are what must hold afterwards.
struct CommandCase {
    std::string name;
    std::function<void(PianoRollPattern& shared)> prepare;
    // The pairs are instance index, then note index in its pattern. Instance 0 is at bar 0 and
    // instance 1 at bar 2, so {0, 1} and {1, 1} are the same note.
    std::vector<PatternNoteIndex> selection;
    std::function<void(PianoRollEditTest& test, PianoRoll& roll)> command;
    // In song ticks and in the order of SongNotes, so a change in the shared pattern shows up at t
    // and at 768 + t.
    std::vector<SongNote> notesAfter;
    std::vector<PatternNoteIndex> selectionAfter;
    // Pattern when the shift asked for stays inside the instance, even if a note leaves the value
    // range. Track for deleting and for shifts that reach outside the instance, even where the
    // result is then held back at a limit.
    TransactionScope scope;
};

// MoveSelectedNotes as the grid calls it: under the player write lock.
void Move(PianoRoll& roll, int32_t deltaTicks, int32_t deltaValue, PianoRoll::NoteActionHint hint, bool copy)
{
    roll.Song()->Project()->LockPlayerWrite();
    roll.MoveSelectedNotes(deltaTicks, deltaValue, hint, copy, true);
    // Ends the lock taken above, so nothing may return between the two calls.
    roll.UnlockPlayerWriteStampingTrack();
}

using Hint = PianoRoll::NoteActionHint;

// Built on first use, because the suite below needs the size to make its range and each test then
// looks up its row by index.
const std::vector<CommandCase>& Cases()
{
    // Some rows differ only by the path taken. Left goes through TranslateNotes, which removes a
    // note pushed before tick 0, while Move with -200 holds the note from tick 96 at 0. A start
    // dragged by 500 stops at 72, one step of 24 before the end at 96, leaving a duration of 24; a
    // shift of 30 is under that limit and leaves 66. Dragging the E's start left by 500 stops at 0
    // and lengthens it to 192.
    static const std::vector<CommandCase> cases = {
        {"Up transposes a semitone in the shared pattern", nullptr, {{0, 0}},
         [](auto&, PianoRoll& roll) { roll.TransposeNotes(1); },
         Twice({{0, 61, 96}, {96, 64, 96}, {192, 67, 96}}), {{0, 0}}, TransactionScope::Pattern},
        {"Ctrl+Down through both instances moves each note an octave", nullptr, {{0, 1}, {1, 2}},
         [](auto&, PianoRoll& roll) { roll.TransposeNotes(-12); },
         Twice({{0, 60, 96}, {96, 52, 96}, {192, 55, 96}}), {{0, 1}, {1, 2}}, TransactionScope::Pattern},
        {"a 119 moved up is removed, the others move",
         [](PianoRollPattern& a) { a.CreateNote(119, 300, 20); }, {{0, 2}, {0, 3}},
         [](auto&, PianoRoll& roll) { roll.TransposeNotes(1); },
         Twice({{0, 60, 96}, {96, 64, 96}, {192, 68, 96}}), {{0, 2}}, TransactionScope::Pattern},
        {"Right moves one snap step", nullptr, {{0, 2}},
         [](auto&, PianoRoll& roll) { roll.TranslateNotes(true, false); },
         Twice({{0, 60, 96}, {96, 64, 96}, {216, 67, 96}}), {{0, 2}}, TransactionScope::Pattern},
        {"Ctrl+Right moves four snap steps", nullptr, {{0, 2}},
         [](auto&, PianoRoll& roll) { roll.TranslateNotes(true, true); },
         Twice({{0, 60, 96}, {96, 64, 96}, {288, 67, 96}}), {{0, 2}}, TransactionScope::Pattern},
        {"Left on a note at tick 0 removes it", nullptr, {{0, 0}},
         [](auto&, PianoRoll& roll) { roll.TranslateNotes(false, false); },
         Twice({{96, 64, 96}, {192, 67, 96}}), {}, TransactionScope::Track},
        {"a move left past tick 0 stops there", nullptr, {{0, 1}},
         [](auto&, PianoRoll& roll) { Move(roll, -200, 0, Hint::Move, false); },
         Twice({{0, 60, 96}, {0, 64, 96}, {192, 67, 96}}), {{0, 1}}, TransactionScope::Track},
        {"a move into an empty bar makes a one-bar instance there", nullptr, {{0, 0}},
         [](auto&, PianoRoll& roll) { Move(roll, 384, 0, Hint::Move, false); },
         {{96, 64, 96}, {192, 67, 96}, {384, 60, 96}, {864, 64, 96}, {960, 67, 96}}, {{1, 0}},
         TransactionScope::Track},
        {"a note moved onto one of the same tick and value replaces it",
         [](PianoRollPattern& a) { a.Notes()[1]->SetDuration(50); }, {{0, 0}},
         [](auto&, PianoRoll& roll) { Move(roll, 96, 4, Hint::Move, false); },
         Twice({{96, 64, 96}, {192, 67, 96}}), {{0, 0}}, TransactionScope::Pattern},
        {"a copy keeps the originals and selects the copies", nullptr, {{0, 0}},
         [](auto&, PianoRoll& roll) { Move(roll, 48, 2, Hint::MoveCopy, true); },
         Twice({{0, 60, 96}, {48, 62, 96}, {96, 64, 96}, {192, 67, 96}}), {{0, 1}}, TransactionScope::Pattern},
        {"a start dragged right stops one snap step before the end", nullptr, {{0, 0}},
         [](auto&, PianoRoll& roll) { Move(roll, 30, 0, Hint::ResizeStart, false); },
         Twice({{30, 60, 66}, {96, 64, 96}, {192, 67, 96}}), {{0, 0}}, TransactionScope::Pattern},
        // The shift is the note's own: no instance is made in the bar the
        // pointer reached, which the note never enters.
        {"a start dragged past its end into an empty bar makes no instance", nullptr, {{0, 0}},
         [](auto&, PianoRoll& roll) { Move(roll, 500, 0, Hint::ResizeStart, false); },
         Twice({{72, 60, 24}, {96, 64, 96}, {192, 67, 96}}), {{0, 0}}, TransactionScope::Track},
        {"a start dragged left stops at tick 0", nullptr, {{0, 1}},
         [](auto&, PianoRoll& roll) { Move(roll, -500, 0, Hint::ResizeStart, false); },
         Twice({{0, 60, 96}, {0, 64, 192}, {192, 67, 96}}), {{0, 1}}, TransactionScope::Track},
        {"Delete removes a note selected through both instances once", nullptr, {{0, 1}, {1, 1}},
         [](auto&, PianoRoll& roll) { roll.Delete(); }, Twice({{0, 60, 96}, {192, 67, 96}}), {},
         TransactionScope::Track},
    };
    // Indices in selectionAfter follow the new order of notes and instances. The copy at tick 48
    // sorts between 0 and 96 and becomes note 1. The instance made in bar 1 takes index 1 and
    // pushes the one at bar 2 to index 2. In the replacing row the E is first cut to 50 ticks, so
    // the 96 left at that place shows that the moved note survived.
    return cases;
}

class PianoRollCommandTest : public PianoRollEditTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PianoRollCommandTest, IsOneExactStepAndSelectsWhatItPlaced)
{
    const CommandCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    Arrange(c.prepare, c.selection);
    // Taken after Arrange, so the undo must come back to the prepared pattern and not to the
    // fixture's.
    const int32_t before = ProjectHash();
    const int64_t version = track->PlayerVersion();
    c.command(*this, *roll);
    EXPECT_EQ(SongNotes(), c.notesAfter);
    EXPECT_EQ(Selected(), c.selectionAfter);
    // Read before ExpectOneUndoableStep, which undoes and redoes the step.
    EXPECT_EQ(Undo().UndoScope(), c.scope);
    EXPECT_GT(track->PlayerVersion(), version);
    ExpectOneUndoableStep(before, c.name);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, PianoRollCommandTest, ::testing::Range<size_t>(0, Cases().size()));

TEST_F(PianoRollEditTest, ArrowKeysActOnTheSelectionAndCtrlASelectsEveryNote)
{
    // The keys are sent to the window, so the roll needs the focus first.
    scene.window.SetKeyboardFocusEditor(roll);
    Select({{0, 0}});
    TypeKey(scene.window, Keys::Up, int(ModifierKeys::Control));
    TypeKey(scene.window, Keys::Right);
    // Control+Up adds an octave (60 to 72) and Right one snap step of 24; the selection has to
    // survive the first key for the second to act.
    EXPECT_EQ(SongNotes(), Twice({{24, 72, 96}, {96, 64, 96}, {192, 67, 96}}));
    EXPECT_EQ(Steps(), 2);
    roll->ClearSelection();
    TypeKey(scene.window, Keys::Down);
    // Without a selection the key must not leave an empty step behind.
    EXPECT_EQ(Steps(), 2);
    TypeKey(scene.window, Keys::A, int(ModifierKeys::Control));
    // Three notes seen through two instances give six locations.
    EXPECT_EQ(roll->SelectedNotes().Size(), 6);
}

TEST_F(PianoRollEditTest, SnapShortcutsSwitchSnappingAndChooseThePreset)
{
    const int alt = int(ModifierKeys::Alt);
    scene.window.SetKeyboardFocusEditor(roll);
    TypeKey(scene.window, Keys::S, alt);
    EXPECT_FALSE(roll->SnapTickEnabled());
    TypeKey(scene.window, Keys::S, alt);
    EXPECT_TRUE(roll->SnapTickEnabled());
    const std::pair<Keys, int32_t> presets[] = {{Keys::D1, SnapPreset::OneBeat},        {Keys::D2, SnapPreset::OneHalfBeat},
                                                {Keys::D3, SnapPreset::OneThirdBeat},   {Keys::D4, SnapPreset::OneQuarterBeat},
                                                {Keys::D6, SnapPreset::OneSixthBeat},   {Keys::D8, SnapPreset::OneEightBeat}};
    for (const auto& [key, expected] : presets) {
        TypeKey(scene.window, key, alt);
        EXPECT_EQ(roll->SnapPresetIndex(), expected);
    }
    EXPECT_EQ(Steps(), 0) << "options are not undo steps";
}

TEST_F(PianoRollEditTest, DeletingOneNoteRenumbersTheSelectionOfEveryInstance)
{
    Select({{0, 0}, {0, 2}, {1, 1}, {1, 2}});
    const int32_t before = ProjectHash();
    roll->DeleteSingleNote(PatternNoteIndex(0, 1));
    // With note 1 gone, {1, 1} drops out and the notes behind it move down one: {0, 2} becomes {0,
    // 1} and {1, 2} becomes {1, 1}.
    EXPECT_EQ(Selected(), (std::vector<PatternNoteIndex>{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(SongNotes(), Twice({{0, 60, 96}, {192, 67, 96}}));
    EXPECT_EQ(changed, (std::vector<Pattern*>{shared}));
    ExpectOneUndoableStep(before, "single delete");
}

TEST_F(PianoRollEditTest, DeleteRaisesPatternChangedPerSelectedLocation)
{
    Select({{0, 1}, {1, 1}, {1, 2}});
    roll->Delete();
    // Two distinct notes but three locations, as {0, 1} and {1, 1} name the same note, and the
    // event follows the locations.
    EXPECT_EQ(changed, (std::vector<Pattern*>{shared, shared, shared}));
    EXPECT_FALSE(roll->AnyNotesSelected());
}

TEST_F(PianoRollEditTest, AMoveRaisesPatternChangedForEachPlacedNote)
{
    // Bar 1 gets its own instance beforehand, so the moved notes land in a pattern the test can
    // name.
    PianoRollPattern* other = AddInstance(1, 1);
    Select({{0, 0}, {0, 1}});
    Move(*roll, 384, 0, Hint::Move, false);
    // Deleting raises per selected location, placing per placed note.
    EXPECT_EQ(changed, (std::vector<Pattern*>{shared, shared, other, other}));
}

TEST_F(PianoRollEditTest, ATrackWithAllItsPatternsMovesNothingOutsideItsInstances)
{
    // The assertion also ends the loop if a pattern cannot be made before the limit is reached.
    while (int32_t(track->Patterns().size()) < Track::MaxPatterns)
        ASSERT_NE(track->CreatePianoRollPattern(), nullptr);
    Select({{0, 0}, {0, 1}});
    const int32_t before = ProjectHash();
    // Bar 1 is empty and would need a new pattern, which the full track cannot give. The move must
    // then be dropped whole, before any note is taken from its old place.
    Move(*roll, 384, 0, Hint::Move, false);
    EXPECT_EQ(ProjectHash(), before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(Undo().HasTransactionInProgress());
    EXPECT_EQ(Selected(), (std::vector<PatternNoteIndex>{{0, 0}, {0, 1}}));
}

} // namespace
} // namespace ostra::testing
