/*
 * Checks copy, cut and paste of pattern instances and bar time signatures in the sequencer, with a
 * clipboard held in memory. A test selects instances or bars, copies them, sets the play position
 * with PlayFromBar and pastes, since a paste starts at the bar being played. The results are
 * compared as (bar, length) layouts, undo steps and, where nothing may differ, whole project
 * bytes. The last test pastes a damaged clip and expects the program to carry on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SequencerFixture.h"
#include "app/OstraStudio.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/Clipboard.h"
#include "model/song/ChannelParameters.h"
#include "model/song/TrackType.h"
#include "platform/log/Log.h"
#include "support/MemoryClipboard.h"

namespace ostra::testing {
namespace {

using Layout = std::vector<std::pair<int32_t, int32_t>>;

// The sequencer's clipboard commands on this process's memory.
class SequencerClipboardTest : public SequencerTest {
protected:
    static Layout LayoutOf(const Track& track) { return InstanceLayout(track); }
    Track& Lead() const { return *lead->Tracks()[0]; }
    Track& Bass() const { return *bass->Tracks()[0]; }
    // Adds to the selection without clearing it, so instances of several tracks can be gathered by
    // repeated calls.
    void Select(Track& track, int32_t index)
    {
        seq->AddPatternInstanceToSelection(MakeInstanceKey(track.Id(), index));
    }
    // The second check makes sure that the position has really arrived, as the paste takes its bar
    // from there.
    void PlayFromBar(int32_t bar)
    {
        ASSERT_NE(app->SongPlayer(), nullptr);
        app->SeekSong(song->GetBarStartInTicks(bar));
        ASSERT_EQ(app->SongPlayerDisplayPositionTick(), song->GetBarStartInTicks(bar));
    }
    std::string Toast() { return scene.root.GetToast().Text(); }

    MemoryClipboard clipboard;
};

TEST_F(SequencerClipboardTest, PasteGoesToThePlayBarReplacesWhatIsThereAndIsCutBeforeTheNextAndTheEnd)
{
    // Bass: 4 bars at 1, 2 bars at 12. The 4-bar instance is copied.
    Bass().CreatePatternInstance(Bass().CreatePattern(), 12, 2);
    Select(Bass(), 0);
    ASSERT_TRUE(seq->CanCopy());
    seq->Copy();
    EXPECT_EQ(Toast(), Sequencer::PatternsCopiedToast.Value());
    EXPECT_TRUE(seq->CanPaste());
    EXPECT_EQ(Steps(), 0) << "copying changes nothing";
    // Cleared so that the selection found after a paste can come from the paste alone, and so that
    // an undo has an empty one to return to.
    seq->ClearSelection(true);

    struct Case {
        const char* name;
        int32_t playBar;
        Layout bassAfter;
    };
    // The copy is 4 bars long. At 10 it has 12 - 10 = 2 bars before the next instance, and at 15
    // there is 16 - 15 = 1 bar left in the song. At 2 it starts inside the instance at 1, which is
    // removed whole and not shortened.
    const std::vector<Case> cases = {
        {"free bars take the whole copy", 6, {{1, 4}, {6, 4}, {12, 2}}},
        {"two bars before the next instance", 10, {{1, 4}, {10, 2}, {12, 2}}},
        {"one bar before the song's end", 15, {{1, 4}, {12, 2}, {15, 1}}},
        {"inside an instance, which goes", 2, {{2, 4}, {12, 2}}},
    };
    UndoRedoManager& undo = *app->UndoRedoManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFromBar(c.playBar);
        const int32_t hashBefore = ProjectHash();
        const int32_t position = undo.Index();
        seq->Paste();
        Refresh();
        ASSERT_EQ(undo.Index(), position + 1);
        EXPECT_EQ(undo.UndoScope(), TransactionScope::Song);
        EXPECT_EQ(LayoutOf(Bass()), c.bassAfter);
        // The clip's pattern is matched with the one still in the track, so no third pattern
        // appears, even when the paste removes the source instance.
        EXPECT_EQ(Bass().Patterns().size(), 2u) << "the pasted pattern is the bass's own again";
        ASSERT_EQ(seq->SelectedPatternInstances().Size(), 1u);
        EXPECT_EQ(seq->GetPatternInstance(seq->SelectedPatternInstances().Entries()[0].first)->Bar, c.playBar);
        ExpectUndoAndRedoGiveBack(hashBefore);
        undo.Undo();
        Refresh();
        EXPECT_FALSE(seq->AnyPatternsSelected());
    }
}

TEST_F(SequencerClipboardTest, CopyTakesInstancesStartingInTheRangeAtFullLengthOnAbsoluteRows)
{
    // Lead: 0 (2 bars), 4 (1), 6 (3); bass: 1 (4). Selecting bass at 1 and
    // lead at 4 spans bars 1..4: lead's instance at 0 starts before and
    // stays behind, bass keeps its four bars.
    Select(Bass(), 0);
    Select(Lead(), 1);
    seq->Copy();
    // Both tracks are emptied so that the layouts below show the pasted instances and nothing
    // else.
    Lead().PatternInstances().clear();
    Bass().PatternInstances().clear();
    PlayFromBar(8);
    seq->Paste();
    Refresh();
    // The copied range starts at bar 1 and the play bar is 8, a shift of 7: the instance at 4 goes
    // to 11 and the bass one to 8.
    EXPECT_EQ(LayoutOf(Lead()), (Layout{{11, 1}}));
    EXPECT_EQ(LayoutOf(Bass()), (Layout{{8, 4}}));
    EXPECT_TRUE(lead->Tracks()[1]->PatternInstances().empty()) << "rows keep their numbers";
}

TEST_F(SequencerClipboardTest, OnlyRowsOfTheSameKindTakeAPasteAndAnUnchangedPasteLeavesNoStep)
{
    Select(Bass(), 0);
    seq->Copy();
    seq->ClearSelection(true);
    // The clip remembers this row number and not the track, so whatever lies on the row later is
    // where the paste goes.
    const int32_t bassRow = seq->GetRowForTrack(&Bass());
    // The bass row becomes an automation track of the lead, then a channel
    // without tracks.
    lead->CreateAutomationTrack(*lead, *lead->Parameters().Find(ChannelParameters::Volume));
    // The added lead track pushes the rows below it down by one, which puts it on the row the bass
    // had.
    seq->RecreateControls(nullptr);
    ASSERT_EQ(seq->RowTrack(bassRow)->TypeName(), TrackType::Automation);
    const int32_t hashBefore = ProjectHash();
    seq->Paste();
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(ProjectHash(), hashBefore);

    // Takes the automation track, last in the list, away again, so the row goes back to the bass
    // channel, which then loses its own track.
    lead->DetachTrack(lead->Tracks().back().get());
    bass->DetachTrack(&Bass());
    seq->RecreateControls(nullptr);
    ASSERT_EQ(seq->RowTrack(bassRow), nullptr);
    seq->Paste();
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SequencerClipboardTest, BarsAloneCopyTheirTimeSignaturesAndAlwaysLeaveAStep)
{
    song->SetBarCustomTimeSignature(2, TimeSignature(3, 4));
    song->SetBarCustomTimeSignature(11, TimeSignature(7, 8));
    song->SetBarCustomTimeSignature(12, TimeSignature(7, 8));
    // The end is exclusive: bars 2 and 3 are selected, one with a signature of its own and one
    // without.
    seq->SetSelectionRect(2, 4, true); // a time selection: bars and instances
    seq->ClearSelectionRect();
    seq->ClearSelection(false);        // keep only the bars
    ASSERT_TRUE(seq->CanCopy());
    // Cutting needs instances; bars alone can just be copied.
    EXPECT_FALSE(seq->CanCut());
    seq->Copy();
    PlayFromBar(10);
    const std::vector<uint8_t> before = ProjectBytes();
    seq->Paste();
    Refresh();
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(song->BarHasCustomTimeSignature(10));
    EXPECT_EQ(song->GetTimeSignatureForBar(10), TimeSignature(3, 4));
    // Bars 2 and 3 land on 10 and 11. Bar 11 had 7/8 and loses it, while bar 12 lies past the two
    // pasted bars and keeps its own.
    EXPECT_FALSE(song->BarHasCustomTimeSignature(11)) << "a bar copied without one clears it";
    EXPECT_TRUE(song->BarHasCustomTimeSignature(12));
    EXPECT_EQ(seq->SelectedBarSettings(), (std::set<int32_t>{10, 11}));
    EXPECT_FALSE(seq->AnyPatternsSelected());
    app->UndoRedoManager()->Undo();
    EXPECT_EQ(ProjectBytes(), before);

    // Pasting the same signatures again changes nothing but still counts.
    seq->Paste();
    seq->Paste();
    // The undo took the count back to 0, so these are the two pastes just made, the second without
    // any effect on the song.
    EXPECT_EQ(Steps(), 2);
}

TEST_F(SequencerClipboardTest, CutCopiesThenDeletesInOneStep)
{
    Select(Lead(), 2);
    seq->Cut();
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LayoutOf(Lead()), (Layout{{0, 2}, {4, 1}}));
    PlayFromBar(12);
    seq->Paste();
    Refresh();
    // The instance cut from bar 6 comes back with its three bars, so the copy was taken before the
    // delete.
    EXPECT_EQ(LayoutOf(Lead()), (Layout{{0, 2}, {4, 1}, {12, 3}}));
}

TEST_F(SequencerClipboardTest, ADamagedClipIsGivenBackWithoutAStepOrAHeldLock)
{
    // A row count far beyond what the clip holds.
    clipboard.stored = Clipboard::MakeBlob({0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, Clipboard::GuidPatterns, 0);
    std::optional<std::vector<TimeSignature>> signatures;
    // Loading the clip directly has to throw; otherwise the quiet paste below would say nothing
    // about how errors are handled.
    ASSERT_THROW(Clipboard::LoadAndMergePatterns(*song, signatures), CorruptedDataError);
    // The damage is not noticed at this point, so it comes to light in the middle of the paste.
    ASSERT_TRUE(seq->CanPaste());
    Select(Lead(), 1);
    song->SetBarCustomTimeSignature(3, TimeSignature(5, 8));
    seq->SetSelectionRect(3, 4, false);
    const std::vector<uint8_t> before = ProjectBytes();
    // Taken after the selections above, so that the comparison has an instance and a bar range to
    // lose.
    const std::vector<uint8_t> view = ViewBytes(false);
    Log::ClearLastMessages();

    seq->Paste();
    Refresh();
    EXPECT_EQ(Steps(), 0);
    // The failed paste has to end its transaction and release the player lock; with either one
    // left behind, the next edit could not run.
    EXPECT_FALSE(app->UndoRedoManager()->HasTransactionInProgress());
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    EXPECT_EQ(ProjectBytes(), before);
    EXPECT_EQ(ViewBytes(false), view) << "the selection is given back";
    EXPECT_FALSE(Log::GetLastMessage(LogSeverity::Error).empty());
    ASSERT_NE(app->SongPlayer(), nullptr) << "the players came back";

    // The program goes on: an ordinary edit still works.
    seq->Delete();
    // The delete has something to work on because the failed paste gave the selection back.
    EXPECT_EQ(Steps(), 1);
}

} // namespace
} // namespace ostra::testing
