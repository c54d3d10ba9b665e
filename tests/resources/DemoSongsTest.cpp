// The embedded demo songs: written the same twice, loaded and saved back to
// the same bytes, real tunes in shape, and rendered offline at a level one
// can listen to. The renders stay in build/demo-renders for listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/players/SongTimeWalk.h"
#include "engine/players/WavPlayer.h"
#include "generators/GeneratorKinds.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/song/Channel.h"
#include "model/song/ChannelMask.h"
#include "model/song/ChannelType.h"
#include "model/song/Note.h"
#include "model/song/Pattern.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/Resources.h"
#include "platform/media/WaveFile.h"
#include "scripts/demosongs/DemoSongs.h"
#include "support/EnglishTexts.h"

namespace ostra {
namespace {

// Used both for rendering and for the header of the saved file; if the two differed, the file
// would play at the wrong speed.
constexpr int32_t Rate = 48000;

// Runs once before the first test, because loading and rendering songs needs the core, texts,
// generator kinds and parameters in place.
class ProgramStart : public ::testing::Environment {
public:
    void SetUp() override
    {
        OstraCore::Initialize();
        testing::LoadEnglishTexts();
        RegisterGeneratorKinds();
        RegisterSongTimeCacheWalk();
        ParameterInfo::Initialize();
    }
};

// The initializer of this variable registers the environment before main starts. GoogleTest takes
// ownership, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const programStart = ::testing::AddGlobalTestEnvironment(new ProgramStart);

struct EmbeddedDemo {
    std::string resource;
    std::string displayName;
};

// As the open-demo dialog finds them: resources ending in ".osp", in
// resource order, named by the third dotted part.
std::vector<EmbeddedDemo> EmbeddedDemos()
{
    std::vector<EmbeddedDemo> demos;
    for (const std::string& name : Resources::Names()) {
        // The lower case copy serves the comparison alone; the name itself is kept as it is for
        // the lookup.
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".osp") != 0)
            continue;
        // For "OstraStudio.DemoSongs.Tune.osp" the dots are at 11, 21 and 26, so the part taken
        // starts at 22 and is 26 - 21 - 1 = 4 characters long: "Tune".
        const size_t first = name.find('.');
        const size_t second = name.find('.', first + 1);
        const size_t third = name.find('.', second + 1);
        demos.push_back({name, name.substr(second + 1, third - second - 1)});
    }
    return demos;
}

std::vector<uint8_t> EmbeddedBytes(const std::string& name)
{
    const auto bytes = Resources::Find("OstraStudio.DemoSongs." + name + ".osp");
    // An unknown name gives an empty vector, which the comparisons and the loading then report as
    // a failure.
    return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened also reads as empty, so the caller checks for that before
    // comparing.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Project> LoadDemo(const std::string& name)
{
    const std::vector<uint8_t> bytes = EmbeddedBytes(name);
    std::string error;
    auto project = ProjectFile::Load(bytes, "", name + ".osp", error);
    // Records the loader's message but goes on, so callers still have to check the project for
    // null.
    EXPECT_TRUE(error.empty()) << error;
    return project;
}

double Rms(const std::vector<float>& samples)
{
    // Summed in double, as a float total would lose small squares over the length of a song.
    double sum = 0.0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

// Full scale 1.0 gives 0, and 0.1 gives -20. Silence has no logarithm, so it becomes -1000, which
// fails any of the level checks below.
double Dbfs(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -1000.0; }

std::vector<float> Render(Song& song, const ChannelMask& mask)
{
    WavPlayer player(Rate, 1);
    player.SetChannelMask(mask);
    std::optional<std::vector<float>> samples = player.GetSongSamples(&song, 0, nullptr);
    EXPECT_TRUE(samples.has_value());
    // A failed render comes back empty, which Rms turns into 0 and Dbfs into -1000.
    return samples ? *samples : std::vector<float>{};
}

void KeepForListening(const std::string& name, const std::vector<float>& stereo)
{
    const std::filesystem::path folder = std::filesystem::path(OSTRA_BINARY_DIR) / "demo-renders";
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / (name + ".wav"), std::ios::binary | std::ios::trunc);
    // The samples are handed over as raw bytes, four per float, with the two channels interleaved.
    const auto* bytes = reinterpret_cast<const uint8_t*>(stereo.data());
    EXPECT_TRUE(WaveFile::SaveInternal({bytes, stereo.size() * sizeof(float)}, 3, file, Rate, 2));
}

std::vector<std::string> DemoNames()
{
    // Taken from the song list of the writer and not from the resources, so the first test can
    // compare the two.
    std::vector<std::string> names;
    for (const demosongs::DemoSong& song : demosongs::AllDemoSongs())
        names.emplace_back(song.name);
    return names;
}

TEST(DemoSongs, SevenAreEmbeddedInTheOrderTheDialogLists)
{
    std::vector<std::string> shown;
    for (const EmbeddedDemo& demo : EmbeddedDemos()) {
        shown.push_back(demo.displayName);
        // EmbeddedBytes builds the resource name in this same way, so the other tests find a song
        // only if this holds.
        EXPECT_EQ(demo.resource, "OstraStudio.DemoSongs." + demo.displayName + ".osp");
    }
    EXPECT_EQ(shown, DemoNames());
    EXPECT_EQ(shown.size(), 7u);
}

// The parameter is the name of one demo song.
class DemoSong : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoSong, TwoRunsOfTheWriterGiveTheEmbeddedBytes)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ostra_demosongs_test";
    std::filesystem::create_directories(folder);
    const std::string writer = std::string(OSTRA_BINARY_DIR) + "/scripts/demosongs/ostra_demosongs";
    std::vector<std::vector<uint8_t>> runs;
    for (int run = 0; run < 2; run++) {
        // The run number goes into the file name, so the second run cannot simply leave the first
        // one's output in place.
        const std::filesystem::path out = folder / (GetParam() + std::to_string(run) + ".osp");
        const std::string command = writer + " " + GetParam() + " " + out.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs.push_back(ReadFile(out));
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
    // Equal runs show that the writer is repeatable; this line shows that the embedded file is
    // what the writer gives now. After a change to a song its embedded copy must be written again.
    EXPECT_EQ(runs[0], EmbeddedBytes(GetParam()));
}

