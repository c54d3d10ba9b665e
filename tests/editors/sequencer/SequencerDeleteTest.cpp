/*
 * Deletes selected pattern instances and bars and checks the remaining layout, the change notices
 * and the undo history. The table test runs its cases on one project: each case selects by track
 * id and index, deletes, goes through undo and redo, and ends undone so the next finds the
 * starting song. The second test covers an empty selection and a selection that includes bars.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SequencerFixture.h"
#include "app/OstraStudio.h"

namespace ostra::testing {
namespace {

class SequencerDeleteTest : public SequencerTest {
protected:
    // (bar, length) of each instance of a track.
    static std::vector<std::pair<int32_t, int32_t>> Layout(const Track& track)
    {
        std::vector<std::pair<int32_t, int32_t>> bars;
        for (const PatternInstance& instance : track.PatternInstances())
            bars.emplace_back(instance.Bar, instance.Len);
        return bars;
    }
};

TEST_F(SequencerDeleteTest, DeletingSelectedInstancesIsOneStepWhoseUndoAndRedoGiveTheExactSongs)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> selection; // (0 lead / 1 bass, instance index)
        std::vector<std::pair<int32_t, int32_t>> leadAfter, bassAfter;
    };
    // The lead starts as (0, 2), (4, 1), (6, 3) and the bass as (1, 4). Removing lead index 1 in
    // the first case therefore leaves (0, 2), (6, 3).
    const std::vector<Case> cases = {
        {"one", {{0, 1}}, {{0, 2}, {6, 3}}, {{1, 4}}},
        {"all of a track, out of order", {{0, 2}, {0, 0}, {0, 1}}, {}, {{1, 4}}},
        {"across tracks", {{1, 0}, {0, 0}}, {{4, 1}, {6, 3}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched anew for each case, because the undo that ended the case before replaced the
        // tracks.
        Track* tracks[] = {lead->Tracks()[0].get(), bass->Tracks()[0].get()};
        const std::vector<uint8_t> before = ProjectBytes();
        const int32_t hashBefore = ProjectHash();
        std::vector<Track*> changed;
        const int token = app->PatternInstancesIndicesChanged.Subscribe([&](Track* t) { changed.push_back(t); });
        seq->ClearSelection(true); // the undo before gave its selection back
        for (auto [row, index] : c.selection)
            seq->AddPatternInstanceToSelection(MakeInstanceKey(tracks[row]->Id(), index));
        // Each case starts from the undone state of the one before.
        UndoRedoManager& undo = *app->UndoRedoManager();
        const int32_t position = undo.Index();
        seq->Delete();
        // Dropped before the undo and redo, so changed holds the notices of Delete alone: one per
        // removed instance, even when three share a track.
        app->PatternInstancesIndicesChanged.Unsubscribe(token);
        ASSERT_EQ(undo.Index(), position + 1);
        // From the second case on, an undone step still lies ahead of the position. Delete has to
        // replace it, so the count is position + 1 instead of growing with each case.
        ASSERT_EQ(Steps(), position + 1);
        EXPECT_EQ(changed.size(), c.selection.size());
        EXPECT_FALSE(seq->AnyPatternsSelected());
        EXPECT_EQ(Layout(*tracks[0]), c.leadAfter);
        EXPECT_EQ(Layout(*tracks[1]), c.bassAfter);
        const std::vector<uint8_t> after = ProjectBytes();
        const int32_t hashAfter = ProjectHash();
        EXPECT_NE(hashAfter, hashBefore);

        undo.Undo();
        EXPECT_EQ(ProjectBytes(), before);
        EXPECT_EQ(ProjectHash(), hashBefore);
        undo.Redo();
        EXPECT_EQ(ProjectBytes(), after);
        EXPECT_EQ(ProjectHash(), hashAfter);
        undo.Undo();
        Refresh();
    }
}

TEST_F(SequencerDeleteTest, NothingSelectedLeavesNoStepAndBarsGoWithTheInstances)
{
    seq->Delete();
    EXPECT_EQ(Steps(), 0);
    seq->SelectAll();
    ASSERT_TRUE(seq->AnyBarSettingsSelected());
    // Bars and instances are selected together here, and one step has to cover both.
    seq->Delete();
    EXPECT_EQ(Steps(), 1);
    EXPECT_FALSE(seq->AnyBarSettingsSelected());
    EXPECT_TRUE(lead->Tracks()[0]->PatternInstances().empty());
    // The patterns stay in their tracks for the undo history and the picker.
    EXPECT_EQ(lead->Tracks()[0]->Patterns().size(), 2u);
}

} // namespace
} // namespace ostra::testing
