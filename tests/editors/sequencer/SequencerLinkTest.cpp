/*
 * Checks how deleting, linking and unlinking change the patterns behind the selected instances,
 * and what that leaves in the selection, the undo stack and the messages. A selected instance is
 * named by a key made of track id and index, and the indices shift when an earlier instance goes.
 * A typical test selects instances, takes the project hash, runs one sequencer command, compares
 * steps and pattern pointers, and then undoes and redoes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SequencerFixture.h"
#include "app/OstraStudio.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/SampleChannel.h"
#include "model/song/SamplePattern.h"
#include "model/song/SampleTrack.h"
#include "platform/log/Log.h"

namespace ostra::testing {
namespace {

// Deleting one instance, linking and unlinking.
class SequencerLinkTest : public SequencerTest {
protected:
    // Looks the track up through its channel on each call, so a test keeps no track pointer of its
    // own across an undo. The channel must have a track.
    Track& Lead() const { return *lead->Tracks()[0]; }
    Track& Bass() const { return *bass->Tracks()[0]; }
    void Select(Track& track, std::initializer_list<int32_t> indices)
    {
        // Adds to what is already selected; a test that wants only these instances clears the
        // selection first.
        for (int32_t index : indices)
            seq->AddPatternInstanceToSelection(MakeInstanceKey(track.Id(), index));
    }
    Pattern* PatternAt(const Track& track, size_t index) const { return track.PatternInstances()[index].Pattern; }
    std::string Toast() { return scene.root.GetToast().Text(); }
};

TEST_F(SequencerLinkTest, DeletingOneInstanceRenumbersTheSelectedKeysAfterIt)
{
    // Adds a fourth instance, index 3, at bar 12. When index 2 is deleted below it moves down, so
    // the selected key 3 has to become 2 while the bass key stays as it is.
    Lead().CreatePatternInstance(Lead().CreatePattern(), 12, 1);
    Select(Lead(), {0, 1, 3});
    Select(Bass(), {0});
    std::vector<Track*> changed;
    const int token = app->PatternInstancesIndicesChanged.Subscribe([&](Track* t) { changed.push_back(t); });
    const int32_t before = ProjectHash();

    seq->DeleteSinglePattern(MakeInstanceKey(Lead().Id(), 2));
    app->PatternInstancesIndicesChanged.Unsubscribe(token);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(app->UndoRedoManager()->UndoScope(), TransactionScope::Track);
    EXPECT_EQ(changed, std::vector<Track*>{&Lead()});
    ASSERT_EQ(Lead().PatternInstances().size(), 3u);
    EXPECT_EQ(Lead().PatternInstances()[2].Bar, 12);
    std::vector<uint64_t> keys;
    for (const auto& [key, value] : seq->SelectedPatternInstances().Entries())
        keys.push_back(key);
    // The order counts too: the renumbered key keeps its place before the bass.
    EXPECT_EQ(keys, (std::vector<uint64_t>{MakeInstanceKey(Lead().Id(), 0), MakeInstanceKey(Lead().Id(), 1),
                                           MakeInstanceKey(Lead().Id(), 2), MakeInstanceKey(Bass().Id(), 0)}));
    ExpectUndoAndRedoGiveBack(before);

    // The deleted one itself leaves the selection.
    seq->ClearSelection(true);
    Select(Lead(), {0});
    seq->DeleteSinglePattern(MakeInstanceKey(Lead().Id(), 0));
    EXPECT_FALSE(seq->AnyPatternsSelected());
}

TEST_F(SequencerLinkTest, LinkCountsTheInstancesItRepointsAndANoopLinkLeavesNoStep)
{
    // Instances 0 and 1 share the verse; instance 2 has an empty pattern of
    // its own, identical to the (empty) verse.
    struct Case {
        const char* name;
        std::vector<int32_t> selection;
        int32_t steps;
        std::string toast;
    };
    // The order of the cases matters. The first leaves instance 2 linked to the verse, and the
    // second, which selects only 0 and 1, still expects that link.
    const std::vector<Case> cases = {
        {"different patterns, same content", {0, 2}, 1, Sequencer::PatterMergedFormatToast.Format(1)},
        {"already shared", {0, 1}, 0, Sequencer::NoPatterMergedToast.Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->UndoRedoManager()->Clear();
        seq->ClearSelection(true);
        for (int32_t index : c.selection)
            Select(Lead(), {index});
        const int32_t before = ProjectHash();
        seq->MergeSelectionIdenticalPatterns();
        EXPECT_EQ(Steps(), c.steps);
        // A link that finds nothing to do must not leave its transaction open.
        EXPECT_FALSE(app->UndoRedoManager()->HasTransactionInProgress());
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(PatternAt(Lead(), 2), PatternAt(Lead(), 0));
        if (c.steps > 0)
            ExpectUndoAndRedoGiveBack(before);
        else
            EXPECT_EQ(ProjectHash(), before);
    }
}

TEST_F(SequencerLinkTest, UnlinkGivesSharedPatternsACopyAndAlwaysLeavesAStep)
{
    Select(Lead(), {0, 1});
    const int32_t before = ProjectHash();
    seq->MakeSelectedPatternsUnique();
    EXPECT_EQ(Steps(), 1);
    EXPECT_NE(PatternAt(Lead(), 0), PatternAt(Lead(), 1));
    // Two patterns become three: instance 0 gets a copy, after which instance 1 is the verse's
    // only user and needs none.
    EXPECT_EQ(Lead().Patterns().size(), 3u) << "the second instance keeps the verse, now unshared";
    EXPECT_EQ(PatternAt(Lead(), 0)->NameIndex(), 2) << "the copy takes the lowest free name index";
    EXPECT_EQ(seq->SelectedPatternInstances().Size(), 2u);
    ExpectUndoAndRedoGiveBack(before);

    // Nothing shared: an unchanged step all the same.
    seq->ClearSelection(true);
    Select(Lead(), {2});
    const int32_t unchanged = ProjectHash();
    seq->MakeSelectedPatternsUnique();
    // Counted on top of the first step, which the undo and redo above left in place.
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(ProjectHash(), unchanged);
}

TEST_F(SequencerLinkTest, UnlinkOnAFullTrackLeavesTheInstanceLinkedAndSaysWhy)
{
    // CreatePattern gives null once the track can take no more, which ends the loop.
    while (Lead().CreatePattern()) {
    }
    app->UndoRedoManager()->Clear();
    Log::ClearLastMessages();
    Select(Lead(), {0});
    seq->MakeSelectedPatternsUnique();
    EXPECT_EQ(PatternAt(Lead(), 0), PatternAt(Lead(), 1));
    EXPECT_NE(PatternAt(Lead(), 0), nullptr);
    EXPECT_NE(Log::GetLastMessage(LogSeverity::Warning).find("Lead"), std::string::npos);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(SequencerLinkTest, SamplePatternsTakeANewPatternOfTheTrackWhereACopyIsNeeded)
{
    // Sample patterns carry no content; the model's copy of one is none.
    Channel* drums = song->CreateChannel(ChannelType::Sample, "Drums");
    // Works whether or not a new sample channel comes with a track.
    SampleTrack* track = static_cast<SampleChannel*>(drums)->Tracks().empty()
                             ? static_cast<SampleChannel*>(drums)->CreateSampleTrack()
                             : drums->Tracks()[0]->AsSample();
    SampleTrack* other = static_cast<SampleChannel*>(drums)->CreateSampleTrack();
    // The tracks were added straight to the model, and GetRowForTrack below needs rows for them.
    seq->RecreateControls(nullptr);
    Pattern* clip = track->CreateSamplePattern();
    track->CreatePatternInstance(clip, 0, 1);
    track->CreatePatternInstance(clip, 2, 1);

    Select(*track, {0, 1});
    seq->MakeSelectedPatternsUnique();
    EXPECT_NE(PatternAt(*track, 0), PatternAt(*track, 1));
    EXPECT_NE(PatternAt(*track, 0), nullptr);

    // Duplicated, and moved to the other sample track.
    seq->ClearSelection(true);
    Select(*track, {1});
    // No rows down and three bars on, as a copy with its own pattern: the instance at bar 2 gives
    // a third one at bar 5.
    seq->MoveOrCopySelection(0, 3, true, true);
    ASSERT_EQ(track->PatternInstances().size(), 3u);
    EXPECT_NE(PatternAt(*track, 2), nullptr);
    EXPECT_NE(PatternAt(*track, 2), PatternAt(*track, 1));
    seq->ClearSelection(true);
    Select(*track, {0});
    // The first number is the distance in rows. A pattern belongs to one track, so the moved
    // instance needs a pattern of the other track, and the source goes from three instances to
    // two.
    seq->MoveOrCopySelection(seq->GetRowForTrack(other) - seq->GetRowForTrack(track), 0, false, false);
    ASSERT_EQ(other->PatternInstances().size(), 1u);
    EXPECT_EQ(PatternAt(*other, 0)->Track(), other);
    EXPECT_EQ(track->PatternInstances().size(), 2u);
}

} // namespace
} // namespace ostra::testing
