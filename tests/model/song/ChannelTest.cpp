/*
 * Checks channels and what hangs off them: tracks, instruments, effect sends, parameter tables,
 * per-note parameters and the channel mask. Most tests create channels through the song, change
 * them either directly or through a ParameterInfo, and then read the channel back, so both routes
 * are held to the same rules. Tracks and parameters refer to their controllers by id, which is why
 * deleting or swapping a controller has to remove what depended on it. The storage tests save a
 * channel with and without parts of it and use the difference in the bytes. The mask tests stand
 * apart and need no project.
 */
#include <gtest/gtest.h>

#include "model/song/ArpeggioSequenceType.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelMask.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/base/CorruptedDataError.h"
#include "model/instruments/EffectType.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/instruments/Effect.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Generator.h"
#include "model/song/EffectChannel.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/SampleChannel.h"
#include "model/song/SampleTrack.h"
#include "model/song/Song.h"
#include "support/ModelTestKinds.h"

namespace ostra {
namespace {

// The project is declared first because the song and the master channel are references into it.
class ChannelTest : public ::testing::Test {
protected:
    Project project{true};
    Song& song = *project.Songs()[0];
    MasterChannel& master = *song.GetMasterChannel();

    // The cast relies on CreateChannel making an InstrumentChannel for this type. AddEffectChannel
    // relies on the same for effect chains.
    InstrumentChannel& AddInstrumentChannel(const std::string& name)
    {
        return *static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, name));
    }
    EffectChannel& AddEffectChannel(const std::string& name)
    {
        return *static_cast<EffectChannel*>(song.CreateChannel(ChannelType::EffectChain, name));
    }
};

TEST_F(ChannelTest, NewChannelsStartWithTheirTrackAndTracksKeepTheirOrder)
{
    InstrumentChannel& lead = AddInstrumentChannel("Lead");
    ASSERT_EQ(lead.Tracks().size(), 1u);
    EXPECT_NE(lead.Tracks()[0]->AsPianoRoll(), nullptr);
    EXPECT_EQ(lead.Tracks()[0]->IndexInChannel(), 0);

    auto& drums = *static_cast<SampleChannel*>(song.CreateChannel(ChannelType::Sample, "Drums"));
    ASSERT_EQ(drums.Tracks().size(), 1u);
    EXPECT_NE(drums.Tracks()[0]->AsSample(), nullptr);
    EXPECT_EQ(drums.EffectSendChannelId(), master.Id());

    const ParameterInfo& volume = *lead.Parameters().Find(ChannelParameters::Volume);
    AutomationTrack* automation = lead.CreateAutomationTrack(lead, volume);
    EXPECT_EQ(lead.Tracks().back().get(), automation);
    EXPECT_EQ(lead.FindAutomationTrack(ControllerParamId(lead.Id(), ChannelParameters::Volume)), automation);
    // Created after the automation track but placed before it, because piano roll tracks stay
    // ahead of automation. The automation moves from index 1 to 2.
    PianoRollTrack* second = lead.CreatePianoRollTrack();
    ASSERT_EQ(lead.Tracks().size(), 3u);
    EXPECT_EQ(lead.Tracks()[1].get(), second);
    EXPECT_EQ(lead.GetFirstAutomationTrackIndex(), 2);
    EXPECT_EQ(second->LocalizedName(), PianoRollTrack::TrackNameLabel.Format(2));
    EXPECT_TRUE(lead.ControlsParameterController(lead));
    // The channel is the controller of its own volume track, so reporting it as deleted removes
    // that track and leaves the two piano rolls. With no automation left the first index is -1.
    lead.NotifyParameterControllerDeleted(lead);
    EXPECT_EQ(lead.Tracks().size(), 2u);
    EXPECT_EQ(lead.GetFirstAutomationTrackIndex(), -1);
    lead.DeleteTrack(second);
    EXPECT_EQ(lead.Tracks().size(), 1u);
}

