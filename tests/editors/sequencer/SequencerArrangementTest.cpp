/*
 * Checks MoveOrCopySelection, which shifts the selected pattern instances by a number of rows and
 * bars, either moving or copying them. Instances are selected by a key made of track id and index,
 * and the outcome is read back as (bar, length) layouts, pattern counts and the new selection. An
 * edit has to be a single undo step that can be undone and redone exactly. The remaining tests
 * cover edits that do nothing, rows that cannot take the instance, time signatures, value ranges
 * and a full target track.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SequencerFixture.h"
#include "app/OstraStudio.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/PianoRollPattern.h"
#include "platform/log/Log.h"

namespace ostra::testing {
namespace {

using Layout = std::vector<std::pair<int32_t, int32_t>>;

class SequencerArrangementTest : public SequencerTest {
protected:
    static Layout LayoutOf(const Track& track) { return InstanceLayout(track); }
    // The three piano-roll tracks, by name in the cases.
    Track& Tracks(int which) const
    {
        // Numbers other than 0 and 1 give the bass track.
        switch (which) {
        case 0:
            return *lead->Tracks()[0];
        case 1:
            return *lead->Tracks()[1];
        default:
            return *bass->Tracks()[0];
        }
    }
    // Takes (track number, index in that track) pairs and starts from an empty selection. The
    // order is kept, and the cases below measure their row delta from the first pair.
    void Select(const std::vector<std::pair<int, int>>& instances)
    {
        seq->ClearSelection(true);
        for (auto [track, index] : instances)
            seq->AddPatternInstanceToSelection(MakeInstanceKey(Tracks(track).Id(), index));
    }
    // (track, bar) of every selected instance, in selection order.
    std::vector<std::pair<int32_t, int32_t>> SelectedPlaces() const
    {
        std::vector<std::pair<int32_t, int32_t>> places;
        // The key holds an index and not a bar, so the instance is looked up to learn where it now
        // sits.
        for (const auto& [key, value] : seq->SelectedPatternInstances().Entries())
            places.emplace_back(InstanceKeyTrackId(key), seq->GetPatternInstance(key)->Bar);
        return places;
    }
    int32_t RowOf(int which) const { return seq->GetRowForTrack(&Tracks(which)); }
};

TEST_F(SequencerArrangementTest, MovesAndCopiesAreOneStepWhoseUndoAndRedoGiveTheExactSongs)
{
    // Lead: verse at 0 (2 bars) and 4 (1 bar), another pattern at 6 (3
    // bars); lead's second track is empty; bass: one pattern at 1 (4 bars).
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> selection;
        int targetTrack; // the row delta is taken from the first selected track to this one
        int32_t barDelta;
        // Without copy the sources go away. With copy, duplicate decides whether the copies share
        // the pattern or get a clone of it.
        bool copy, duplicate;
        Layout lead, second, bass;
        size_t leadPatterns, secondPatterns;
        std::vector<std::pair<int, int32_t>> selectedAfter; // (track, bar)
    };
    // Some results by the numbers: the bass instance at 1 copied to 2 is left with 2 - 1 = 1 bar.
    // The verse's two instances share one clone on the second track, hence one pattern there.
    // Moving by -2 loses the instance at 0 and brings the one at 4 to 2, so the verse is still in
    // use and lead keeps two patterns. The instance at 6 moved by 9 starts at 15 and keeps one of
    // its three bars, as the song has 16.
    const std::vector<Case> cases = {
        {"move right along the row", {{0, 2}}, 0, 2, false, false, {{0, 2}, {4, 1}, {8, 3}}, {}, {{1, 4}}, 2, 0,
         {{0, 8}}},
        {"move onto an instance replaces it and shortens to the next",
         {{0, 0}},
         0,
         4,
         false,
         false,
         {{4, 2}, {6, 3}},
         {},
         {{1, 4}},
         2,
         0,
         {{0, 4}}},
        {"a linked copy over its own source shortens the source", {{2, 0}}, 2, 1, true, false, {{0, 2}, {4, 1}, {6, 3}},
         {}, {{1, 1}, {2, 4}}, 2, 0, {{2, 2}}},
        {"an independent copy to another track clones once per pattern",
         {{0, 0}, {0, 1}},
         1,
         0,
         true,
         true,
         {{0, 2}, {4, 1}, {6, 3}},
         {{0, 2}, {4, 1}},
         {{1, 4}},
         2,
         1,
         {{1, 0}, {1, 4}}},
        {"a move to another track takes a clone and drops the unused source", {{0, 2}}, 1, 0, false, false,
         {{0, 2}, {4, 1}}, {{6, 3}}, {{1, 4}}, 1, 1, {{1, 6}}},
        {"a move before bar 0 loses what falls outside", {{0, 0}, {0, 1}}, 0, -2, false, false, {{2, 1}, {6, 3}}, {},
         {{1, 4}}, 2, 0, {{0, 2}}},
        {"a move past the end is cut at the song's end", {{0, 2}}, 0, 9, false, false, {{0, 2}, {4, 1}, {15, 1}}, {},
         {{1, 4}}, 2, 0, {{0, 15}}},
    };
    UndoRedoManager& undo = *app->UndoRedoManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Refresh();
        const int32_t firstTrack = c.selection.front().first;
        // Rows are asked from the sequencer, since tracks do not have to lie on neighbouring rows.
        const int32_t rowDelta = RowOf(c.targetTrack) - RowOf(firstTrack);
        Select(c.selection);
        const int32_t hashBefore = ProjectHash();
        const int32_t position = undo.Index();
        seq->MoveOrCopySelection(rowDelta, c.barDelta, c.copy, c.duplicate);
        // Asserted, because the Undo at the end of the loop would otherwise take back something
        // else and spoil the cases that follow.
        ASSERT_EQ(undo.Index(), position + 1);
        // Moving instances between two tracks still counts as track scope; the scope becomes the
        // song when bar settings move along.
        EXPECT_EQ(undo.UndoScope(), TransactionScope::Track);
        EXPECT_EQ(LayoutOf(Tracks(0)), c.lead);
        EXPECT_EQ(LayoutOf(Tracks(1)), c.second);
        EXPECT_EQ(LayoutOf(Tracks(2)), c.bass);
        EXPECT_EQ(Tracks(0).Patterns().size(), c.leadPatterns);
        EXPECT_EQ(Tracks(1).Patterns().size(), c.secondPatterns);
        std::vector<std::pair<int32_t, int32_t>> expectedSelection;
        for (auto [track, bar] : c.selectedAfter)
            expectedSelection.emplace_back(Tracks(track).Id(), bar);
        EXPECT_EQ(SelectedPlaces(), expectedSelection);
        ExpectUndoAndRedoGiveBack(hashBefore);
        // Puts the starting arrangement back, which the next case relies on.
        undo.Undo();
    }
}

TEST_F(SequencerArrangementTest, CopiesKeepThePatternOrCloneItAsAsked)
{
    Select({{0, 2}});
    // The copy lands at 6 + 4 = 10 and becomes the selection, so the second call starts from bar
    // 10 and not from 6.
    seq->MoveOrCopySelection(0, 4, true, false);
    const auto& instances = Tracks(0).PatternInstances();
    ASSERT_EQ(instances.size(), 4u);
    EXPECT_EQ(instances[3].Pattern, instances[2].Pattern) << "a linked copy shares its pattern";
    // The copy of the instance at 10 lands at 2, cut before the one at 4.
    seq->MoveOrCopySelection(0, -8, true, true);
    ASSERT_EQ(instances.size(), 5u);
    // In bar order the instances are now at 0, 2, 4, 6 and 10, so index 1 is the new copy and
    // index 4 its source. Three bars from 2 would reach 5, hence the cut to 4 - 2 = 2.
    EXPECT_EQ(instances[1].Bar, 2);
    EXPECT_EQ(instances[1].Len, 2);
    EXPECT_NE(instances[1].Pattern, instances[4].Pattern) << "an independent copy has a pattern of its own";
    EXPECT_EQ(Tracks(0).Patterns().size(), 3u);
}

TEST_F(SequencerArrangementTest, NothingToDoLeavesNoStep)
{
    Select({{0, 0}});
    // A shift by no rows and no bars ends without a step, even with an instance selected.
    seq->MoveOrCopySelection(0, 0, false, false);
    EXPECT_EQ(Steps(), 0);
    seq->ClearSelection(true);
    seq->MoveOrCopySelection(0, 3, false, false);
    EXPECT_EQ(Steps(), 0) << "nothing selected gives no scope";
}

TEST_F(SequencerArrangementTest, ARowOfAnotherKindOrWithoutTrackTakesNothingAndAMoveLosesIt)
{
    const int32_t echoRow = seq->RowCount() - 1;
    ASSERT_EQ(seq->RowTrack(echoRow), nullptr) << "the effect channel has no track";
    Select({{2, 0}});
    seq->MoveOrCopySelection(echoRow - RowOf(2), 0, true, true);
    EXPECT_EQ(LayoutOf(Tracks(2)), (Layout{{1, 4}}));
    // The copy found no place, so there is nothing new to select, and the source is no longer
    // selected either.
    EXPECT_FALSE(seq->AnyPatternsSelected());
    Select({{2, 0}});
    seq->MoveOrCopySelection(echoRow - RowOf(2), 0, false, false);
    EXPECT_TRUE(Tracks(2).PatternInstances().empty());
    EXPECT_TRUE(Tracks(2).Patterns().empty()) << "the moved pattern went nowhere and is dropped";
}

TEST_F(SequencerArrangementTest, SelectedBarsCarryTheirTimeSignatureInOneSongStep)
{
    song->SetBarCustomTimeSignature(6, TimeSignature(3, 4));
    Select({{0, 2}});
    seq->SetSelectionRect(6, 7, false);
    seq->ClearSelectionRect();
    // A time selection selects the bar, then the instance is added.
    seq->SetSelectionRect(6, 7, true);
    seq->ClearSelectionRect();
    ASSERT_TRUE(seq->IsBarSettingsSelected(6));
    const int32_t hashBefore = ProjectHash();
    UndoRedoManager& undo = *app->UndoRedoManager();

    seq->MoveOrCopySelection(0, 2, false, false);
    // Time signatures belong to the song and not to a track, so the undo step has to cover the
    // song.
    EXPECT_EQ(undo.UndoScope(), TransactionScope::Song);
    Refresh();
    // The signature moves with the instance: bar 6 goes back to the song's own and bar 8 takes
    // over 3/4, along with the bar selection.
    EXPECT_FALSE(song->BarHasCustomTimeSignature(6));
    EXPECT_TRUE(song->BarHasCustomTimeSignature(8));
    EXPECT_EQ(song->GetTimeSignatureForBar(8), TimeSignature(3, 4));
    EXPECT_TRUE(seq->IsBarSettingsSelected(8));
    EXPECT_FALSE(seq->IsBarSettingsSelected(6));
    EXPECT_EQ(LayoutOf(Tracks(0)), (Layout{{0, 2}, {4, 1}, {8, 3}}));
    ExpectUndoAndRedoGiveBack(hashBefore);

    // A copy leaves the signature at its old bar too.
    undo.Undo();
    Refresh();
    // Measured with one 3/4 bar in the song. The copy makes a second one of 288 ticks instead of
    // 384, which is the 96 ticks missing below.
    const int32_t width = seq->VirtualSizeX();
    seq->MoveOrCopySelection(0, 2, true, false);
    Refresh();
    EXPECT_TRUE(song->BarHasCustomTimeSignature(6));
    EXPECT_TRUE(song->BarHasCustomTimeSignature(8));
    // One bar fewer than 4/4 by a beat: the song, and its scroll width, end sooner.
    EXPECT_EQ(seq->VirtualSizeX(), width - int32_t(96 / seq->TicksPerPixel()));
}

TEST_F(SequencerArrangementTest, AnAutomationCloneOnAnotherParameterIsLimitedToItsRange)
{
    // Volume (0..1 or so) automated, moved onto a track automating the
    // balance; a value outside the balance's range is brought inside.
    AutomationTrack* volume = bass->CreateAutomationTrack(*bass, *bass->Parameters().Find(ChannelParameters::Volume));
    AutomationTrack* balance =
        bass->CreateAutomationTrack(*bass, *bass->Parameters().Find(ChannelParameters::Balance));
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(balance, nullptr);
    // The tracks were added behind the sequencer's back; without new controls GetRowForTrack would
    // have no rows for them.
    seq->RecreateControls(nullptr);
    AutomationPattern* curve = volume->CreateAutomationPattern();
    const float maximum = balance->Parameter()->GetMaxValue(balance->ParameterProvider());
    // 100 above the balance's maximum, so the value has to change on the way. The volume pattern
    // itself takes it unchanged, as the last check shows.
    curve->AddVertex(0, maximum + 100.0f);
    volume->CreatePatternInstance(curve, 2, 1);
    seq->ClearSelection(true);
    seq->AddPatternInstanceToSelection(MakeInstanceKey(volume->Id(), 0));
    // Asks for an independent copy, so the limit is applied to the clone and the source can be
    // compared afterwards.
    seq->MoveOrCopySelection(seq->GetRowForTrack(balance) - seq->GetRowForTrack(volume), 0, true, true);
    ASSERT_EQ(balance->PatternInstances().size(), 1u);
    const AutomationPattern* moved = balance->PatternInstances()[0].Pattern->AsAutomation();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Vertices()[0].Value, maximum);
    EXPECT_EQ(curve->Vertices()[0].Value, maximum + 100.0f) << "the source keeps its values";
}

TEST_F(SequencerArrangementTest, AFullTargetTrackGivesTheEditBackAndLogsTheTrack)
{
    Track& second = Tracks(1);
    // CreatePattern returns null once the track holds MaxPatterns, which ends the loop.
    while (second.CreatePattern()) {
    }
    ASSERT_EQ(second.Patterns().size(), size_t(Track::MaxPatterns));
    app->UndoRedoManager()->Clear();
    Log::ClearLastMessages();
    const int32_t hashBefore = ProjectHash();
    // Both ways need room for a clone: a move to another track takes one too, so it fails on a
    // full track just as the copy does.
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        Select({{0, 2}});
        seq->MoveOrCopySelection(RowOf(1) - RowOf(0), 0, copy, copy);
        EXPECT_EQ(Steps(), 0);
        // An edit given up halfway must not leave its transaction open, or later edits would run
        // into it.
        EXPECT_FALSE(app->UndoRedoManager()->HasTransactionInProgress());
        EXPECT_EQ(ProjectHash(), hashBefore) << "the moved instance stays where it was";
        EXPECT_EQ(LayoutOf(Tracks(0)), (Layout{{0, 2}, {4, 1}, {6, 3}}));
        EXPECT_EQ(seq->SelectedPatternInstances().Size(), 1u) << "the selection is given back";
        const std::string warning = Log::GetLastMessage(LogSeverity::Warning);
        // The warning has to name the track by id and by its channel, so that the user can tell
        // which one is full.
        EXPECT_NE(warning.find("track " + std::to_string(second.Id())), std::string::npos) << warning;
        EXPECT_NE(warning.find("Lead"), std::string::npos) << warning;
    }
}

} // namespace
} // namespace ostra::testing
