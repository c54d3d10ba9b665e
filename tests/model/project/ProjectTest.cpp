/*
 * Exercises the project model through its public calls: naming, ids, the player write lock,
 * saving, loading, cloning, export settings and hashing. Serialize works in both directions, and
 * the buffer passed in decides which, so a test writes with a save buffer and feeds the bytes to a
 * load buffer on a second project. Songs, channels, instruments and samples draw their ids from
 * one counter per project, so the literal ids in the expectations depend on the order in which
 * objects are created.
 */
#include <gtest/gtest.h>

#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/Sample.h"
#include "model/song/Song.h"

namespace ostra {
namespace {

// Takes a non-const project because saving can write to it: export settings that name no song pick
// one up here, as ExportSettingsFallBackToNoSongWhenNoneIsLeft checks.
std::vector<uint8_t> SaveProject(Project& project, ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    ProjectSaveBuffer save(&project, flags);
    project.Serialize(save);
    return save.GetBuffer();
}

std::unique_ptr<Project> LoadProject(const std::vector<uint8_t>& bytes)
{
    // Starts without a song, so whatever the result holds came from the bytes.
    auto project = std::make_unique<Project>(false);
    ProjectLoadBuffer load(project.get(), bytes, 20, ProjectBufferFlags::None);
    project->Serialize(load);
    // Leftover bytes would mean that reading and writing disagree about the layout.
    EXPECT_EQ(load.Remaining(), 0u);
    return project;
}

// The counter starts at 100: the song takes 100, its master channel 101, and 102 is the next one
// free.
TEST(ProjectTest, NewProjectHasOneSongWithTheFirstIds)
{
    Project project(true);
    ASSERT_EQ(project.Songs().size(), 1u);
    const Song& song = *project.Songs()[0];
    EXPECT_EQ(song.Id(), 100);
    EXPECT_EQ(song.Name(), Project::BaseSongName.Value() + " 1");
    ASSERT_NE(song.GetMasterChannel(), nullptr);
    EXPECT_EQ(song.GetMasterChannel()->Id(), 101);
    EXPECT_EQ(project.NextUniqueId(), 102);
    EXPECT_EQ(project.UpdateFrequencyHz(), 1500);
    // One above the version 1 that a project without a song reports.
    EXPECT_EQ(project.GetCurrentPlayerVersion(), 2);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
}

TEST(ProjectTest, ProjectWithoutSongKeepsTheStartingCounters)
{
    Project project(false);
    EXPECT_TRUE(project.Songs().empty());
    EXPECT_EQ(project.NextUniqueId(), 100);
    EXPECT_EQ(project.GetCurrentPlayerVersion(), 1);
    EXPECT_EQ(project.GetNextPlayerVersion(), 2);
}

TEST(ProjectTest, UpdateFrequencyIsClamped)
{
    Project project;
    // The stored range is 50 to 1500: 10 rises to 50, 48000 falls to 1500, and 240 lies inside and
    // stays as given.
    for (auto [given, stored] : {std::pair{10, 50}, {48000, 1500}, {240, 240}}) {
        project.SetUpdateFrequencyHz(given);
        EXPECT_EQ(project.UpdateFrequencyHz(), stored);
    }
}

TEST(ProjectTest, SongNamesTakeTheFirstFreeCounter)
{
    Project project;
    const std::string base = "Tune";
    ASSERT_NE(project.CreateSong(base + " 1"), nullptr);
    ASSERT_NE(project.CreateSong(base + " 3"), nullptr);
    // With 1 and 3 taken, counting up from 1 finds the gap at 2 instead of continuing after the
    // highest number.
    EXPECT_EQ(project.GenerateUniqueSongName(base), "Tune 2");
    // A name already in use is refused with null and adds nothing. The count of 2 below also shows
    // that a default-built project starts without a song.
    EXPECT_EQ(project.CreateSong("Tune 1"), nullptr);
    EXPECT_EQ(project.Songs().size(), 2u);
}

TEST(ProjectTest, InstrumentNamesStripTheirNumberBeforeCounting)
{
    Project project;
    project.CreateInstrument("Lead 2");
    project.CreateInstrument("Bass");
    // The taken name is cut to "Lead" before counting starts at 1, so the result is "Lead 1" and
    // not "Lead 2 1". A name that is still free, like "Pad" below, comes back untouched.
    EXPECT_EQ(project.EnsureInstrumentNameUnique("Lead 2"), "Lead 1");
    EXPECT_EQ(project.EnsureInstrumentNameUnique("Bass"), "Bass 1");
    EXPECT_EQ(project.EnsureInstrumentNameUnique("Pad"), "Pad");
    EXPECT_EQ(project.CreateInstrument("Bass"), nullptr);
    // Trailing spaces and digits go in any mix: the last space, then 12, then the space before it.
    EXPECT_EQ(Project::TrimNameEndWhitespaceAndDigits("Lead 12 "), "Lead");
}

TEST(ProjectTest, FindsObjectsAndItself)
{
    Project project(true);
    // The project is itself a parameter controller under a reserved id, so one lookup serves it as
    // well as its channels and samples.
    EXPECT_EQ(project.FindParameterController(Project::ProjectId), &project);
    EXPECT_EQ(project.FindSong(-1), nullptr);
    Song* song = project.Songs()[0].get();
    EXPECT_EQ(project.FindSong(100), song);
    EXPECT_EQ(project.FindChannel(101), song->GetMasterChannel());
    EXPECT_EQ(project.FindParameterController(101), song->GetMasterChannel());
    Sample* sample = project.CreateSample("Kick");
    EXPECT_EQ(project.FindParameterController(sample->Id()), sample);
    EXPECT_EQ(project.GetSongNames(), std::vector<std::string>{song->Name()});
}

// Guards against handing out an id twice when the stored counter lags behind the stored objects.
TEST(ProjectTest, LoadingRaisesTheIdCounterPastEveryOwnedId)
{
    Project project(true);
    Sample* sample = project.CreateSample("Snare");
    auto bytes = SaveProject(project);
    EXPECT_EQ(sample->Id(), 102);
    // Store a counter lower than the sample's id.
    const int32_t stale = 101;
    // A file save begins with the four-byte id counter, so this replaces just that value and
    // leaves the objects as they were.
    std::memcpy(bytes.data(), &stale, 4);
    auto loaded = LoadProject(bytes);
    // The highest owned id is the sample's 102, so the counter moves from the stale 101 to 103.
    EXPECT_EQ(loaded->NextUniqueId(), 103);
    EXPECT_EQ(loaded->GenerateUniqueId(), 103);
}

TEST(ProjectTest, UnlockWithoutTheWriteLockRunsNoAction)
{
    Project project;
    bool ran = false;
    // The action belongs to releasing a held lock. With none held, the call returns without
    // running it.
    project.UnlockPlayerWrite([&] { ran = true; });
    EXPECT_FALSE(ran);
    // Passing false takes no lock, so callers can make locking conditional without branching
    // around the call.
    project.LockPlayerWrite(false);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());