TEST_F(ChannelTest, ChangingTheInstrumentDropsOnlyItsAutomation)
{
    Instrument* first = project.CreateInstrument("First");
    Instrument* second = project.CreateInstrument("Second");
    auto& lead = *static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Lead", first));
    EXPECT_EQ(lead.GetInstrument(), first);
    EXPECT_EQ(lead.FindParameterController(first->Id()), first);
    const ParameterInfo& volume = *lead.Parameters().Find(ChannelParameters::Volume);
    // Both automation tracks use the same parameter and differ only in their controller. That way
    // the change of instrument has to tell them apart by controller and not by parameter.
    lead.CreateAutomationTrack(*first, volume);
    AutomationTrack* own = lead.CreateAutomationTrack(lead, volume);
    lead.ChangeInstrument(second);
    // Of the three tracks only the one controlled by the first instrument is gone, and the
    // channel's own automation moves up to index 1.
    ASSERT_EQ(lead.Tracks().size(), 2u);
    EXPECT_NE(lead.Tracks()[0]->AsPianoRoll(), nullptr);
    EXPECT_EQ(lead.Tracks()[1].get(), own);
    EXPECT_EQ(lead.ToString(), "Lead (Second)");
    // The channel holds a plain pointer to its instrument, so it has to be told of a deletion to
    // let go of it.
    lead.NotifyInstrumentDeleted(second);
    EXPECT_EQ(lead.GetInstrument(), nullptr);
}

TEST_F(ChannelTest, RenameRefusesEmptyAndTakenNames)
{
    InstrumentChannel& lead = AddInstrumentChannel("Lead");
    AddInstrumentChannel("Bass");
    // A refused name leaves the old one in place without an exception, so callers have to read the
    // name back to learn whether it changed.
    for (const char* refused : {"", "Bass", "Lead"}) {
        lead.Rename(refused);
        EXPECT_EQ(lead.Name(), "Lead") << refused;
    }
    lead.Rename("Melody");
    EXPECT_EQ(lead.Name(), "Melody");
}

TEST_F(ChannelTest, VolumeClampsAndBalanceDoesNot)
{
    InstrumentChannel& lead = AddInstrumentChannel("Lead");
    // Volume is held within 0 to 2 by the setter itself. Balance is stored as given, so code that
    // reads it cannot count on a range.
    lead.SetVolume(3.0f);
    EXPECT_EQ(lead.Volume(), 2.0f);
    lead.SetVolume(-1.0f);
    EXPECT_EQ(lead.Volume(), 0.0f);
    lead.SetBalance(5.0f);
    EXPECT_EQ(lead.Balance(), 5.0f);
}

TEST_F(ChannelTest, EffectChainLoops)
{
    InstrumentChannel& lead = AddInstrumentChannel("Lead");
    EffectChannel& echo = AddEffectChannel("Echo");
    EffectChannel& verb = AddEffectChannel("Verb");
    // The chain is now lead, echo, verb and then the master, where verb sends by default.
    lead.SetEffectSendChannelId(echo.Id());
    echo.SetEffectSendChannelId(verb.Id());
    EXPECT_EQ(lead.EffectSend(), &echo);
    EXPECT_FALSE(lead.HasEffectChainLoop()) << "ends at the master";
    EXPECT_FALSE(master.HasEffectChainLoop()) << "the master sends nowhere";

    // Closes the circle between echo and verb. Lead is not part of it but runs into it, so the
    // search has to notice a repeat of any channel on the way; waiting for the starting channel to
    // come round again would not end.
    verb.SetEffectSendChannelId(echo.Id());
    EXPECT_TRUE(echo.HasEffectChainLoop());
    EXPECT_TRUE(lead.HasEffectChainLoop());
    verb.SetEffectSendChannelId(verb.Id());
    EXPECT_TRUE(verb.HasEffectChainLoop()) << "a channel that sends to itself";

    // The id belongs to an existing channel, but an instrument channel cannot take a send. It
    // resolves to null, and the chain ends there instead of looping.
    verb.SetEffectSendChannelId(lead.Id());
    EXPECT_EQ(verb.EffectSend(), nullptr) << "only effect channels take sends";
    EXPECT_FALSE(verb.HasEffectChainLoop());
}

