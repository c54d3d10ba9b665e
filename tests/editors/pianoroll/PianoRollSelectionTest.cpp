/*
 * Checks which notes the piano roll counts as selected and which track it is bound to. A selected
 * note is named by the index of its pattern instance and its index within that pattern.
 * Rectangles, time ranges, whole patterns and single calls feed one ordered set, which Selected
 * reads back for comparison. A saved view state is loaded again to see selection, zoom and scroll
 * return. The later tests take the track away or offer another through deletion, events and a
 * hand-written record.
 */
#include <gtest/gtest.h>

#include "PianoRollFixture.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "support/ViewStateBytes.h"

namespace ostra::testing {
namespace {

// Keeps the order of Entries, so comparing the vectors also checks the order in which notes were
// added.
std::vector<PatternNoteIndex> Selected(const PianoRoll& roll)
{
    std::vector<PatternNoteIndex> locations;
    for (const auto& [location, value] : roll.SelectedNotes().Entries())
        locations.push_back(location);
    return locations;
}

// In absolute ticks, with 384 to a bar, the first instance holds value 60 at 0 to 96 and 64 at 200
// to 700. The second starts at 768 and holds 67 at 778 to 798 and 72 at 868 to 888.
class PianoRollSelectionTest : public PianoRollTest {
protected:
    void SetUp() override
    {
        PianoRollTest::SetUp();
        roll->SetScrollX(0);
        first = AddInstance(0, 1);
        first->CreateNote(60, 0, 96);
        first->CreateNote(64, 200, 500); // sounds on into bar 1
        second = AddInstance(2, 1);
        second->CreateNote(67, 10, 20);
        second->CreateNote(72, 100, 20);
    }
    PianoRollPattern* first = nullptr;
    PianoRollPattern* second = nullptr;
};

TEST_F(PianoRollSelectionTest, RectanglesSnapOutwardWhicheverWayTheyAreDragged)
{
    const auto point = [this](int32_t tick, int32_t value) {
        return Point(int32_t(Grid().TickToPixelX(tick, true)), int32_t(Grid().NoteValueToPixelY(value, true, true)));
    };
    // The anchor tick 30 goes down to 24 and the pointer's 790 up to 792. Values 66 to 70 leave
    // out 60, 64 and 72. Value 67 counts although it ends at 798, past the edge: overlap is
    // enough.
    roll->UpdateSelection(point(790, 70), 30, 66, false);
    const std::vector<int32_t> forward = {roll->SelectionTickMin(), roll->SelectionTickMax(), roll->SelectionNoteMin(),
                                          roll->SelectionNoteMax()};
    const auto forwardNotes = Selected(*roll);
    // A pixel may not map back to exactly 790, so the anchor is read from the grid with snapping
    // off.
    const int32_t backwardAnchor = Grid().PixelXToTick(point(790, 70).x, true, true, SnapMode::Off);
    roll->UpdateSelection(point(30, 66), backwardAnchor, 70, false);
    EXPECT_EQ(forward, (std::vector<int32_t>{24, 792, 66, 70}));
    EXPECT_EQ((std::vector<int32_t>{roll->SelectionTickMin(), roll->SelectionTickMax(), roll->SelectionNoteMin(),
                                    roll->SelectionNoteMax()}),
              forward);
    EXPECT_EQ(Selected(*roll), forwardNotes);
    EXPECT_EQ(forwardNotes, (std::vector<PatternNoteIndex>{{1, 0}}));
}

TEST_F(PianoRollSelectionTest, ATimeRangeTakesLongNotesOfEarlierInstances)
{
    roll->SetSelectionRect(400, 500, true);
    EXPECT_EQ(Selected(*roll), (std::vector<PatternNoteIndex>{{0, 1}}));
    EXPECT_TRUE(roll->IsSelectionRectValidAndTimeOnly());
    roll->SetSelectionRect(0, 900, true);
    EXPECT_EQ(Selected(*roll), (std::vector<PatternNoteIndex>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // Ends in the wrong order are not swapped; the rectangle is simply not valid.
    roll->SetSelectionRect(500, 400, true);
    EXPECT_FALSE(roll->IsSelectionRectValid());
}

TEST_F(PianoRollSelectionTest, SelectAllAndByPatternKeepInsertionOrder)
{
    roll->SelectNotesInPattern(1);
    EXPECT_EQ(Selected(*roll), (std::vector<PatternNoteIndex>{{1, 0}, {1, 1}}));
    roll->SelectAll();
    EXPECT_EQ(roll->SelectedNotes().Size(), 4);
    roll->ClearSelection();
    roll->AddNoteToSelection({1, 1});
    roll->AddNoteToSelection({0, 0});
    // Adding a note again neither doubles it nor moves it to the end.
    roll->AddNoteToSelection({1, 1});
    EXPECT_EQ(Selected(*roll), (std::vector<PatternNoteIndex>{{1, 1}, {0, 0}}));
    roll->RemoveNoteFromSelection({1, 1});
    EXPECT_EQ(Selected(*roll), (std::vector<PatternNoteIndex>{{0, 0}}));
    EXPECT_TRUE(roll->CanCopy());
    int32_t tickMin = 0, tickMax = 0, noteMin = 0, noteMax = 0;
    PatternNoteIndex where[4];
    roll->SelectAll();
    ASSERT_TRUE(roll->GetSelectedNotesRange(tickMin, tickMax, noteMin, noteMax, where));
    EXPECT_EQ(tickMin, 0);
    // The end of the last note: bar 2 starts at 768, and value 72 ends at 100 + 20 within its
    // pattern.
    EXPECT_EQ(tickMax, 768 + 120);
    EXPECT_EQ(noteMin, 60);
    EXPECT_EQ(noteMax, 72);
}

TEST_F(PianoRollSelectionTest, ViewStateRoundTripsAndRestoreViewFalseKeepsTheView)
{
    roll->SelectNotesInPattern(1);
    roll->SetZoomX(2.0f);
    roll->SetScrollX(120);
    const std::vector<uint8_t> bytes = SaveViewState(project, *roll, ProjectBufferFlags::UndoRedo);

    // Selection, zoom and scroll move away from the saved state, so the checks show what each load
    // brings back.
    roll->ClearSelection();
    roll->SetZoomX(1.0f);
    roll->SetScrollX(10);
    LoadViewState(project, *roll, bytes, false, ProjectBufferFlags::UndoRedo);
    EXPECT_EQ(Selected(*roll), (std::vector<PatternNoteIndex>{{1, 0}, {1, 1}}));
    EXPECT_FLOAT_EQ(roll->ZoomX(), 1.0f);
    EXPECT_EQ(roll->ScrollX(), 10);
    LoadViewState(project, *roll, bytes, true, ProjectBufferFlags::UndoRedo);
    EXPECT_FLOAT_EQ(roll->ZoomX(), 2.0f);
    EXPECT_EQ(roll->ScrollX(), 120);
    EXPECT_EQ(roll->Track(), track);
}

TEST_F(PianoRollSelectionTest, RightClicksOpenTheMenusOfThePart)
{
    // Empty space without a selection: nothing.
    Click(scene.window, At(300, 90), 1);
    EXPECT_TRUE(MenuTexts().empty());
    Click(scene.window, At(20, 60), 1);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Delete Note", "Make Slide Note (Linear in Note)",
                                                      "Make Slide Note (Linear in Frequency)",
                                                      "Make Slide Note (Linear in Period)", "Toggle Arpeggio",
                                                      "Toggle Note Attack", "Clear Selection"}));
    app->Root()->ConditionalHideContextMenu(nullptr);
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

TEST_F(PianoRollTest, ADeletedChannelUnbindsItsTrackBeforeAnythingTouchesIt)
{
    AddInstance(0, 1)->CreateNote(60, 0, 96);
    roll->SelectAll();
    song->DeleteChannel(lead);
    // The channel is already deleted, so the event passes its address as const void*, to be
    // compared and not followed.
    app->ObjectDeleted.Raise(static_cast<const void*>(lead));
    EXPECT_EQ(roll->Track(), nullptr);
    EXPECT_FALSE(roll->AnyNotesSelected());
    // The undo snapshot's record names no track.
    ProjectSaveBuffer save(project, ProjectBufferFlags::UndoRedo);
    // Saving and drawing have to cope with a null track; the test passes when both calls simply
    // return.
    roll->Serialize(save, true);
    scene.window.RenderFrame();
}

TEST_F(PianoRollTest, ATrackGoneWithoutNoticeIsDroppedAtTheNextFrame)
{
    song->DeleteChannel(lead);
    // No event was raised, so the frame itself has to notice that the track is gone.
    scene.window.TickFrame(0.016f);
    EXPECT_EQ(roll->Track(), nullptr);
}

TEST_F(PianoRollTest, AnIdNamingAnotherKindOfTrackBindsNone)
{
    // Writes by hand the record that Serialize reads: an id, five numbers and an empty optional
    // section. A change to that layout has to be made here as well.
    ProjectSaveBuffer save(project, ProjectBufferFlags::UndoRedo);
    int32_t id = project->Songs().front()->Channels().front()->Id(); // a channel, not a track
    save.Serialize(id, true);
    for (int i = 0; i < 5; i++) {
        int32_t none = -1;
        save.Serialize(none);
    }
    save.BeginOptionalSection(true);
    save.EndOptionalSection();
    // Must outlive load, since the span only refers to these bytes.
    const std::vector<uint8_t> bytes = save.GetBuffer();
    ProjectLoadBuffer load(project, std::span<const uint8_t>(bytes), Project::CurrentVersion, ProjectBufferFlags::UndoRedo);
    roll->Serialize(load, false);
    EXPECT_EQ(roll->Track(), nullptr);
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

TEST_F(PianoRollTest, ChoosingAnotherPianoRollTrackInTheSequencerRebindsTheShownEditor)
{
    InstrumentChannel* bass = song->CreateChannel(ChannelType::Instrument, "Bass", lead->GetInstrument())->AsInstrument();
    PianoRollTrack* bassTrack = bass->CreatePianoRollTrack();
    // A value other than 0, so that a reset of the view would be noticed.
    roll->SetScrollX(40);
    app->SelectedChannelChanged.Raise(bass, bassTrack);
    EXPECT_EQ(roll->Track(), bassTrack);
    EXPECT_EQ(roll->ScrollX(), 40); // no bar given: the view stays
}

} // namespace
} // namespace ostra::testing
