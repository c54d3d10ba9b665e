// Bounded fuzzing of the project loader: deterministic mutations of valid
// files, both of the file bytes (mostly stopped by the compression block)
// and of the serialization inside a well-formed block (which reaches every
// Serialize routine), must never crash, hang or allocate more than the
// input can justify.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <cstdlib>
#include <new>
#include <random>

#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/project/Clipboard.h"
#include "model/base/Compression.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/song/Song.h"
#include "platform/localization/Localization.h"
#include "support/AllocationProbe.h"
#include "support/EnvelopeTestController.h"
#include "support/ModelTestKinds.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/Track.h"

namespace ostra {
namespace {

using ostra::testing::AllocationProbe;

constexpr int Iterations = 2000;
// Allocations that do not depend on the input: buffers, names, messages.
constexpr size_t FixedSlack = 64 * 1024;
// What a loaded project may hold per byte of its serialization: the
// inflated bytes themselves, and the objects and converted sample data
// built from them.
constexpr size_t LiveBytesPerSerializedByte = 32;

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
    // A stereo sample converted at another rate and tuning, so damaged rates
    // and tunings reach the resampler.
    Sample* snare = project->CreateSample(
        "Snare", std::make_unique<PcmFloatSampleData>(true, 22050, std::vector<float>(64, 0.5f), std::vector<float>(64, -0.5f)),
        "snare.wav", "snare.wav");
    static_cast<PcmFloatSampleData*>(snare->TargetData())->SetSampleRate(32000.0f);
    snare->SetFineTuning(0.25f);
    snare->UpdateTargetData();
    project->AudioExportSettings().DisabledChannels().push_back(song.Channels().back()->Id());
    project->MidiExportSettings().InstrumentMap().push_back({lead->Id(), 1, 5});
    return project;
}

// Denormals, the smallest normal, huge, infinite and not-a-number values,
// and one far outside a parameter's range.
const std::array<float, 10> ExtremeFloats{1e-39f,
                                          std::numeric_limits<float>::min(),
                                          std::numeric_limits<float>::max(),
                                          -std::numeric_limits<float>::max(),
                                          std::numeric_limits<float>::infinity(),
                                          -std::numeric_limits<float>::infinity(),
                                          std::numeric_limits<float>::quiet_NaN(),
                                          1e30f,
                                          -1e-30f,
                                          1700.0f};

void Mutate(std::vector<uint8_t>& bytes, std::mt19937& random, size_t from)
{
    if (bytes.size() <= from)
        return;
    std::uniform_int_distribution<size_t> position(from, bytes.size() - 1);
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits; ++i) {
        // Dropped bytes shrink the data below the positions drawn for it.
        if (bytes.size() <= from)
            return;
        const size_t at = std::min(position(random), bytes.size() - 1);
        switch (random() % 6) {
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
        case 3: { // a float at an extreme: rates, tunings, volumes, positions
            const float value = ExtremeFloats[random() % ExtremeFloats.size()];
            uint8_t stored[4];
            std::memcpy(stored, &value, 4);
            for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                bytes[at + k] = stored[k];
            break;
        }
        case 4: // cut the tail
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
    size_t peakLive = 0;
    bool loaded = false;
    {
        AllocationProbe probe;
        loaded = ProjectFile::Load(std::span<const uint8_t>(file), "f.osp", "f.osp", error) != nullptr;
        largest = probe.Largest();
        peakLive = probe.PeakLive();
    }
    // Deflate expands at most about 1032 to 1.
    EXPECT_LE(largest, file.size() * 1040 + FixedSlack);
    EXPECT_LE(peakLive, file.size() * 1040 * LiveBytesPerSerializedByte + FixedSlack);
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
            // Every count is checked against the bytes that remain, and
            // every list element is made only when its body is read.
            EXPECT_LE(probe.Largest(), damaged.size() * 64 + FixedSlack);
            EXPECT_LE(probe.PeakLive(), damaged.size() * LiveBytesPerSerializedByte + FixedSlack) << i;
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

// A count is only checked against one byte per element, so a tiny file of
// zeros can claim ten million samples: the load fails at the first damaged
// sample, holding little more than the inflated bytes.
TEST_F(ProjectFileFuzzTest, AHugeSampleCountInATinyFileFailsWithoutBuildingTheSamples)
{
    Project empty(true);
    ProjectSaveBuffer prefix(&empty, ProjectBufferFlags::None);
    int32_t nextId = empty.GenerateUniqueId();
    prefix.Serialize(nextId);
    empty.SerializeParameterValues(prefix);
    std::vector<uint8_t> body(prefix.GetBufferSpan().begin(), prefix.GetBufferSpan().end());
    constexpr int32_t ClaimedSamples = 10'000'000;
    const size_t countAt = body.size();
    body.resize(countAt + 4 + size_t(ClaimedSamples), 0);
    std::memcpy(body.data() + countAt, &ClaimedSamples, 4);

    auto file = ProjectFile::SaveToBytes(empty);
    file.resize(12);
    const auto block = Compression::CompressBytes(body, CompressionLevel::SmallestSize);
    file.insert(file.end(), block.begin(), block.end());
    ASSERT_LT(file.size(), 12u * 1024);

    std::string error;
    size_t peakLive = 0;
    {
        AllocationProbe probe;
        EXPECT_EQ(ProjectFile::Load(std::span<const uint8_t>(file), "f.osp", "f.osp", error), nullptr);
        peakLive = probe.PeakLive();
    }
    EXPECT_EQ(error, ProjectFile::CorruptedError.Value());
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_GT(peakLive, body.size());  // the probe saw the inflated bytes
#endif
    EXPECT_LE(peakLive, body.size() + body.size() / 4 + FixedSlack);
}

// Pasted clipboard data is outside input too: mutated payloads of every
// reader paste or fail with CorruptedDataError, never anything else, and
// allocate no more than their bytes justify.
TEST_F(ProjectFileFuzzTest, MutatedClipboardDataPastesOrFailsCleanly)
{
    testing_support::KindsRegistration kinds;
    std::vector<uint8_t> stored;
    const ClipboardStore previous = Clipboard::SetStore(
        {[&](const std::vector<uint8_t>& bytes) { stored = bytes; },
         [&](size_t maximum) -> std::optional<std::vector<uint8_t>> {
             if (stored.empty())
                 return std::nullopt;
             return std::vector<uint8_t>(stored.begin(), stored.begin() + ptrdiff_t(std::min(maximum, stored.size())));
         }});

    auto project = SampleProject();
    Song& song = *project->Songs()[0];
    Channel& lead = *song.Channels()[1];
    auto& generator = static_cast<testing_support::TestTableGenerator&>(
        *project->Instruments()[0]->CreateGenerator(testing_support::TestTableGenerator::Kind));
    testing_support::TestController controller(project.get(), project->GenerateUniqueId());
    const ParameterInfo& pitch = controller.Param(testing_support::TestParams::Pitch);

    // One blob of each reader, taken as the seeds.
    struct Seed {
        Guid guid;
        int32_t subType;
        std::vector<uint8_t> payload;
        std::function<void()> paste;
    };
    std::vector<Seed> seeds;
    auto takeSeed = [&](const Guid& guid, int32_t subType, std::function<void()> paste) {
        seeds.push_back({guid, subType, Compression::DecompressBytes(stored, Clipboard::GuidAndSubTypeSize), paste});
    };
    Clipboard::SaveGeneratorParams(generator);
    takeSeed(Clipboard::GuidGeneratorParams, generator.TypeName(), [&] { Clipboard::LoadGeneratorParams(generator); });
    Clipboard::SaveParameterEnvelope(*controller.CreateEnvelope(EnvelopeType::Adsr, pitch, false));
    takeSeed(Clipboard::GuidParamEnvelope, EnvelopeType::Adsr,
             [&] { Clipboard::LoadParameterEnvelope(controller, pitch); });
    Note a(60, 0, 96);
    Note b(64, 96, 24);
    b.SetArpeggio(true);
    Clipboard::SaveNotes({&a, &b});
    takeSeed(Clipboard::GuidNotes, 0, [&] { Clipboard::LoadNotes(project.get()); });

    Track& track = *lead.Tracks()[0];
    auto& riff = *static_cast<PianoRollPattern*>(track.CreatePattern());
    riff.CreateNote(60, 0, 96);
    track.CreatePatternInstance(&riff, 0, 2);
    AutomationTrack& volume = *lead.CreateAutomationTrack(lead, *lead.Parameters().Find(ChannelParameters::Volume));
    AutomationPattern& ramp = *volume.CreateAutomationPattern();
    ramp.AddVertex(0, 0.5f);
    ramp.AddVertex(96, 1.5f);
    volume.CreatePatternInstance(&ramp, 1, 1);
    const auto tracks = song.GetAllTracks(true);
    PatternInstanceRefGrid grid(tracks.size(), std::vector<const PatternInstance*>(2, nullptr));
    for (size_t r = 0; r < tracks.size(); ++r) {
        if (!tracks[r])
            continue;
        for (const auto& instance : tracks[r]->PatternInstances())
            if (instance.Bar < 2)
                grid[r][size_t(instance.Bar)] = &instance;
    }
    Clipboard::SavePatterns(song, grid, std::vector<TimeSignature>{{4, 4}, {3, 4}});
    takeSeed(Clipboard::GuidPatterns, 0, [&] {
        std::optional<std::vector<TimeSignature>> signatures;
        Clipboard::LoadAndMergePatterns(song, signatures);
    });

    std::mt19937 random(22);
    int failed = 0;
    for (int i = 0; i < Iterations; ++i) {
        const Seed& seed = seeds[size_t(i) % seeds.size()];
        auto damaged = seed.payload;
        Mutate(damaged, random, 0);
        stored = Clipboard::MakeBlob(damaged, seed.guid, seed.subType);
        if (i % 8 == 0)
            Mutate(stored, random, 0); // the frame and the block too
        AllocationProbe probe;
        try {
            seed.paste();
        } catch (const CorruptedDataError&) {
            ++failed;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "iteration " << i << ": " << error.what();
        }
        EXPECT_LE(probe.Largest(), std::max(damaged.size(), stored.size()) * 1040 + FixedSlack) << i;
        EXPECT_LE(probe.PeakLive(), damaged.size() * LiveBytesPerSerializedByte + FixedSlack) << i;
    }
    EXPECT_GT(failed, 0) << "the mutations never reached a failure";
    Clipboard::SetStore(previous);
}

} // namespace
} // namespace ostra