TEST_F(ChannelTest, EffectSendEntryListsTheBussesAndWarnsOfLoops)
{
    EffectChannel& echo = AddEffectChannel("Echo");
    const ParameterInfo& send = *echo.Parameters().Find(ChannelParameters::EffectChain);
    const auto items = send.GetListItems(&echo);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], "Echo");
    // The value is a position in the list and not a channel id. A new channel sends to the master,
    // which is entry 0, and Echo itself is entry 1.
    EXPECT_EQ(send.GetValue(&echo).Integer(), 0);
    EXPECT_TRUE(send.GetWarnings(&echo).empty());
    // The const comes only from the reference declared above, so it can be cast away here.
    // Choosing entry 1 makes Echo send to itself, which is allowed but brings one warning.
    const_cast<ParameterInfo&>(send).SetValue(&echo, int32_t(1));
    EXPECT_EQ(echo.EffectSendChannelId(), echo.Id());
    EXPECT_EQ(send.GetWarnings(&echo).size(), 1u);
    // No channel has this id, so there is no list position to show and the value is -1.
    echo.SetEffectSendChannelId(987654);
    EXPECT_EQ(send.GetValue(&echo).Integer(), -1);
    EXPECT_EQ(master.Parameters().Find(ChannelParameters::EffectChain), nullptr);
}