    project.LockPlayerWrite(true);
    EXPECT_TRUE(project.IsPlayerWriteLockHeld());
    // The plain lock does not nest: a second request while it is held throws. Code that may run
    // under a caller's lock uses the scoped form tested below.
    EXPECT_THROW(project.LockPlayerWrite(true), std::logic_error);
    // The action runs before the lock is released, so it can still change state that the lock
    // protects.
    project.UnlockPlayerWrite([&] {
        ran = true;
        EXPECT_TRUE(project.IsPlayerWriteLockHeld());
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
}

// A scoped lock releases only what it acquired itself. The inner one finds the lock held and
// leaves it to the outer owner, while the later one acquires it and releases it at the end of its
// block.
TEST(ProjectTest, ScopedLockInsideAHeldLockLeavesItHeld)
{
    Project project;
    project.LockPlayerWrite(true);
    {
        ScopedPlayerWriteLock inner = project.GetScopedPlayerWriteLock();
    }
    EXPECT_TRUE(project.IsPlayerWriteLockHeld());
    project.UnlockPlayerWrite();
    {
        ScopedPlayerWriteLock outer = project.GetScopedPlayerWriteLock();
        EXPECT_TRUE(project.IsPlayerWriteLockHeld());
    }
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
}

TEST(ProjectTest, DuplicatedInstrumentsGetNewIdsAndNumberedNames)
{
    Project project(true);
    Instrument* source = project.CreateInstrument("Lead 4");
    Instrument* first = project.DuplicateInstrument(*source);
    Instrument* second = project.DuplicateInstrument(*source);
    EXPECT_NE(first->Id(), source->Id());
    EXPECT_NE(second->Id(), first->Id());
    // The copy's name is built from "Lead 4" with the number stripped, so the copies count from 1
    // and the source keeps its own name.
    EXPECT_EQ(first->Name(), "Lead 1");
    EXPECT_EQ(second->Name(), "Lead 2");
    EXPECT_EQ(project.FindInstrument(first->Id()), first);
}

TEST(ProjectTest, DeepCloneKeepsEveryIdAndValue)
{
    Project project(true);
    project.SetName("Demo");
    project.SetAuthor("Someone");
    project.SetUpdateFrequencyHz(240);
    Instrument* instrument = project.CreateInstrument();
    Song* song = project.Songs()[0].get();
    auto* channel = static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, "Square", instrument));
    channel->SetMuted(true);
    project.CreateSample("Hat");

