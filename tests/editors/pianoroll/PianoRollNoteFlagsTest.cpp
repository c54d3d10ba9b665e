// Attack, arpeggio, release and slide commands on the note acted on and, when
// asked, on the other selected notes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PianoRollEditFixture.h"

namespace ostra::testing {
namespace {

// One row of the flag table: a command on a note, and one field read back from the notes of
// pattern A.
struct FlagCase {
    std::string name;
    std::function<void(PianoRollPattern& a)> prepare;
    std::vector<PatternNoteIndex> selection;
    std::function<void(PianoRoll& roll)> command;
    // Read from the three notes of pattern A after the command.
    std::function<int32_t(const Note& note)> read;
    // One entry per note, in pattern order; notes the command must leave alone are listed too.
    std::vector<int32_t> expected;
};

const std::vector<FlagCase>& Cases()
{
    // These two readers serve several rows. They are locals, but the table outlives them because
    // each std::function holds its own copy.
    const auto target = [](const Note& n) { return n.SlideNoteTarget(); };
    const auto release = [](const Note& n) { return n.ManualRelease(); };
    // The note acted on decides and the selected ones follow when the flag is true. A release goes
    // to 96 / 2 = 48 on the first note and to min(0, 0) = 0 on the one of duration 1. Where the
    // first note already has a release, the toggle clears it and the other's 20 as well. A slide
    // aims 5 above, but 115 + 5 passes the top value 119, so it aims 5 below at 110, while 113
    // still fits with 118.
    static const std::vector<FlagCase> cases = {
        {"attack follows the note acted on", nullptr, {{0, 0}, {1, 1}},
         [](PianoRoll& roll) { roll.ToggleNoteAttack(PatternNoteIndex(0, 0), true); },
         [](const Note& n) { return int32_t(n.NoAttack()); }, {1, 1, 0}},
        {"attack of an unselected note alone", nullptr, {},
         [](PianoRoll& roll) { roll.ToggleNoteAttack(PatternNoteIndex(1, 2), false); },
         [](const Note& n) { return int32_t(n.NoAttack()); }, {0, 0, 1}},
        {"arpeggio for the whole selection", nullptr, {{0, 0}, {0, 1}, {0, 2}},
         [](PianoRoll& roll) { roll.ToggleArpeggio(PatternNoteIndex(0, 1), true); },
         [](const Note& n) { return int32_t(n.Arpeggio()); }, {1, 1, 1}},
        {"a release at half the duration, min(d/2, d-1) for the others",
         [](PianoRollPattern& a) { a.Notes()[1]->SetDuration(1); }, {{0, 0}, {0, 1}},
         [](PianoRoll& roll) { roll.ToggleManualRelease(PatternNoteIndex(0, 0), true); }, release, {48, 0, 0}},
        {"a release toggled on a note that has one clears the others too",
         [](PianoRollPattern& a) {
             a.Notes()[0]->SetManualRelease(10);
             a.Notes()[2]->SetManualRelease(20);
         },
         {{0, 0}, {0, 2}}, [](PianoRoll& roll) { roll.ToggleManualRelease(PatternNoteIndex(0, 0), true); }, release,
         {0, 0, 0}},
        {"a slide from 115 goes down to 110, from 113 up to 118",
         [](PianoRollPattern& a) {
             a.Notes()[0]->SetValue(115);
             a.Notes()[1]->SetValue(113);
         },
         {{0, 0}, {0, 1}}, [](PianoRoll& roll) { roll.SetSlideNote(PatternNoteIndex(0, 0), true, 1); }, target,
         {110, 118, Note::NoSlideNote}},
        {"a slide on one note keeps an existing target and empties the selection",
         [](PianoRollPattern& a) { a.Notes()[2]->SetSlideNoteTarget(50); }, {{0, 0}, {0, 2}},
         [](PianoRoll& roll) { roll.SetSlideNote(PatternNoteIndex(0, 2), false, 2); }, target,
         {Note::NoSlideNote, Note::NoSlideNote, 50}},
        {"a negative mode clears the slides",
         [](PianoRollPattern& a) {
             a.Notes()[0]->SetSlideNoteTarget(70);
             a.Notes()[0]->SetSlideExtension(30);
             a.Notes()[1]->SetSlideNoteTarget(40);
         },
         {{0, 0}, {0, 1}}, [](PianoRoll& roll) { roll.SetSlideNote(PatternNoteIndex(0, 1), true, -1); }, target,
         {Note::NoSlideNote, Note::NoSlideNote, Note::NoSlideNote}},
    };
    return cases;
}

class PianoRollFlagTest : public PianoRollEditTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PianoRollFlagTest, ChangesTheNoteAndItsFollowersAsOneStep)
{
    const FlagCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    Arrange(c.prepare, c.selection);
    // The prepared fields are part of this state, so undoing must bring them back as well.
    const int32_t before = ProjectHash();
    c.command(*roll);
    std::vector<int32_t> values;
    // Reading the shared pattern once is enough, since both instances place it.
    for (const auto& note : shared->Notes())
        values.push_back(c.read(*note));
    EXPECT_EQ(values, c.expected);
    // The slide that keeps its target of 50 must still count as one step.
    ExpectOneUndoableStep(before, c.name);
}

INSTANTIATE_TEST_SUITE_P(EveryFlagCommand, PianoRollFlagTest, ::testing::Range<size_t>(0, Cases().size()));

TEST_F(PianoRollEditTest, SlideModesAndClearingTouchOnlyTheSlideFields)
{
    Select({{0, 0}});
    roll->SetSlideNote(PatternNoteIndex(0, 0), true, 2);
    // The reference is used again after the second command, so the commands have to edit the note
    // in place and not replace it.
    const Note& note = *shared->Notes()[0];
    EXPECT_EQ(note.SlideNoteTarget(), 65);
    EXPECT_EQ(note.SlideNoteMode(), 2);
    // The selection stays because the call included it; the table has the case where false empties
    // it.
    EXPECT_TRUE(roll->IsNoteSelected(PatternNoteIndex(0, 0)));
    roll->SetSlideNote(PatternNoteIndex(0, 0), true, -1);
    // Clearing puts the mode back to 0; the -1 is not stored.
    EXPECT_EQ(note.SlideNoteMode(), 0);
    EXPECT_EQ(note.SlideExtension(), 0);
    EXPECT_EQ(Steps(), 2);
}

TEST_F(PianoRollEditTest, ReleaseOnANoteOfNoLengthChangesNothingAndLeavesNoStep)
{
    // Half of 0 is 0, the value that stands for no release, so the toggle has nothing to change
    // and its transaction must be dropped.
    shared->Notes()[0]->SetDuration(0);
    const int32_t before = ProjectHash();
    roll->ToggleManualRelease(PatternNoteIndex(0, 0), false);
    EXPECT_EQ(shared->Notes()[0]->ManualRelease(), 0);
    EXPECT_EQ(ProjectHash(), before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(Undo().HasTransactionInProgress());
}

TEST_F(PianoRollEditTest, TagsMarkTheFirstTaggedSelectedNote)
{
    Select({{1, 0}, {0, 1}, {0, 2}});
    shared->Notes()[2]->Tag();
    shared->Notes()[1]->Tag();
    // The tags are set in the opposite order, so the result follows the selection, where {0, 1}
    // comes before {0, 2}, and not the order of tagging.
    EXPECT_EQ(roll->GetFirstTaggedSelectedNote(), shared->Notes()[1].get());
    roll->ClearSelectedNotesTag();
    EXPECT_EQ(roll->GetFirstTaggedSelectedNote(), nullptr);
    // The lowest instance counts, although a location in instance 1 was added first.
    EXPECT_EQ(roll->GetSelectionMinPatternInstanceIndex(), 0);
    // The selection spans two instances, but both place the same pattern, so there is a single one
    // and the scope can stay at Pattern.
    EXPECT_EQ(roll->GetSelectionSinglePattern(), shared);
    EXPECT_EQ(roll->GetSelectionScopeAndIds(),
              (TransactionScopeList{{TransactionScope::Pattern, shared->Id()}}));
}

} // namespace
} // namespace ostra::testing