TEST_F(ChannelTest, ParameterTables)
{
    InstrumentChannel& lead = AddInstrumentChannel("Lead");
    ParameterSet& table = lead.Parameters();
    EXPECT_EQ(table.Id(), int32_t(HashName("e9e680d6Channel")));
    // The five entries common to channels come first and the eight of the instrument channel
    // follow, 13 in all. The order is checked as well as the contents.
    const std::vector<HashName> order{ChannelParameters::Name,
                                      ChannelParameters::Color,
                                      ChannelParameters::Volume,
                                      ChannelParameters::Balance,
                                      ChannelParameters::EffectChain,
                                      InstrumentChannelParameters::Instrument,
                                      InstrumentChannelParameters::MaxPolyphony,
                                      InstrumentChannelParameters::ArpSequence,
                                      InstrumentChannelParameters::ArpSequenceStart,
                                      InstrumentChannelParameters::ArpFrequencyUnit,
                                      InstrumentChannelParameters::ArpFrequencyQuarterNotes,
                                      InstrumentChannelParameters::ArpFrequencyProjectRate,
                                      InstrumentChannelParameters::ArpRetrigger};
    // Stops the test on a different count, since the loop below would otherwise index past the end
    // of the table.
    ASSERT_EQ(table.Count(), int32_t(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(table[int32_t(i)].Id(), int32_t(order[i])) << i;
    // The master lacks the effect chain entry and has entries of its own, such as the tempo used
    // below.
    EXPECT_EQ(master.Parameters().Count(), 6);
    EXPECT_EQ(SampleChannel().Parameters().Count(), 5);

    ParameterInfo& polyphony = *table.Find(InstrumentChannelParameters::MaxPolyphony);
    polyphony.SetValue(&lead, int32_t(40));
    EXPECT_EQ(lead.Polyphony(), 40) << "the range is the controls' business";
    ParameterInfo& start = *table.Find(InstrumentChannelParameters::ArpSequenceStart);
    // A fractional value is rounded when an integer parameter is set, and 2.5 becomes 3. Remapping
    // automation differs: there halves go to the even number and 2.5 becomes 2.
    start.SetValue(&lead, 2.5f);
    EXPECT_EQ(lead.ArpeggioSequenceStart(), 3);

    // Just one of the two arpeggio rates can be edited at a time, the one that belongs to the
    // current unit. A new channel uses quarter notes with a value of 4.
    ParameterInfo& rate = *table.Find(InstrumentChannelParameters::ArpFrequencyProjectRate);
    ParameterInfo& fraction = *table.Find(InstrumentChannelParameters::ArpFrequencyQuarterNotes);
    EXPECT_FALSE(rate.IsEditable(&lead));
    EXPECT_TRUE(fraction.IsEditable(&lead));
    EXPECT_EQ(fraction.GetValue(&lead).Integer(), 4);
    lead.SetArpeggioUnits(ArpeggionFrequencyUnit::ProjectUpdateRate);
    EXPECT_TRUE(rate.IsEditable(&lead));
    EXPECT_FALSE(fraction.IsEditable(&lead));

    ParameterInfo& name = *table.Find(ChannelParameters::Name);
    // Setting the name through its parameter trims the blanks around it.
    name.SetValue(&lead, "  Melody ");
    EXPECT_EQ(lead.Name(), "Melody");
    ParameterInfo& volume = *table.Find(ChannelParameters::Volume);
    // The parameter ends in the same clamping as SetVolume, so 5 becomes 2, while the polyphony
    // above passes through unchanged.
    volume.SetValue(&lead, 5.0f);
    EXPECT_EQ(lead.Volume(), 2.0f);
    ParameterInfo& bpm = *master.Parameters().Find(MasterChannelParameters::Bpm);
    bpm.SetValue(&master, 150.0f);
    EXPECT_EQ(master.Bpm(), 150.0f);
}

TEST_F(ChannelTest, PerNoteParametersAndDefaults)
{
    InstrumentChannel& lead = AddInstrumentChannel("Lead");
    const ParameterInfo& volume = *lead.Parameters().Find(ChannelParameters::Volume);
    lead.AddPerNoteParameter(lead, volume);
    // The same entry can be found by controller and parameter together or by the parameter id
    // alone.
    EXPECT_TRUE(lead.HasPerNoteParameter(ControllerParamId(lead.Id(), ChannelParameters::Volume)));
    EXPECT_TRUE(lead.HasPerNoteParameter(int32_t(ChannelParameters::Volume)));
    EXPECT_FLOAT_EQ(lead.GetPerNoteDefaultParameterValue(ChannelParameters::Volume), 1.0f);

    auto& track = *lead.Tracks()[0]->AsPianoRoll();
    PianoRollPattern& pattern = *track.CreatePianoRollPattern();
    pattern.CreateNote(60, 0, 96);
    Note& note = *pattern.Notes()[0];
    // The note has no value of its own yet, so it falls back on the default held by the channel.
    // Without a curve the result at tick 10 is the same.
    EXPECT_FLOAT_EQ(note.GetParameterValue(ChannelParameters::Volume, &lead), 1.0f) << "the channel's default";
    EXPECT_FLOAT_EQ(note.GetParameterValueWithCurve(10, ChannelParameters::Volume, &lead), 1.0f);
    // Gives the note both a value and a curve, so that the removal below has something to clear.
    note.SetParameterValue(ChannelParameters::Volume, 0.5f);
    note.GetParameterCurve(ChannelParameters::Volume, true, &lead);
    // Removing the parameter from the channel also reaches into the notes of its patterns. As this
    // was the note's only entry, both optional tables end up empty again and not just without that
    // key.
    lead.RemovePerNoteParameter(ControllerParamId(lead.Id(), ChannelParameters::Volume));
    EXPECT_FALSE(note.ParameterValues().has_value());
    EXPECT_FALSE(note.ParameterCurves().has_value());
}

TEST_F(ChannelTest, ParameterLookupsReachEveryOwnerAsItsOwnDescriber)
{
    // Has to come before CreateEffect, which throws for a kind that is not registered, as the test
    // with the Wobble kind shows.
    const testing_support::KindsRegistration kinds;
    Instrument* keys = project.CreateInstrument("Keys");
    Generator* saw = keys->CreateGenerator(GeneratorType::Saw);
    ASSERT_NE(saw, nullptr);
    auto& lead = *static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Lead", keys));
    Effect* effect = lead.CreateEffect(testing_support::TestEffect::Kind);
    ASSERT_NE(effect, nullptr);

    struct Case {
        const char* owner;
        IParameterController* controller;
    };
    const Case cases[] = {{"channel", &lead}, {"effect", effect}, {"instrument", keys}, {"generator", saw}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        IParameterProvider* provider = lead.FindParameterProvider(c.controller->Id());
        // The provider and controller interfaces are separate bases and may lie at different
        // addresses in one object. The cast yields the provider part, so like is compared with
        // like.
        ASSERT_EQ(provider, dynamic_cast<IParameterProvider*>(c.controller));
        const ParameterSet& set = provider->Parameters();
        ASSERT_GT(set.Count(), 0);
        const ParameterInfo& first = set[0];
        // Compares addresses: the lookup by controller and parameter must return the very
        // description in the owner's table, not a copy of it.
        EXPECT_EQ(lead.FindControllerParameter(ControllerParamId(c.controller->Id(), first.Id())), &first);
    }
    // One above the largest id in use is sure to belong to nobody.
    EXPECT_EQ(lead.FindParameterProvider(project.FindLargestUniqueId() + 1), nullptr);
    // Owners without a parameter set of their own are no describers.
    EXPECT_EQ(song.AsParameterProvider(), nullptr);
    EXPECT_EQ(project.AsParameterProvider(), nullptr);

    // A generator's per-note value defaults to its description's default.
    const ParameterInfo* perNote = nullptr;
    // Takes the first float parameter that allows per-note values, so the test does not depend on
    // one particular parameter of the generator.
    for (const auto& description : saw->Parameters())
        if (description->HasFlag(ParameterFlags::AllowPerNoteValue) && description->Type() == ParameterType::Float) {
            perNote = description.get();
            break;
        }
    ASSERT_NE(perNote, nullptr);
    // The channel may already have this pair, so it is added only when missing.
    if (!lead.HasPerNoteParameter(ControllerParamId(saw->Id(), perNote->Id())))
        lead.AddPerNoteParameter(*saw, *perNote);
    EXPECT_EQ(lead.GetPerNoteDefaultParameterValue(perNote->Id()), perNote->DefaultValue().Float());
}

TEST_F(ChannelTest, SkippingTracksLeavesOutTracksAndPerNotePairs)
{
    InstrumentChannel& lead = AddInstrumentChannel("Lead");
    lead.AddPerNoteParameter(lead, *lead.Parameters().Find(ChannelParameters::Volume));
    ProjectSaveBuffer full(&project, ProjectBufferFlags::None);
    lead.Serialize(full);
    ProjectSaveBuffer skipped(&project, ProjectBufferFlags::SkipTracks);
    lead.Serialize(skipped);
    EXPECT_LT(skipped.GetBuffer().size(), full.GetBuffer().size());

    InstrumentChannel copy;
    const auto bytes = skipped.GetBuffer();
    // The load needs the same flag as the save. Without it the reader would look for tracks that
    // were not written and take the following bytes for them.
    ProjectLoadBuffer load(&project, bytes, 20, ProjectBufferFlags::SkipTracks);
    copy.Serialize(load);
    EXPECT_EQ(load.Remaining(), 0u);
    EXPECT_TRUE(copy.Tracks().empty());
    EXPECT_TRUE(copy.PerNoteParameters().empty());
}

TEST_F(ChannelTest, EffectChainsOfKindsThatCannotBeMadeYet)
{
    InstrumentChannel& lead = AddInstrumentChannel("Lead");
    // A kind that cannot be made throws before anything is added, so the chain stays empty.
    EXPECT_THROW(lead.CreateEffect(HashName("Wobble")), std::out_of_range);
    EXPECT_TRUE(lead.Effects().empty());
    // The id exists but belongs to the channel, and the search covers effects only.
    EXPECT_EQ(lead.FindEffect(lead.Id()), nullptr);
    lead.DeleteEffect(nullptr);

    // A stored chain naming a kind the program cannot load fails the load.
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    lead.Serialize(save);
    std::vector<uint8_t> bytes = save.GetBuffer();
    const int32_t emptyChain = 0;
    // Stands in for the stored count of 0: a chain of one effect, given by the hash of its kind.
    const int32_t oneVolume[2] = {1, int32_t(EffectType::Volume.hash)};
    // The chain's count starts at the first byte where a save without
    // effects differs from a full one.
    ProjectSaveBuffer skipped(&project, ProjectBufferFlags::SkipEffects);
    lead.Serialize(skipped);
    size_t offset = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != skipped.GetBuffer()[i]) {
            offset = i;
            break;
        }
    // An offset of 0 would mean that the loop found no difference, and the splice below would then
    // cut in the wrong place.
    ASSERT_GT(offset, 0u);
    std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + std::ptrdiff_t(offset));
    const auto* raw = reinterpret_cast<const uint8_t*>(oneVolume);
    damaged.insert(damaged.end(), raw, raw + sizeof oneVolume);
    // Skips the four bytes of the old count. The eight bytes inserted above take their place, so
    // the result is four bytes longer than the original save.
    damaged.insert(damaged.end(), bytes.begin() + std::ptrdiff_t(offset + sizeof emptyChain), bytes.end());
    InstrumentChannel copy;
    ProjectLoadBuffer load(&project, damaged, 20, ProjectBufferFlags::None);
    // Asking for an unknown kind directly gives out_of_range, but while loading it has to surface
    // as damaged data.
    EXPECT_THROW(copy.Serialize(load), CorruptedDataError);
}