    auto clone = project.DeepClone();
    // Comparing saved bytes covers all that a file stores, including ids. The checks after it
    // cover links between objects and state that files leave out.
    EXPECT_EQ(SaveProject(*clone), SaveProject(project));
    EXPECT_EQ(clone->Name(), "Demo");
    EXPECT_EQ(clone->NextUniqueId(), project.NextUniqueId());
    Song* clonedSong = clone->FindSong(song->Id());
    ASSERT_NE(clonedSong, nullptr);
    auto* clonedChannel = dynamic_cast<InstrumentChannel*>(clonedSong->FindChannel(channel->Id()));
    ASSERT_NE(clonedChannel, nullptr);
    // The link must lead to the clone's own instrument. A pointer into the source project would
    // carry the same id and slip past the byte comparison.
    EXPECT_EQ(clonedChannel->GetInstrument(), clone->FindInstrument(instrument->Id()));
    EXPECT_EQ(clonedChannel->GetSong(), clonedSong);
    EXPECT_FALSE(clonedChannel->Muted()); // files do not carry the mute
    // The send was never set here, so this is the default target, the song's master channel,
    // carried over by id.
    EXPECT_EQ(clonedChannel->EffectSendChannelId(), song->GetMasterChannel()->Id());
    EXPECT_FALSE(clone->IsPlayerWriteLockHeld());
}

TEST(ProjectTest, UndoSnapshotLeavesTheIdCounterOutAndKeepsTheMute)
{
    Project project(true);
    Song* song = project.Songs()[0].get();
    Channel* channel = song->CreateChannel(ChannelType::EffectChain, "Echo");
    channel->SetMuted(true);
    const auto undo = SaveProject(project, ProjectBufferFlags::UndoRedo);
    const auto file = SaveProject(project);
    // The two modes store different fields: the undo form leaves out the id counter and adds the
    // mute.
    EXPECT_NE(undo.size(), file.size());

    Project restored(false);
    ProjectLoadBuffer load(&restored, undo, 20, ProjectBufferFlags::UndoRedo);
    restored.Serialize(load);
    // A file load raises the counter past the loaded ids, but an undo load leaves it at its
    // starting 100, although the restored song already owns that id.
    EXPECT_EQ(restored.NextUniqueId(), 100);
    EXPECT_TRUE(restored.FindChannel(channel->Id())->Muted());
}

TEST(ProjectTest, ExportSettingsFallBackToNoSongWhenNoneIsLeft)
{
    Project project(true);
    EXPECT_EQ(project.AudioExportSettings().SongId(), -1);
    // The saved bytes are not needed: saving itself fills in the first song for both export
    // settings.
    SaveProject(project);
    EXPECT_EQ(project.AudioExportSettings().SongId(), 100);
    EXPECT_EQ(project.MidiExportSettings().SongId(), 100);

    project.DeleteSong(project.Songs()[0].get());
    // The source is saved before the loaded copy exists, so the checks below cover both the
    // source's settings, reset by the save, and what the file carried.
    auto loaded = LoadProject(SaveProject(project));
    EXPECT_EQ(project.AudioExportSettings().SongId(), -1);
    EXPECT_EQ(project.MidiExportSettings().SongId(), -1);
    EXPECT_EQ(loaded->AudioExportSettings().SongId(), -1);
}

TEST(ProjectTest, ExportSettingsDropIdsOfDeletedObjects)
{
    Project project(true);
    Song* song = project.Songs()[0].get();
    Channel* a = song->CreateChannel(ChannelType::EffectChain, "A");
    Channel* b = song->CreateChannel(ChannelType::EffectChain, "B");
    Channel* c = song->CreateChannel(ChannelType::EffectChain, "C");
    // The channel to be deleted sits in the middle, so the result also shows that the remaining
    // ids keep their order.
    project.AudioExportSettings().DisabledChannels() = {a->Id(), b->Id(), c->Id()};
    Instrument* kept = project.CreateInstrument("Kept");
    Instrument* gone = project.CreateInstrument("Gone");
    project.MidiExportSettings().InstrumentMap() = {{gone->Id(), 1, 2}, {kept->Id(), 3, 4}};
    // Ids are copied up front so that the expectations do not depend on the objects after the
    // deletions.
    const int32_t aId = a->Id(), cId = c->Id(), keptId = kept->Id();
    song->DeleteChannel(b);
    project.DeleteInstrument(gone);
    auto loaded = LoadProject(SaveProject(project));
    EXPECT_EQ(loaded->AudioExportSettings().DisabledChannels(), (std::vector<int32_t>{aId, cId}));
    ASSERT_EQ(loaded->MidiExportSettings().InstrumentMap().size(), 1u);
    EXPECT_EQ(loaded->MidiExportSettings().InstrumentMap()[0].InstrumentId, keptId);
}

TEST(ProjectTest, DeleteUnusedInstrumentsKeepsAssignedOnes)
{
    Project project(true);
    Instrument* used = project.CreateInstrument("Used");
    project.CreateInstrument("Idle A");
    project.CreateInstrument("Idle B");
    project.Songs()[0]->CreateChannel(ChannelType::Instrument, "Ch", used);
    std::vector<std::unique_ptr<Instrument>> deleted;
    project.DeleteUnusedInstruments(&deleted);
    ASSERT_EQ(project.Instruments().size(), 1u);
    EXPECT_EQ(project.Instruments()[0].get(), used);
    ASSERT_EQ(deleted.size(), 2u);
    // Ownership of removed instruments passes to the caller's list, last created first: "Idle B"
    // comes before "Idle A".
    EXPECT_EQ(deleted[0]->Name(), "Idle B");
}

TEST(ProjectTest, ReorderAndDeleteAllSongsBut)
{
    Project project(true);
    Song* second = project.CreateSong();
    Song* third = project.CreateSong();
    // The target is a gap counted before the song is taken out, so 3 means behind the last of
    // three songs. The order first, second, third becomes second, third, first.
    EXPECT_TRUE(project.ReorderSong(0, 3));
    EXPECT_EQ(project.Songs()[0].get(), second);
    // Moving a song to its own place changes nothing and reports false.
    EXPECT_FALSE(project.ReorderSong(1, 1));
    // A null list means no selection was made and deletes nothing, unlike a list that names the
    // songs to keep.
    project.DeleteAllSongsBut(nullptr);
    EXPECT_EQ(project.Songs().size(), 3u);
    const std::vector<int32_t> keep{third->Id()};
    project.DeleteAllSongsBut(&keep);
    ASSERT_EQ(project.Songs().size(), 1u);
    EXPECT_EQ(project.Songs()[0].get(), third);
}

// Holds one pointer of each kind that a buffer can store as a reference, to test them without a
// whole project around them.
struct References : IProjectSerializable {
    Song* song = nullptr;
    Instrument* instrument = nullptr;
    Channel* channel = nullptr;
    Track* track = nullptr;
    void Serialize(ProjectBuffer& b) override
    {
        b.Serialize(song);
        b.Serialize(instrument);
        b.Serialize(channel);
        b.Serialize(track);
    }
};

TEST(ProjectTest, ReferencesResolveThroughTheRemapTable)
{
    Project project(true);
    Instrument* original = project.CreateInstrument("Original");
    Instrument* copy = project.CreateInstrument("Copy");
    References refs;
    refs.song = project.Songs()[0].get();
    refs.instrument = original;
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    refs.Serialize(save);
    const auto bytes = save.GetBuffer();
    // Four references at four bytes each: only ids are written, and a null pointer takes as much
    // room as a set one.
    EXPECT_EQ(bytes.size(), 16u);

    References loaded;
    ProjectLoadBuffer load(&project, bytes, 20, ProjectBufferFlags::None);
    // The mapping must be in place before reading, because each stored id is resolved while
    // Serialize runs.
    load.RemapId(original->Id(), copy->Id());
    loaded.Serialize(load);
    EXPECT_EQ(loaded.song, refs.song);
    EXPECT_EQ(loaded.instrument, copy);
    EXPECT_EQ(loaded.channel, nullptr);
    EXPECT_EQ(loaded.track, nullptr);

    // An id the target project does not hold gives none.
    Project other(false);
    References elsewhere;
    // Set beforehand so that the null expected below proves the load overwrote it.
    elsewhere.song = refs.song;
    ProjectLoadBuffer load2(&other, bytes, 20, ProjectBufferFlags::None);
    elsewhere.Serialize(load2);
    EXPECT_EQ(elsewhere.song, nullptr);
    EXPECT_EQ(elsewhere.instrument, nullptr);
}

int32_t HashOf(IProjectSerializable& object)
{
    auto& hash = ProjectHashBuffer::GetThreadHashBuffer();
    // The buffer is shared by all callers on the thread, so it must be reset or the previous
    // object's hash would run into this one.
    hash.Reset(ProjectBufferFlags::None);
    object.Serialize(hash);
    return hash.Hash();
}

// The songs differ in id, name, colour and channel name, yet must hash alike. The hash reacts to
// content such as the length in bars.
TEST(ProjectTest, EqualSongsHashEqualWhateverTheirIdsAndNames)
{
    Project a(true), b(false);
    b.CreateInstrument("Padding"); // shifts every later id
    Song* other = b.CreateSong("Another name");
    other->SetColor(Color(1, 2, 3));
    other->CreateChannel(ChannelType::EffectChain, "Echo");
    Song& song = *a.Songs()[0];
    song.CreateChannel(ChannelType::EffectChain, "Reverb");
    EXPECT_NE(song.Id(), other->Id());
    EXPECT_EQ(HashOf(song), HashOf(*other));
    other->SetLengthInBars(8);
    EXPECT_NE(HashOf(song), HashOf(*other));

    // The project's own counters are part of its hash.
    auto clone = a.DeepClone();
    EXPECT_EQ(HashOf(a), HashOf(*clone));
    // Using up one id changes nothing but the counter, which is enough to change the project's
    // hash.
    clone->GenerateUniqueId();
    EXPECT_NE(HashOf(a), HashOf(*clone));
}

} // namespace
} // namespace ostra
