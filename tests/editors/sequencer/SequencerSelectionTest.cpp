/*
 * Checks what the sequencer holds as selected (instance keys, bars, a rectangle and a channel) and
 * how that state is saved and restored. Setting a rectangle fills the keys, and the bars too when
 * it has no rows; later model changes can leave keys that point nowhere, which SanitizeSelection
 * or a load removes. The byte tests go through the same Serialize call for saving, loading and
 * hashing, with a flag that includes or leaves out scroll, zoom and follow mode.
 */
#include <gtest/gtest.h>

#include "SequencerFixture.h"
#include "model/project/ProjectLoadBuffer.h"

namespace ostra::testing {
namespace {

TEST_F(SequencerTest, ARectangleSelectsInstancesReachingIntoItAndOnlyTimeSelectsBars)
{
    Track* leadTrack = lead->Tracks()[0].get();
    Track* bassTrack = bass->Tracks()[0].get();
    const int32_t leadRow = seq->GetRowForTrack(leadTrack);
    const int32_t bassRow = seq->GetRowForTrack(bassTrack);
    // Bars 1..4 over the lead's first track only: the instance at bar 0
    // reaches in, the one at bar 4 starts outside.
    seq->SetSelectionRect(1, 4, leadRow, leadRow + 1, true);
    // Both ranges leave out their end, so bar 4 and the row after the lead's first are outside. A
    // rectangle limited to certain rows selects no bars.
    ASSERT_EQ(seq->SelectedPatternInstances().Size(), 1u);
    EXPECT_TRUE(seq->IsPatternInstanceSelected(MakeInstanceKey(leadTrack->Id(), 0)));
    EXPECT_FALSE(seq->AnyBarSettingsSelected());

    // Without rows the rectangle covers time only and selects bars as well: 1 to 4, with the end
    // bar 5 left out.
    seq->SetSelectionRect(1, 5, true);
    EXPECT_TRUE(seq->IsSelectionRectValidAndTimeOnly());
    EXPECT_TRUE(seq->IsPatternInstanceSelected(MakeInstanceKey(leadTrack->Id(), 0)));
    EXPECT_TRUE(seq->IsPatternInstanceSelected(MakeInstanceKey(leadTrack->Id(), 1)));
    EXPECT_TRUE(seq->IsPatternInstanceSelected(MakeInstanceKey(bassTrack->Id(), 0)));
    EXPECT_EQ(seq->SelectedBarSettings(), (std::set<int32_t>{1, 2, 3, 4}));
    (void)bassRow;

    // Escape empties the selection and keeps the rectangle.
    seq->GrabKeyboardFocus();
    KeyEventArgs escape(Keys::Escape, ModifierKeys::None, false, 0);
    seq->SendKeyDown(escape);
    EXPECT_FALSE(seq->AnyPatternsSelected());
    EXPECT_FALSE(seq->AnyBarSettingsSelected());
    EXPECT_TRUE(seq->IsSelectionRectValid());

    // An empty range of bars makes the rectangle invalid, and its first row then reads -1.
    seq->SetSelectionRect(3, 3, true);
    EXPECT_FALSE(seq->IsSelectionRectValid());
    EXPECT_EQ(seq->SelectionRectRowMin(), -1);
}

TEST_F(SequencerTest, SelectionRelationsAndSanitizing)
{
    Track* leadTrack = lead->Tracks()[0].get();
    const uint64_t first = MakeInstanceKey(leadTrack->Id(), 0);
    const uint64_t second = MakeInstanceKey(leadTrack->Id(), 1); // same pattern as the first
    const uint64_t third = MakeInstanceKey(leadTrack->Id(), 2);
    seq->AddPatternInstanceToSelection(first);
    EXPECT_TRUE(seq->IsPatternInstanceOfSelected(first)); // shared within its track
    EXPECT_TRUE(seq->IsPatternInstanceOfSelected(second));
    EXPECT_FALSE(seq->IsPatternInstanceOfSelected(third));
    EXPECT_TRUE(seq->CanCopy());
    EXPECT_TRUE(seq->CanDelete());

    seq->SelectAll();
    size_t instances = 0;
    for (const auto& channel : song->Channels())
        for (const auto& track : channel->Tracks())
            instances += track->PatternInstances().size();
    EXPECT_EQ(seq->SelectedPatternInstances().Size(), instances);
    EXPECT_EQ(seq->SelectedBarSettings().size(), 16u);

    // Both changes go straight to the model, so the selection still holds the key of instance 2
    // and bars 10 to 15 until SanitizeSelection drops them. Bars count from 0, so 9 is the last of
    // ten.
    leadTrack->DeletePatternInstance(2);
    song->SetLengthInBars(10);
    seq->SanitizeSelection();
    EXPECT_FALSE(seq->IsPatternInstanceSelected(third));
    EXPECT_TRUE(seq->IsPatternInstanceSelected(second));
    EXPECT_EQ(*seq->SelectedBarSettings().rbegin(), 9);
}

TEST_F(SequencerTest, SelectedChannelKeepsInstrumentsAndReportsEveryChoice)
{
    std::vector<std::pair<Channel*, Track*>> reported;
    const int token = app->SelectedChannelChanged.Subscribe(
        [&reported](Channel* c, Track* t) { reported.emplace_back(c, t); });
    seq->SetSelectedChannel(bass, bass->Tracks()[0].get());
    EXPECT_EQ(seq->SelectedChannel(), bass);
    // The event is sent for this channel too, although the selected one stays the bass. Listeners
    // therefore get three reports for three calls.
    seq->SetSelectedChannel(effects, nullptr);
    EXPECT_EQ(seq->SelectedChannel(), bass); // not an instrument channel: the id stays
    seq->SetSelectedChannel(nullptr, nullptr);
    EXPECT_EQ(seq->SelectedChannel(), nullptr);
    app->SelectedChannelChanged.Unsubscribe(token);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[1].first, effects);
}

TEST_F(SequencerTest, ViewStateBytesAreStableAndRoundTrip)
{
    Track* leadTrack = lead->Tracks()[0].get();
    Track* bassTrack = bass->Tracks()[0].get();
    seq->AddPatternInstanceToSelection(MakeInstanceKey(bassTrack->Id(), 0));
    seq->AddPatternInstanceToSelection(MakeInstanceKey(leadTrack->Id(), 1));
    // The rectangle brings instances back into the selection, so they are dropped and the two keys
    // added again in a known order. ClearSelection(false) leaves the rectangle and bar 2 in place,
    // which the byte checks below count on.
    seq->SetSelectionRect(2, 3, true); // a time rectangle: selects again
    seq->ClearSelection(false);
    seq->AddPatternInstanceToSelection(MakeInstanceKey(bassTrack->Id(), 0));
    seq->AddPatternInstanceToSelection(MakeInstanceKey(leadTrack->Id(), 1));
    seq->SetZoomX(2.0f);
    seq->SetScrollX(123);
    seq->SetFollowMode(true);
    const std::vector<uint8_t> bytes = ViewBytes();

    // Song, channel, four rectangle values, then the map in insertion order.
    auto readInt = [&bytes](size_t at) {
        // Copies the bytes out because the offset need not be aligned for an int; at + 4 must stay
        // within the buffer.
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(readInt(0), song->Id());
    EXPECT_EQ(readInt(4), seq->SelectedChannelId());
    EXPECT_EQ(readInt(8), 2);
    EXPECT_EQ(readInt(12), 3);
    // The map's count. Each entry takes 12 bytes, so the bass entry starts at 28, the lead's at 40
    // with its index at 44, and the bars at 28 + 2 * 12 = 52.
    EXPECT_EQ(readInt(24), 2);
    EXPECT_EQ(readInt(28), bassTrack->Id());
    EXPECT_EQ(readInt(40), leadTrack->Id());
    EXPECT_EQ(readInt(44), 1);
    const size_t bars = 52;
    EXPECT_EQ(readInt(bars), 1);
    EXPECT_EQ(readInt(bars + 4), 2);
    EXPECT_EQ(readInt(bars + 8), 4 + 4 + 4 + 1 + 1); // the optional section's length
    // 78 bytes in all: 52 up to the bars, 12 for their count, the one bar and the section's
    // length, then the 14 bytes of the section itself.
    EXPECT_EQ(bytes.size(), bars + 12 + 14);

    // Another state, then the saved one read back in full.
    seq->ClearSelection(true);
    seq->SetZoomX(0.25f);
    seq->SetScrollX(0);
    seq->SetFollowMode(false);
    {
        ProjectLoadBuffer load(project, bytes, Project::CurrentVersion, ProjectBufferFlags::None);
        seq->Serialize(load, true);
    }
    EXPECT_EQ(ViewBytes(), bytes);

    // Without the view part the scroll, zoom and follow mode stay.
    seq->SetZoomX(0.5f);
    seq->SetFollowMode(false);
    seq->ClearSelection(true);
    {
        ProjectLoadBuffer load(project, bytes, Project::CurrentVersion, ProjectBufferFlags::None);
        // The bytes do hold the view part; reading with false leaves it unapplied and still
        // restores the selection.
        seq->Serialize(load, false);
    }
    EXPECT_FLOAT_EQ(seq->ZoomX(), 0.5f);
    EXPECT_FALSE(seq->FollowMode());
    EXPECT_EQ(seq->SelectedPatternInstances().Size(), 2u);

    // Hashing mixes the same values without the section's length.
    ProjectHashBuffer hashA, hashB;
    seq->Serialize(hashA, true);
    // One pixel of scroll is the only difference between the two hashes.
    seq->SetScrollX(seq->ScrollX() + 1);
    seq->Serialize(hashB, true);
    EXPECT_NE(hashA.Hash(), hashB.Hash());
}

TEST_F(SequencerTest, KeysLeftDanglingByALoadAreDropped)
{
    Track* leadTrack = lead->Tracks()[0].get();
    seq->AddPatternInstanceToSelection(MakeInstanceKey(leadTrack->Id(), 2));
    // Two ways for a key to dangle: this one names a track id that is not in the song, the other
    // an instance that exists when the bytes are taken and is deleted before they are read.
    seq->AddPatternInstanceToSelection(MakeInstanceKey(987654, 0));
    const std::vector<uint8_t> bytes = ViewBytes();
    leadTrack->DeletePatternInstance(2);
    ProjectLoadBuffer load(project, bytes, Project::CurrentVersion, ProjectBufferFlags::None);
    seq->Serialize(load, true);
    EXPECT_FALSE(seq->AnyPatternsSelected());
}

} // namespace
} // namespace ostra::testing