TEST(ChannelMaskTest, WidthsAndSolo)
{
    // Filling the mask reaches channels 0 to 255 only. Those from 256 to 2047 start out off and
    // are set one by one, like 300 below, and 2048 is the first index out of range.
    ChannelMask all(true);
    EXPECT_TRUE(all.Get(0));
    EXPECT_TRUE(all.Get(255));
    EXPECT_FALSE(all.Get(256));
    EXPECT_FALSE(all.Get(2047));
    all.Set(300, true);
    EXPECT_TRUE(all.Get(300));
    all.SetAll(false);
    EXPECT_TRUE(all.Get(300)) << "SetAll covers the first 256 channels only";
    EXPECT_THROW(all.Get(2048), std::out_of_range);

    ChannelMask mask;
    mask.Set(3, true);
    EXPECT_TRUE(mask.IsSolo(3));
    // Channel 3 is already the only one on, so toggling its solo ends it and turns the first 256
    // channels back on. With 3 and 5 on, as below, the same call leaves just 3.
    mask.ToggleSolo(3, false);
    EXPECT_TRUE(mask.Get(0));
    EXPECT_TRUE(mask.Get(255));
    mask.SetAll(false);
    mask.Set(3, true);
    mask.Set(5, true);
    mask.ToggleSolo(3, false);
    EXPECT_TRUE(mask.Get(3));
    EXPECT_FALSE(mask.Get(5));
    mask.Toggle(3);
    EXPECT_FALSE(mask.Get(3));
}

