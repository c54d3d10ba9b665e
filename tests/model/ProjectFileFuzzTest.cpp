// Bounded fuzzing of the project loader: deterministic mutations of valid
// files, both of the file bytes (mostly stopped by the compression block)
// and of the serialization inside a well-formed block (which reaches every
// Serialize routine), must never crash, hang or allocate more than the
// input can justify.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>

#include "model/Channel.h"
#include "model/ChannelType.h"
#include "model/Compression.h"
#include "model/Instrument.h"
#include "model/Project.h"
#include "model/ProjectFile.h"
#include "model/Song.h"
#include "platform/localization/Localization.h"
#include "support/AllocationProbe.h"

namespace ostra {
namespace {

using ostra::testing::AllocationProbe;

constexpr int Iterations = 2000;
// Allocations that do not depend on the input: buffers, names, messages.
constexpr size_t FixedSlack = 64 * 1024;

std::unique_ptr<Project> SampleProject()
{
    auto project = std::make_unique<Project>(true);
    project->SetName("Fuzz");
    Instrument* lead = project->CreateInstrument("Lead");
    Song& song = *project->Songs()[0];
    song.SetLengthInBars(12);
    song.SetBarCustomTimeSignature(1, TimeSignature(5, 4));
    song.CreateChannel(ChannelType::Instrument, "Lead", lead);
    song.CreateChannel(ChannelType::Sample, "Drums");
    project->CreateSong("B")->CreateChannel(ChannelType::EffectChain, "Bus");
    project->CreateSample("Kick");
    project->AudioExportSettings().DisabledChannels().push_back(song.Channels().back()->Id());
    project->MidiExportSettings().InstrumentMap().push_back({lead->Id(), 1, 5});
    return project;
}

void Mutate(std::vector<uint8_t>& bytes, std::mt19937& random, size_t from)
{
    if (bytes.size() <= from)
        return;
    std::uniform_int_distribution<size_t> position(from, bytes.size() - 1);
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits; ++i) {
        const size_t at = position(random);
        switch (random() % 5) {
        case 0: // flip a bit
            bytes[at] ^= uint8_t(1u << (random() % 8));
            break;
        case 1: // a random byte
            bytes[at] = uint8_t(random());
            break;
        case 2: // an extreme int32, the usual shape of a damaged count
            for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                bytes[at + k] = (random() % 2) ? 0xFF : 0x7F;
            break;
        case 3: // cut the tail
            bytes.resize(at);
            return;
        default: // drop one byte
            bytes.erase(bytes.begin() + ptrdiff_t(at));
            break;
        }
    }
}

// A load either gives a project or fails with a text; either way it returns.
void ExpectOrderlyLoad(const std::vector<uint8_t>& file)
{
    std::string error;
    size_t largest = 0;
    bool loaded = false;
    {
        AllocationProbe probe;
        loaded = ProjectFile::Load(std::span<const uint8_t>(file), "f.osp", "f.osp", error) != nullptr;
        largest = probe.Largest();
    }
    // Deflate expands at most about 1032 to 1.
    EXPECT_LE(largest, file.size() * 1040 + FixedSlack);
    if (!loaded && file.size() >= 12) {
        EXPECT_FALSE(error.empty());
    }
}

class ProjectFileFuzzTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    }
};

TEST_F(ProjectFileFuzzTest, MutatedFilesLoadOrFailCleanly)
{
    const auto good = ProjectFile::SaveToBytes(*SampleProject());
    std::mt19937 random(20);
    for (int i = 0; i < Iterations; ++i) {
        auto file = good;
        Mutate(file, random, 8);
        ExpectOrderlyLoad(file);
    }
}

TEST_F(ProjectFileFuzzTest, MutatedSerializationsLoadOrFailCleanly)
{
    ASSERT_FALSE(ProjectFile::CorruptedError.Value().empty());
    const auto good = ProjectFile::SaveToBytes(*SampleProject());
    const std::vector<uint8_t> header(good.begin(), good.begin() + 12);
    const auto body = Compression::DecompressBytes(good, 12);
    std::mt19937 random(21);
    int loaded = 0;
    for (int i = 0; i < Iterations; ++i) {
        auto damaged = body;
        Mutate(damaged, random, 0);
        auto file = header;
        const auto block = Compression::CompressBytes(damaged, CompressionLevel::Fastest);
        file.insert(file.end(), block.begin(), block.end());
        std::string error;
        std::unique_ptr<Project> project;
        {
            AllocationProbe probe;
            project = ProjectFile::Load(std::span<const uint8_t>(file), "f.osp", "f.osp", error);
            // Every count is checked against the bytes that remain.
            EXPECT_LE(probe.Largest(), damaged.size() * 64 + FixedSlack);
        }
        if (project) {
            ++loaded;
            // Whatever loaded can be saved again.
            EXPECT_FALSE(ProjectFile::SaveToBytes(*project).empty());
        } else {
            EXPECT_EQ(error, ProjectFile::CorruptedError.Value());
        }
    }
    EXPECT_LT(loaded, Iterations) << "the mutations never reached a failure";
}

} // namespace
} // namespace ostra
