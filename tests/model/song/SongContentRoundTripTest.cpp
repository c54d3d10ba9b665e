/*
 * Builds one song with many kinds of content and checks that saving and loading it keeps that
 * content. Project::Serialize is driven by three kinds of buffer: one writes bytes, one reads them
 * and one folds the content into a hash. A load is therefore judged by comparing bytes and hash
 * with the source. Further tests go through a file on disk, confirm that the hash reacts to an
 * edit, and compare the file form with the undo form, which keeps more.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "model/song/ChannelType.h"
#include "model/base/CorruptedDataError.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/SampleChannel.h"
#include "model/song/SamplePattern.h"
#include "model/song/SampleTrack.h"
#include "model/song/Song.h"

namespace ostra {
namespace {

// Takes a non-const project because Serialize works in both directions, and a save without the
// undo flag can remove unplaced patterns from the project it saves.
std::vector<uint8_t> SaveProject(Project& project, ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    ProjectSaveBuffer save(&project, flags);
    project.Serialize(save);
    return save.GetBuffer();
}

std::unique_ptr<Project> LoadProject(const std::vector<uint8_t>& bytes)
{
    auto project = std::make_unique<Project>(false);
    ProjectLoadBuffer load(project.get(), bytes, 20, ProjectBufferFlags::None);
    project->Serialize(load);
    // Unread bytes would mean that the loading side reads less than the saving side wrote.
    EXPECT_EQ(load.Remaining(), 0u);
    return project;
}

// Runs the same Serialize walk as a save but ends in one 32-bit number.
int32_t HashOf(Project& project)
{
    ProjectHashBuffer hash;
    project.Serialize(hash);
    return hash.Hash();
}

// A song with an instrument channel of two piano-roll tracks, a second
// instrument channel, a sample channel and an effect channel.
class SongContentRoundTripTest : public ::testing::Test {
protected:
    Project project{true};
    Song& song = *project.Songs()[0];

    void SetUp() override
    {
        Instrument* lead = project.CreateInstrument("Lead");
        Instrument* bass = project.CreateInstrument("Bass");
        // These casts are unchecked and hold because the type passed to CreateChannel decides the
        // class that is built.
        auto* leadChannel = static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Lead", lead));
        auto* bassChannel = static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Bass", bass));
        auto* drums = static_cast<SampleChannel*>(song.CreateChannel(ChannelType::Sample, "Drums"));
        Channel* bus = song.CreateChannel(ChannelType::EffectChain, "Bus");
        // Points away from the master channel, which is the default, so that the stored send id
        // matters.
        bassChannel->SetEffectSendChannelId(bus->Id());

        // A new instrument channel already has one piano-roll track; the second is added further
        // down.
        auto& melody = *leadChannel->Tracks()[0]->AsPianoRoll();
        PianoRollPattern& verse = *melody.CreatePianoRollPattern();
        verse.CreateNote(60, 0, 96);
        verse.CreateNote(64, 96, 96);
        // Index 1 is the note at tick 96, as the list is sorted by tick. It gets the optional
        // settings while note 0 stays plain.
        Note& slide = *verse.Notes()[1];
        slide.SetSlideNoteTarget(67);
        slide.SetSlideNoteMode(Note::SlideModeLinearFreq);
        slide.SetManualRelease(48);
        slide.SetArpeggio(true);
        slide.SetParameterValue(0x51, 0.25f);
        slide.GetParameterCurve(0x51, true, nullptr)->Vertices.push_back({0, 0.0f});
        // Replaces the vertices of the curve created just above. At tick 72, halfway between 48
        // and 96, the value is (0.75 + 0.5) / 2 = 0.625.
        slide.GetParameterCurve(0x51, false, nullptr)->Vertices = {{48, 0.75f}, {96, 0.5f}};
        PianoRollPattern& chorus = *melody.CreatePianoRollPattern();
        chorus.CreateNote(72, 0, 384);
        // Arguments are pattern, start bar and length in bars. The verse is placed twice, so a
        // load has to resolve two instances to one pattern.
        melody.CreatePatternInstance(&verse, 0, 2);
        melody.CreatePatternInstance(&chorus, 2, 1);
        melody.CreatePatternInstance(&verse, 4, 2);

        PianoRollTrack& harmony = *leadChannel->CreatePianoRollTrack();
        PianoRollPattern& pad = *harmony.CreatePianoRollPattern();
        // 6144 ticks are 16 bars of 384, the full length of a new song.
        pad.CreateNote(55, 0, 6144);
        harmony.CreatePatternInstance(&pad, 0, 16);

        auto& bassLine = *bassChannel->Tracks()[0]->AsPianoRoll();
        PianoRollPattern& riff = *bassLine.CreatePianoRollPattern();
        // Notes start every 48 ticks and last 40, so neighbours don't touch; the last ends at 336
        // + 40 = 376, inside the first bar.
        for (int32_t step = 0; step < 8; ++step)
            riff.CreateNote(36 + step % 3, step * 48, 40);
        // Eight two-bar instances, from bar 0 to bar 14, fill the 16 bars.
        for (int32_t bar = 0; bar < 16; bar += 2)
            bassLine.CreatePatternInstance(&riff, bar, 2);

        auto& clips = *drums->Tracks()[0]->AsSample();
        // Placed at once, as a file save drops patterns that have no instance.
        clips.CreatePatternInstance(clips.CreateSamplePattern(), 3, 1);
    }
};

TEST_F(SongContentRoundTripTest, SavesAndLoadsBackEqual)
{
    const auto bytes = SaveProject(project);
    auto loaded = LoadProject(bytes);
    EXPECT_EQ(SaveProject(*loaded), bytes);
    EXPECT_EQ(HashOf(*loaded), HashOf(project));

    const Song& copy = *loaded->Songs()[0];
    // The master channel sits at index 0, followed by Lead, Bass, Drums and Bus in order of
    // creation.
    ASSERT_EQ(copy.Channels().size(), 5u);
    const auto* lead = dynamic_cast<const InstrumentChannel*>(copy.Channels()[1].get());
    ASSERT_NE(lead, nullptr);
    ASSERT_EQ(lead->Tracks().size(), 2u);
    auto* melody = lead->Tracks()[0]->AsPianoRoll();
    ASSERT_NE(melody, nullptr);
    ASSERT_EQ(melody->PatternInstances().size(), 3u);
    // Compares pointers: two equal but separate patterns would not do, since an edit to one would
    // miss the other.
    EXPECT_EQ(melody->PatternInstances()[0].Pattern, melody->PatternInstances()[2].Pattern);
    const auto& notes = melody->PatternInstances()[0].Pattern->AsPianoRoll()->Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1]->SlideNoteTarget(), 67);
    EXPECT_EQ(notes[1]->ManualRelease(), 48);
    EXPECT_TRUE(notes[1]->Arpeggio());
    EXPECT_FLOAT_EQ(notes[1]->GetParameterValueWithCurve(72, 0x51, nullptr), 0.625f);
    EXPECT_EQ(melody->GetChannel(), lead);
    EXPECT_EQ(copy.Channels()[3]->TypeName(), ChannelType::Sample);
    ASSERT_EQ(copy.Channels()[3]->Tracks().size(), 1u);
    EXPECT_EQ(copy.Channels()[3]->Tracks()[0]->PatternInstances().size(), 1u);
    // If the counter fell behind, a new object could get an id that a loaded one already has.
    EXPECT_GE(loaded->NextUniqueId(), project.NextUniqueId());
}

TEST_F(SongContentRoundTripTest, AProjectFileOnDiskLoadsBackEqual)
{
    // The process id keeps simultaneous test runs from sharing a file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ostra-song-content-" + std::to_string(::getpid()) + ".osp")).string();
    ASSERT_TRUE(ProjectFile::Save(project, path));
    std::string error;
    auto loaded = ProjectFile::Load(path, error);
    // Removed before the assertion, because ASSERT_NE returns on failure and would leave the file
    // behind.
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(HashOf(*loaded), HashOf(project));
    EXPECT_EQ(SaveProject(*loaded), SaveProject(project));
    ASSERT_EQ(loaded->Songs()[0]->Channels().size(), 5u);
    EXPECT_EQ(loaded->Songs()[0]->Channels()[3]->TypeName(), ChannelType::Sample)
        << "a project holding a sample channel loads again";
}

TEST_F(SongContentRoundTripTest, AHashSeesANoteChange)
{
    const int32_t before = HashOf(project);
    auto* lead = song.Channels()[1].get();
    lead->Tracks()[0]->Patterns()[0]->AsPianoRoll()->Notes()[0]->SetValue(61);
    EXPECT_NE(HashOf(project), before);
}

TEST_F(SongContentRoundTripTest, UndoSnapshotsKeepUnplacedPatternsAndMutes)
{
    auto* lead = song.Channels()[1].get();
    // A third pattern without an instance: the file comes back with 2 patterns, the undo snapshot
    // with 3.
    lead->Tracks()[0]->AsPianoRoll()->CreatePianoRollPattern();
    lead->SetMuted(true);
    // Saving to a file drops unplaced patterns from the saved track itself,
    // so the snapshot is taken first.
    const auto undo = SaveProject(project, ProjectBufferFlags::UndoRedo);
    auto fromFile = LoadProject(SaveProject(project));
    EXPECT_EQ(fromFile->Songs()[0]->Channels()[1]->Tracks()[0]->Patterns().size(), 2u);
    EXPECT_FALSE(fromFile->Songs()[0]->Channels()[1]->Muted());

    // LoadProject reads without flags, so the undo bytes need a load buffer with the flag they
    // were saved under.
    auto restored = std::make_unique<Project>(false);
    ProjectLoadBuffer load(restored.get(), undo, 20, ProjectBufferFlags::UndoRedo);
    restored->Serialize(load);
    EXPECT_EQ(restored->Songs()[0]->Channels()[1]->Tracks()[0]->Patterns().size(), 3u);
    EXPECT_TRUE(restored->Songs()[0]->Channels()[1]->Muted());
}

} // namespace
} // namespace ostra