// A reader holding one index's word and bit sees what Get sees, in every
// word and at both ends of a word, as the mask changes after it took them.
TEST(ChannelMaskTest, WordAndBitOfAnIndexFollowTheMask)
{
    // A word holds 64 flags, so 63 and 64, or 127 and 128, lie on either side of a word boundary.
    // 255 and 256 are the edge of what ChannelMask(true) fills, and 2047 is the last index.
    for (int index : {0, 1, 62, 63, 64, 65, 127, 128, 255, 256, 1000, 2046, 2047}) {
        ChannelMask mask;
        // The reference is taken once and used to the end of the pass, so the mask has to keep its
        // words in place. Copying the word here would miss the later changes.
        const uint64_t& word = mask.WordOf(index);
        const uint64_t bit = ChannelMask::BitOf(index);
        EXPECT_EQ(word & bit, 0u) << index;
        mask.Set(index, true);
        EXPECT_NE(word & bit, 0u) << index;
        // Checks that the neighbours agree with Get, also across a word boundary. At 0 and 2047
        // one neighbour lies outside the mask and is skipped.
        for (int other : {index - 1, index + 1}) {
            if (other < 0 || other >= ChannelMask::NumBits)
                continue;
            EXPECT_EQ((mask.WordOf(other) & ChannelMask::BitOf(other)) != 0, mask.Get(other)) << other;
        }
        // Assigning a whole mask must write into the existing words, or the reference above would
        // show old data. For indices from 256 up the flag is off afterwards, hence the comparison
        // with Get and not with true.
        mask = ChannelMask(true);
        EXPECT_EQ((word & bit) != 0, mask.Get(index)) << index;
        mask.Set(index, false);
        EXPECT_EQ(word & bit, 0u) << index;
    }
}

} // namespace
} // namespace ostra
