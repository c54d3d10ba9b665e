/*
 * Checks the project file from both ends: the exact bytes a save produces, and what a load makes
 * of good, older, cut or damaged ones. A file is a 12-byte header followed by a compressed block,
 * whose content is what Project::Serialize writes. Tests build a project, save it, take the file
 * apart at fixed offsets or rebuild it with a changed part, and load it again. The fixture loads
 * the English texts, because failures are compared by message, and gives each test a folder for
 * saves on disk. The last two suites look at export kinds and export settings without a file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/base/Compression.h"
#include "model/instruments/Instrument.h"
#include "model/base/Palette.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/Sample.h"
#include "model/song/Song.h"
#include "platform/localization/Localization.h"

namespace ostra {
namespace {

namespace fs = std::filesystem;

// Copies the bytes because the offset need not be aligned for an int32. There is no range check
// here, so callers make sure that four bytes exist at the offset.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Overwrites in place and never grows the vector, so it must already hold offset + 4 bytes.
void PutInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// A file that cannot be opened gives an empty vector, not an error, so a comparison with expected
// bytes is what reveals it.
std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The explicit span selects the overload that takes bytes together with a URI and a file name, so
// no file is touched. The names are fixed because these tests look at the result and the error
// text.
std::unique_ptr<Project> LoadBytes(const std::vector<uint8_t>& bytes, std::string& error)
{
    return ProjectFile::Load(std::span<const uint8_t>(bytes), "/songs/a.osp", "a.osp", error);
}

// A project that uses what the model holds today: project parameters,
// several songs with their own bar layout, channels of every kind,
// instruments, samples and both export settings.
std::unique_ptr<Project> RichProject()
{
    // Passing true gives a project that already has a song, which the code below edits as the
    // first one.
    auto project = std::make_unique<Project>(true);
    project->SetName("Demo Tune");
    project->SetAuthor("Somebody");
    project->SetUpdateFrequencyHz(240);
    Song& first = *project->Songs()[0];
    first.SetColor(Palette::ColorAt(3, 1));
    first.SetLengthInBars(24);
    first.SetLoopPoint(4);
    first.SetBarCustomTimeSignature(2, TimeSignature(3, 4));
    Instrument* lead = project->CreateInstrument("Lead");
    project->CreateInstrument("Bass");
    Channel* leadChannel = first.CreateChannel(ChannelType::Instrument, "Lead", lead);
    first.CreateChannel(ChannelType::Sample, "Drums");
    first.CreateChannel(ChannelType::EffectChain, "Reverb bus");
    Song* second = project->CreateSong("Second");
    second->SetDefaultTimeSignature(TimeSignature(6, 8));
    second->CreateChannel(ChannelType::Instrument, "Pad");
    project->CreateSample("Kick");
    project->CreateSample("Snare");

    // The values differ from the defaults, for example 44100 instead of 48000 and 95 instead of
    // 120, so a setting that was not stored shows up after loading. The song, channel and
    // instrument ids come from objects that exist in this project.
    auto& audio = project->AudioExportSettings();
    audio.SetSongId(second->Id());
    audio.SetFormat(AudioExportFormat::Vorbis);
    audio.SetSampleRate(44100);
    audio.SetBitRate(192);
    audio.SetLoopMode(ExportLoopMode::Duration);
    audio.SetLoopCount(3);
    audio.SetDuration(95);
    audio.DisabledChannels() = {leadChannel->Id()};
    auto& midi = project->MidiExportSettings();
    midi.SetSongId(first.Id());
    midi.InstrumentMap() = {{lead->Id(), 2, 81}};
    return project;
}

class ProjectFileTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The error texts are looked up through the
    // localization, so it has to be ready before they are compared.
    static void SetUpTestSuite()
    {
        Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    }

    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("ostra-project-file-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    // Removes the folder after each test, so the tests that count its entries start from none.
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// The header is three groups of four bytes: the magic number, the version of the saving program
// and the format version, 0x14 or 20. The block starts at offset 12 with the size of its inflated
// content. That content is compared with a direct serialization of the same project.
TEST_F(ProjectFileTest, NewProjectHeaderAndBody)
{
    Project project(true);
    const auto bytes = ProjectFile::SaveToBytes(project);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x52, 0x54, 0x53, 0x4F}));
    const auto version = ProjectFile::SaverVersionBytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8),
              std::vector<uint8_t>(version.begin(), version.end()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{0x14, 0, 0, 0}));

    ProjectSaveBuffer expected(&project, ProjectBufferFlags::None);
    project.Serialize(expected);
    const auto body = Compression::DecompressBytes(bytes, 12);
    EXPECT_EQ(Int32At(bytes, 12), int32_t(body.size()));
    EXPECT_EQ(body, expected.GetBuffer());

    // The export settings end the body: 7 int32 and an empty list, then the
    // MIDI song id and an empty list. The song id was cleaned up to the
    // first song.
    ASSERT_GE(body.size(), 40u);
    // The fixed tail takes 7 * 4 + 4 bytes for the audio settings and 4 + 4 for the MIDI settings,
    // 40 together. Counting from the end avoids depending on the length of what comes before.
    const size_t audio = body.size() - 40;
    EXPECT_EQ(Int32At(body, audio), 100);
    EXPECT_EQ(uint32_t(Int32At(body, audio + 4)), AudioExportFormat::WavFloat.hash);
    EXPECT_EQ(Int32At(body, audio + 8), 48000);
    EXPECT_EQ(Int32At(body, audio + 12), 320);
    EXPECT_EQ(uint32_t(Int32At(body, audio + 16)), ExportLoopMode::Loop.hash);
    EXPECT_EQ(Int32At(body, audio + 20), 1);
    EXPECT_EQ(Int32At(body, audio + 24), 120);
    EXPECT_EQ(Int32At(body, audio + 28), 0);
    EXPECT_EQ(Int32At(body, audio + 32), 100);
    EXPECT_EQ(Int32At(body, audio + 36), 0);
}

// Both lists hold one entry here, so the tail grows from 40 to 56 bytes: 4 for the channel id and
// 12 for the MIDI row.
TEST_F(ProjectFileTest, ExportSettingsRowsAreStoredAsPlainIntegers)
{
    auto project = RichProject();
    const auto body = Compression::DecompressBytes(ProjectFile::SaveToBytes(*project), 12);
    const int32_t lead = project->FindInstrument("Lead")->Id();
    const int32_t channel = project->AudioExportSettings().DisabledChannels().at(0);
    // Audio: 7 int32, count 1, one id; MIDI: song, count 1, one 12-byte row.
    ASSERT_GE(body.size(), 56u);
    // The audio part covers offsets 0 to 35, with its list count at 28 and the channel id at 32.
    // The MIDI song follows at 36, the count at 40, and the row's three integers at 44, 48 and 52.
    const size_t audio = body.size() - 56;
    EXPECT_EQ(Int32At(body, audio), project->FindSong("Second")->Id());
    EXPECT_EQ(uint32_t(Int32At(body, audio + 4)), AudioExportFormat::Vorbis.hash);
    EXPECT_EQ(Int32At(body, audio + 28), 1);
    EXPECT_EQ(Int32At(body, audio + 32), channel);
    EXPECT_EQ(Int32At(body, audio + 36), project->Songs()[0]->Id());
    EXPECT_EQ(Int32At(body, audio + 40), 1);
    EXPECT_EQ(Int32At(body, audio + 44), lead);
    EXPECT_EQ(Int32At(body, audio + 48), 2);
    EXPECT_EQ(Int32At(body, audio + 52), 81);
}

// Comparing the bytes of a second save covers fields that the individual checks do not mention. It
// also needs the ids to survive, including the next free one, which keeps objects created after
// loading from reusing an id.
TEST_F(ProjectFileTest, SaveLoadSaveGivesTheSameBytes)
{
    auto project = RichProject();
    const fs::path path = folder / "rich.osp";
    ASSERT_TRUE(ProjectFile::Save(*project, path.string()));
    EXPECT_EQ(project->Uri(), path.string());
    EXPECT_EQ(project->Filename(), "rich.osp");
    const auto saved = ReadFile(path);

    // The old text must be gone after a successful load, so a caller may pass in a string that was
    // used before.
    std::string error = "stale";
    auto loaded = ProjectFile::Load(path.string(), error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(loaded->Uri(), path.string());
    EXPECT_EQ(loaded->Filename(), "rich.osp");
    EXPECT_EQ(loaded->Name(), "Demo Tune");
    EXPECT_EQ(loaded->UpdateFrequencyHz(), 240);
    ASSERT_EQ(loaded->Songs().size(), 2u);
    EXPECT_EQ(loaded->Songs()[0]->Channels().size(), project->Songs()[0]->Channels().size());
    EXPECT_EQ(loaded->AudioExportSettings().Duration(), 95);
    EXPECT_EQ(loaded->MidiExportSettings().InstrumentMap().at(0).MidiInstrument, 81);
    EXPECT_EQ(loaded->NextUniqueId(), project->NextUniqueId());

    const fs::path again = folder / "again.osp";
    ASSERT_TRUE(ProjectFile::Save(*loaded, again.string()));
    EXPECT_EQ(ReadFile(again), saved);
}

// Writes by the rules of an older format: the Serialize routines that
// changed between formats test the buffer's version themselves.
class OlderFormatSaveBuffer : public ProjectSaveBuffer {
public:
    OlderFormatSaveBuffer(ostra::Project* project, int32_t version)
        : ProjectSaveBuffer(project, ProjectBufferFlags::None), version_(version)
    {
    }
    // This override is what makes the older layout: the Serialize routines ask the buffer for its
    // version and leave out what that format lacks.
    int32_t Version() const override { return version_; }

private:
    int32_t version_;
};

// Builds the header by hand. The vector starts as zeros, and the four bytes for the saving
// program's version stay so; the magic number and the format version are filled in. The block is
// compressed like that of a current file.
std::vector<uint8_t> OlderFormatFile(Project& project, int32_t version)
{
    OlderFormatSaveBuffer buffer(&project, version);
    project.Serialize(buffer);
    std::vector<uint8_t> file(12);
    PutInt32(file, 0, ProjectFile::MagicNumber);
    PutInt32(file, 8, version);
    const auto block = Compression::CompressBytes(buffer.GetBufferSpan(), CompressionLevel::Optimal);
    file.insert(file.end(), block.begin(), block.end());
    return file;
}

// Format 18 lacks the sample's normalize flag (one bool per sample) that 19
// added; 19 and 20 differ only in wave tables, which this project has none of.
TEST_F(ProjectFileTest, OlderFormatsLoad)
{
    auto project = RichProject();
    // The flag is off by default, so it is turned on to tell a value that was loaded from one that
    // was left alone.
    for (const auto& sample : project->Samples())
        sample->SetNormalize(true);
    const auto current = ProjectFile::SaveToBytes(*project);
    const auto v19 = OlderFormatFile(*project, 19);
    const auto v18 = OlderFormatFile(*project, 18);
    const size_t samples = project->Samples().size();
    ASSERT_EQ(Compression::DecompressBytes(v19, 12).size(), Compression::DecompressBytes(current, 12).size());
    // One bool is one byte, so the format 18 body is shorter by exactly the number of samples.
    ASSERT_EQ(Compression::DecompressBytes(v18, 12).size() + samples, Compression::DecompressBytes(v19, 12).size());

    std::string error;
    auto loaded19 = LoadBytes(v19, error);
    ASSERT_NE(loaded19, nullptr) << error;
    EXPECT_TRUE(loaded19->Samples().at(0)->Normalize());
    EXPECT_EQ(ProjectFile::SaveToBytes(*loaded19), current) << "saved again as format 20";

    auto loaded18 = LoadBytes(v18, error);
    ASSERT_NE(loaded18, nullptr) << error;
    ASSERT_EQ(loaded18->Samples().size(), samples);
    EXPECT_FALSE(loaded18->Samples().at(1)->Normalize()) << "a field the format lacks keeps its default";
    EXPECT_EQ(loaded18->Songs().size(), 2u);
    EXPECT_EQ(loaded18->AudioExportSettings().Duration(), 95);
    // Format 18 could not carry the flag, so the loaded project has it off. Turning it off in the
    // original makes the two comparable byte for byte; this has to wait until the older files have
    // been made.
    for (const auto& sample : project->Samples())
        sample->SetNormalize(false);
    EXPECT_EQ(ProjectFile::SaveToBytes(*loaded18), ProjectFile::SaveToBytes(*project));
}

// The URI and the file name come from the arguments, not from the stream: the load uses other
// names than the save and must report its own. The same string stream serves both, since its read
// position is still at the start after writing.
TEST_F(ProjectFileTest, StreamFormsSetUriAndFilename)
{
    Project project(true);
    std::stringstream stream;
    ASSERT_TRUE(ProjectFile::Save(project, stream, "/x/y.osp", "y.osp"));
    EXPECT_EQ(project.Uri(), "/x/y.osp");
    EXPECT_EQ(project.Filename(), "y.osp");
    std::string error;
    auto loaded = ProjectFile::Load(stream, "/z/w.osp", "w.osp", error);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Uri(), "/z/w.osp");
    EXPECT_EQ(loaded->Filename(), "w.osp");
}

// Data that does not start with the magic number fails with an empty text, while a known file of
// an unsupported version gets a message. Formats 17 and 21 lie just outside the range of 18 to 20
// that loads.
TEST_F(ProjectFileTest, HeaderFailuresGiveTheExpectedResult)
{
    Project project(true);
    const auto good = ProjectFile::SaveToBytes(project);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // Bytes 4 to 7 become 3, 4, 5 and 6 so that the saver's version can be recognized in the
    // message, which shows the first three as 3.4.5.
    auto withVersion = [&](int32_t version) {
        auto bytes = good;
        bytes[4] = 3;
        bytes[5] = 4;
        bytes[6] = 5;
        bytes[7] = 6;
        PutInt32(bytes, 8, version);
        return bytes;
    };
    auto badMagic = good;
    badMagic[3] = 'X';
    const Case cases[] = {
        {"empty file", {}, ""},
        {"bad magic", badMagic, ""},
        {"three bytes", {0x52, 0x54, 0x53}, ""},
        {"version 17", withVersion(17), ProjectFile::IncompatibleAlphaBetaError.Value()},
        {"version 21", withVersion(21), ProjectFile::IncompatibleVersionError.Format(3, 4, 5)},
    };
    for (const Case& c : cases) {
        // Starts with an old text to show that the error is replaced even when the new one is
        // empty.
        std::string error = "stale";
        EXPECT_EQ(LoadBytes(c.bytes, error), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    EXPECT_NE(ProjectFile::IncompatibleVersionError.Format(3, 4, 5).find("3.4.5"), std::string::npos);
    EXPECT_FALSE(ProjectFile::CorruptedError.Value().empty());
}

// Starts at four bytes because a shorter file lacks the full magic number and fails with an empty
// text instead. From there up to one byte short of the whole file, each cut must give the same
// message, whether it falls in the header or in the compressed block.
TEST_F(ProjectFileTest, TruncatedFilesAreReportedAsCorrupted)
{
    const auto good = ProjectFile::SaveToBytes(*RichProject());
    for (size_t size = 4; size < good.size(); ++size) {
        std::string error;
        const std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(size));
        EXPECT_EQ(LoadBytes(cut, error), nullptr) << size;
        EXPECT_EQ(error, ProjectFile::CorruptedError.Value()) << size;
    }
}

TEST_F(ProjectFileTest, DamagedSerializationIsReportedAsCorrupted)
{
    Project project(true);
    auto bytes = ProjectFile::SaveToBytes(project);
    auto body = Compression::DecompressBytes(bytes, 12);
    // The body ends with the four-byte MIDI song id and a four-byte count. Removing six bytes
    // takes the count and half of the id, so inflating succeeds and the failure comes from reading
    // the model.
    body.resize(body.size() - 6); // the stream is complete, the model is not
    bytes.resize(12);
    const auto block = Compression::CompressBytes(body, CompressionLevel::Optimal);
    bytes.insert(bytes.end(), block.begin(), block.end());
    std::string error;
    EXPECT_EQ(LoadBytes(bytes, error), nullptr);
    EXPECT_EQ(error, ProjectFile::CorruptedError.Value());
}

// A file that cannot be opened throws instead of returning null with a text, so callers that load
// by path have to handle both kinds of failure.
TEST_F(ProjectFileTest, OpeningAMissingFileReachesTheCaller)
{
    std::string error;
    EXPECT_THROW(ProjectFile::Load((folder / "missing.osp").string(), error), std::ios_base::failure);
}

// The new file replaces the old one by a rename: the old file's bytes are
// never overwritten in place, so an interrupted save cannot destroy them.
TEST_F(ProjectFileTest, SaveReplacesTheFileOnlyWhenComplete)
{
    const fs::path path = folder / "song.osp";
    const fs::path oldCopy = folder / "old-link.osp";
    const std::vector<uint8_t> previous{1, 2, 3, 4, 5};
    WriteFile(path, previous);
    ::chmod(path.c_str(), 0640);
    // The link is a second name for the old file's data. A save that wrote in place would change
    // what the link shows; a rename leaves it with the five old bytes.
    fs::create_hard_link(path, oldCopy);

    Project project(true);
    ASSERT_TRUE(ProjectFile::Save(project, path.string()));
    EXPECT_EQ(ReadFile(oldCopy), previous);
    EXPECT_EQ(ReadFile(path), ProjectFile::SaveToBytes(project));
    // The replacement is a new file, so the mode 0640 of the old one has to be carried over: read
    // and write for the owner, read for the group.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The two expected entries are the saved file and the link; a leftover temporary file would be
    // a third.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

TEST_F(ProjectFileTest, FailedSaveReturnsFalseAndLeavesNoTemporaryFile)
{
    // A folder in the way of the target: the final rename fails.
    const fs::path path = folder / "blocked.osp";
    // The folder at the target path has content, so a file cannot be renamed over it. This makes
    // the save fail at its last step, after the data has been written.
    fs::create_directories(path / "inside");
    Project project(true);
    project.SetUri("/before.osp");
    EXPECT_FALSE(ProjectFile::Save(project, path.string()));
    // The project takes on the new URI only after a successful save, so a failed one leaves it
    // pointing at its earlier file.
    EXPECT_EQ(project.Uri(), "/before.osp");
    EXPECT_TRUE(fs::is_directory(path / "inside"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
    // Here the parent folder does not exist, so the save fails before anything can be written. It
    // also returns false and does not throw.
    EXPECT_FALSE(ProjectFile::Save(project, (folder / "no-such-folder" / "x.osp").string()));
}

// Does not use the fixture, so it sets up the localization itself. An unknown name gives -1 from
// the index lookup but throws from the lookup of its display name, so the two need different
// handling.
TEST(ExportKindsTest, LocalizedNamesAndLookups)
{
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    EXPECT_EQ(AudioExportFormat::GetExtensionForName(AudioExportFormat::Vorbis), "ogg");
    EXPECT_EQ(AudioExportFormat::GetIndexForName(HashName("Mp3")), -1);
    EXPECT_EQ(ExportLoopMode::GetIndexForName(ExportLoopMode::Duration), 1);
    EXPECT_EQ(AudioExportFormat::GetLocalizedNameForName(AudioExportFormat::Vorbis), "Ogg Vorbis");
    EXPECT_EQ(ExportLoopMode::GetLocalizedNameForName(ExportLoopMode::Loop), "Loop");
    EXPECT_THROW(ExportLoopMode::GetLocalizedNameForName(HashName("Forever")), std::out_of_range);
    for (const std::string& text : Localization::MissingTexts(Localization::EnglishStrings()))
        EXPECT_EQ(text.find("ProjectFile"), std::string::npos) << text;
}

} // namespace
} // namespace ostra

namespace ostra {
namespace {

// Changes some settings before the reset, so the checks do not pass just because the objects are
// new. The song id returns to -1, meaning no song is chosen; saving a project replaces it with the
// id of the first song.
TEST(ExportSettingsTest, DefaultsAndReset)
{
    AudioExportSettings audio;
    audio.SetSampleRate(22050);
    audio.SetFormat(AudioExportFormat::Vorbis);
    audio.DisabledChannels().push_back(5);
    audio.ResetToDefault();
    EXPECT_EQ(audio.SongId(), -1);
    EXPECT_EQ(audio.Format(), AudioExportFormat::WavFloat);
    EXPECT_EQ(audio.SampleRate(), 48000);
    EXPECT_EQ(audio.BitRate(), 320);
    EXPECT_EQ(audio.LoopMode(), ExportLoopMode::Loop);
    EXPECT_EQ(audio.LoopCount(), 1);
    EXPECT_EQ(audio.Duration(), 120);
    EXPECT_TRUE(audio.DisabledChannels().empty());

    MidiExportSettings midi;
    midi.SetSongId(7);
    midi.InstrumentMap().push_back({1, 2, 3});
    midi.ResetToDefault();
    EXPECT_EQ(midi.SongId(), -1);
    EXPECT_TRUE(midi.InstrumentMap().empty());
}

} // namespace
} // namespace ostra
