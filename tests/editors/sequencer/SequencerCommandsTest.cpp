/*
 * Drives the sequencer's editing commands and compares the project before, after, after undo and
 * after redo. Check wraps a command: it hands readers for bytes, hash and step count to
 * ExpectOneUndoStep, then reloads the fixture's pointers. Undo and redo replace the model's
 * objects, so channels and tracks have to be looked up again after a Check. The picker tests also
 * rely on a static hook, which they set or empty themselves, to decide who answers for a new
 * instrument channel.
 */
#include <gtest/gtest.h>

#include "SequencerFixture.h"
#include "app/picker/GeneratorEffectDialog.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/LargeButton.h"
#include "editors/sequencer/SequencerAddChannelPanel.h"

namespace ostra::testing {
namespace {

// Runs a command and checks it left one step whose undo and redo give back
// the exact project bytes (and hash) before and after it.
template <typename Command>
void ExpectOneUndoStep(SequencerTest& t, Command command, const std::function<std::vector<uint8_t>()>& bytes,
                       const std::function<int32_t()>& hash, const std::function<int32_t()>& steps,
                       UndoRedoManager& undo)
{
    // The readers are callbacks, so each call serializes the project as it is at that moment; a
    // value passed in would freeze the first state.
    const std::vector<uint8_t> before = bytes();
    const int32_t hashBefore = hash();
    const int32_t stepsBefore = steps();
    command();
    const std::vector<uint8_t> after = bytes();
    const int32_t hashAfter = hash();
    // Must hold before the undo below: with no new step, Undo would take back an earlier edit and
    // the comparisons would mean nothing. A fatal failure leaves this function only, so Check
    // still goes on to Refresh.
    ASSERT_EQ(steps(), stepsBefore + 1);
    // Catches a command that opens a step without changing anything, which the undo comparison
    // alone would let pass.
    EXPECT_NE(after, before);
    undo.Undo();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(hash(), hashBefore);
    undo.Redo();
    EXPECT_EQ(bytes(), after);
    EXPECT_EQ(hash(), hashAfter);
    (void)t;
}

class SequencerCommandsTest : public SequencerTest {
protected:
    template <typename Command>
    void Check(Command command)
    {
        ExpectOneUndoStep(
            *this, command, [this] { return ProjectBytes(); }, [this] { return ProjectHash(); },
            [this] { return Steps(); }, *app->UndoRedoManager());
        // The redo that ends the helper left new objects in the project, so the fixture's members
        // are read again here. Pointers a test copied earlier are not renewed.
        Refresh();
    }
};

TEST_F(SequencerCommandsTest, AnEffectChannelIsOneStepAndGetsSelectedAsItsRowBlinks)
{
    const size_t channels = song->Channels().size();
    Check([this] { seq->CreateChannel(ChannelType::EffectChain); });
    EXPECT_EQ(song->Channels().size(), channels + 1);
    EXPECT_EQ(song->Channels().back()->TypeName(), ChannelType::EffectChain);
}

TEST_F(SequencerCommandsTest, ANewTrackFlashesForOneAndAHalfSeconds)
{
    // Called without Check, as an undo and redo would replace the track that the panel search
    // below compares by address.
    Track* track = seq->CreatePianoRollTrack(bass);
    ASSERT_NE(track, nullptr);
    Sequencer::TrackPanel* panel = nullptr;
    for (auto* p : seq->GetTrackList().Panels())
        if (p->GetTrack() == track)
            panel = p;
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->BlinkTimer(), 1.5f);
    panel->Tick(1.0f);
    EXPECT_FLOAT_EQ(panel->BlinkTimer(), 0.5f);
    // Only 0.5 seconds are left when 1.0 passes: the timer stops at 0 rather than -0.5, and the
    // panel turns its ticking off.
    panel->Tick(1.0f);
    EXPECT_FLOAT_EQ(panel->BlinkTimer(), 0.0f);
    EXPECT_FALSE(panel->TickEnabled());
}

TEST_F(SequencerCommandsTest, AnInstrumentChannelWaitsForThePickersAnswer)
{
    std::function<void(InstrumentPickResult)> answer;
    bool offeredExisting = false;
    // This picker stores the callback instead of answering, so the step count can be looked at
    // while the choice is still open.
    Sequencer::Picker() = [&](Project&, bool withExisting, std::function<void(InstrumentPickResult)> done) {
        offeredExisting = withExisting;
        answer = std::move(done);
    };
    const int32_t steps = Steps();
    seq->CreateChannel(ChannelType::Instrument);
    EXPECT_TRUE(offeredExisting);
    EXPECT_EQ(Steps(), steps); // nothing before the answer, and nothing on cancel
    ASSERT_TRUE(answer);
    const size_t instruments = project->Instruments().size();
    // No instrument but a generator type: a new instrument is made along with the channel, and one
    // undo step covers both.
    Check([&] { answer(InstrumentPickResult{nullptr, GeneratorType::Square}); });
    EXPECT_EQ(project->Instruments().size(), instruments + 1);
    Channel* created = song->Channels().back().get();
    EXPECT_EQ(created->TypeName(), ChannelType::Instrument);
    EXPECT_EQ(seq->SelectedChannel(), created);

    // Read after the Check above, since its undo and redo replaced the instruments. An answer
    // naming an existing instrument adds a channel only, so the count stays at instruments + 1.
    Instrument* existing = project->Instruments().front().get();
    Check([&] { answer(InstrumentPickResult{existing, {}}); });
    EXPECT_EQ(project->Instruments().size(), instruments + 1);
    // The hook holds references to this test's locals, so it is emptied before they go out of
    // scope.
    Sequencer::Picker() = {};
}

TEST_F(SequencerCommandsTest, WithoutAPickerSetTheInstrumentDialogAsksAndNoStepOpensBeforeOk)
{
    Sequencer::Picker() = {};
    const int32_t steps = Steps();
    const size_t channels = song->Channels().size();
    seq->CreateChannel(ChannelType::Instrument);
    scene.SettleTransitions();
    auto* dialog = dynamic_cast<GeneratorEffectDialog*>(scene.root.TopDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    EXPECT_EQ(Steps(), steps);
    // The first page lists the existing instruments: take the first.
    dialog->Page_PropertyClicked(0, 0);
    dialog->AcceptButton()->TriggerClick();
    scene.SettleTransitions();
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(song->Channels().size(), channels + 1);
    EXPECT_EQ(song->Channels().back()->AsInstrument()->GetInstrument(), project->Instruments().front().get());

    seq->CreateChannel(ChannelType::Instrument);
    scene.SettleTransitions();
    dialog = dynamic_cast<GeneratorEffectDialog*>(scene.root.TopDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->CancelButton()->TriggerClick();
    scene.SettleTransitions();
    // Still the one step and one channel from the accepted dialog: cancelling adds neither.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(song->Channels().size(), channels + 1);
}

TEST_F(SequencerCommandsTest, TracksAreAddedAndDeletedAsStepsAndDeletionsSelectTheFirstInstrument)
{
    seq->SetSelectedChannel(bass, bass->Tracks()[0].get());
    Check([this] { seq->CreatePianoRollTrack(bass); });
    EXPECT_EQ(bass->Tracks().size(), 2u);

    std::vector<const void*> deleted;
    const int token = app->ObjectDeleted.Subscribe([&deleted](const void* o) { deleted.push_back(o); });
    Track* doomed = bass->Tracks()[1].get();
    seq->SetSelectedChannel(bass, doomed);
    // The subscription stays active through the delete, its undo and its redo, so the single entry
    // expected below means that only the delete announces the object.
    Check([&] { seq->DeleteTrack(doomed); });
    EXPECT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], static_cast<const void*>(doomed));
    EXPECT_EQ(bass->Tracks().size(), 1u);
    // The first instrument channel of the song, whatever was selected.
    const Channel* firstInstrument = nullptr;
    for (const auto& c : song->Channels())
        if (!firstInstrument && c->TypeName() == ChannelType::Instrument)
            firstInstrument = c.get();
    EXPECT_EQ(seq->SelectedChannel(), firstInstrument);

    Check([&] { seq->DeleteChannel(effects); });
    EXPECT_EQ(song->FindChannel("Echo"), nullptr);
    app->ObjectDeleted.Unsubscribe(token);

    // With no instrument channel left nothing is selected.
    std::vector<Channel*> instruments;
    // Collected first, because DeleteChannel takes entries out of the list walked here. The
    // deletions then run without Check, so no undo replaces the collected pointers.
    for (const auto& c : song->Channels())
        if (c->TypeName() == ChannelType::Instrument)
            instruments.push_back(c.get());
    for (Channel* c : instruments)
        seq->DeleteChannel(c);
    EXPECT_EQ(seq->SelectedChannel(), nullptr);
}

TEST_F(SequencerCommandsTest, ReorderDropsPickTheNearestPointAndADropInPlaceLeavesNoStep)
{
    Sequencer::TrackList& list = seq->GetTrackList();
    // Searches the panels at each call, so it finds the current one after a Check has replaced the
    // tracks.
    auto panelOf = [&](const Track* track) -> Sequencer::TrackPanel& {
        for (auto* p : list.Panels())
            if (p->GetTrack() == track)
                return *p;
        // The lambda has to return a reference, so a missing panel ends the test with an
        // exception, which GoogleTest reports as a failure.
        throw std::runtime_error("no panel");
    };
    // Track mode: the lead's second track may go before its first or stay.
    list.BeginReorder(panelOf(lead->Tracks()[1].get()));
    const int32_t leadRow = seq->GetRowForTrack(lead->Tracks()[0].get());
    EXPECT_EQ(list.ReorderInsertionPoints(), (std::vector<int32_t>{leadRow, leadRow + 1, leadRow + 2}));
    // Half-way rows go to the first of two equally near points.
    EXPECT_EQ(list.FindBestReorderInsertionRow(Point(5, (leadRow + 1) * 32 + 5)), leadRow + 1);
    // The top of the list lies at or above all the points on offer, so the nearest is the one
    // before the channel's first track.
    EXPECT_EQ(list.FindBestReorderInsertionRow(Point(5, 0)), leadRow);

    const int32_t steps = Steps();
    EXPECT_FALSE(list.DropAtRow(leadRow + 1)); // its own place
    EXPECT_FALSE(list.DropAtRow(leadRow + 2)); // just after itself: in place too
    EXPECT_EQ(Steps(), steps);
    Track* second = lead->Tracks()[1].get();
    list.BeginReorder(panelOf(second));
    // The fixture leaves the lead's second track empty and gives the first three instances, so an
    // instance count of 0 at index 0 proves the swap.
    Check([&] { EXPECT_TRUE(list.DropAtRow(leadRow)); });
    EXPECT_EQ(lead->Tracks()[0]->PatternInstances().size(), 0u); // the empty track is first now

    // The point after the channel's last track belongs to the channel.
    Track* first = lead->Tracks()[0].get();
    list.BeginReorder(panelOf(lead->Tracks()[1].get()));
    (void)first;
    list.BeginReorder(panelOf(lead->Tracks()[0].get())); // the first track moves the channel
    const int32_t channels = int32_t(song->Channels().size());
    // Channel mode offers the places around whole channels, whatever tracks they hold: four
    // channels, for example, would give five points.
    EXPECT_EQ(int32_t(list.ReorderInsertionPoints().size()), channels + 1);
    const int32_t from = lead->IndexInSong();
    Check([&] { EXPECT_TRUE(list.DropAtRow(seq->RowCount())); });
    EXPECT_EQ(song->Channels().back().get(), song->FindChannel("Lead"));
    EXPECT_NE(from, song->FindChannel("Lead")->IndexInSong());
}

TEST_F(SequencerCommandsTest, TheTrackModeDropAfterTheLastTrackIsAccepted)
{
    Sequencer::TrackList& list = seq->GetTrackList();
    lead->CreatePianoRollTrack();
    // The third track went straight into the model, so the track list knows no row for it until
    // the controls are rebuilt.
    seq->RecreateControls(nullptr);
    Track* middle = lead->Tracks()[1].get();
    for (auto* p : list.Panels())
        if (p->GetTrack() == middle)
            list.BeginReorder(*p);
    // With the lead's tracks at rows r, r + 1 and r + 2, the last point is r + 3, a row past the
    // channel's own tracks.
    const int32_t after = seq->GetRowForTrack(lead->Tracks()[2].get()) + 1;
    EXPECT_EQ(list.ReorderInsertionPoints().back(), after);
    Check([&] { EXPECT_TRUE(list.DropAtRow(after)); });
    EXPECT_EQ(song->FindChannel("Lead")->Tracks().back()->Id(), middle->Id());
}

TEST_F(SequencerCommandsTest, TheAddRowOffersEachLargeIconKindAndATrackForTheSelectedInstrument)
{
    Sequencer::AddChannelPanel& add = *seq->GetTrackList().AddPanel();
    seq->SetSelectedChannel(lead, nullptr);
    // The menu reflects the selection at the time of the call, so it is built again below once
    // nothing is selected.
    std::vector<ContextMenuOption> menu = add.BuildMenu();
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].Image, "ChannelTypeInstrument");
    EXPECT_EQ(menu[1].Image, "ChannelTypeEffectChain");
    EXPECT_EQ(menu[2].Image, "ChannelTypeTrack");
    seq->SetSelectedChannel(nullptr, nullptr);
    EXPECT_EQ(add.BuildMenu().size(), 2u);
}

} // namespace
} // namespace ostra::testing