TEST_P(DemoSong, LoadsAndSavesBackToTheSameBytes)
{
    auto project = LoadDemo(GetParam());
    ASSERT_NE(project, nullptr);
    // Compares every byte, so a field lost or reordered between loading and saving shows up even
    // if the song sounds the same.
    EXPECT_EQ(ProjectFile::SaveToBytes(*project), EmbeddedBytes(GetParam()));
}

TEST_P(DemoSong, IsATuneWithAtLeastThreePartsTenPitchesAndEightBars)
{
    auto project = LoadDemo(GetParam());
    ASSERT_NE(project, nullptr);
    Song& song = *project->Songs()[0];
    EXPECT_GE(song.LengthInBars(), 8);
    EXPECT_LE(song.LengthInBars(), 16);
    EXPECT_GE(song.LoopPointBar(), 0);

    int instrumentChannels = 0;
    // A set, so a pitch repeated across patterns or channels counts once.
    std::set<int32_t> pitches;
    for (const auto& channel : song.Channels()) {
        if (channel->TypeName() != ChannelType::Instrument)
            continue;
        instrumentChannels++;
        for (const auto& track : channel->Tracks())
            for (const auto& pattern : track->Patterns())
                if (PianoRollPattern* notes = pattern->AsPianoRoll())
                    for (const auto& note : notes->Notes())
                        pitches.insert(note->Value());
    }
    EXPECT_GE(instrumentChannels, 3);
    EXPECT_GE(pitches.size(), 10u);
}

TEST_P(DemoSong, RendersLoudWithoutClippingAndEveryPartIsHeardAlone)
{
    auto project = LoadDemo(GetParam());
    ASSERT_NE(project, nullptr);
    Song& song = *project->Songs()[0];

    const std::vector<float> full = Render(song, ChannelMask(true));
    ASSERT_FALSE(full.empty());
    KeepForListening(GetParam(), full);
    EXPECT_LE(Peak(full), 0.98f);
    // About 0.032 of full scale as a root mean square, against the peak limit of 0.98 above: loud
    // enough to hear, with a little room left at the top.
    EXPECT_GE(Dbfs(Rms(full)), -30.0);
    std::printf("%s peak %.3f rms %.1f dBFS\n", GetParam().c_str(), Peak(full), Dbfs(Rms(full)));

    for (const auto& channel : song.Channels()) {
        if (channel->TypeName() != ChannelType::Instrument)
            continue;
        // The other instrument channels off; the master and effect buses stay on.
        ChannelMask alone(true);
        for (const auto& other : song.Channels())
            if (other->TypeName() == ChannelType::Instrument && other.get() != channel.get())
                alone.Set(other->IndexInSong(), false);
        const std::vector<float> part = Render(song, alone);
        // A part that is silent alone gives -1000 and fails, even where the full mix would hide
        // it.
        EXPECT_GE(Dbfs(Rms(part)), -50.0) << channel->Name();
    }
}

// GoogleTest asks for these names before the environment's SetUp runs, so DemoNames must not
// depend on it. The names also become part of the test names, so they may hold only letters,
// digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Embedded, DemoSong, ::testing::ValuesIn(DemoNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace ostra
