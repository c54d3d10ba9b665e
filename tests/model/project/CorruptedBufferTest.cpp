/*
 * Checks that loading a serialized project either succeeds or throws CorruptedDataError when its
 * bytes have been damaged. Fixture fills a project, saves it with three extra records, and loads
 * byte sequences back into fresh objects, turning that exception into false. One test feeds it
 * shortened copies of a good buffer and another feeds it copies with flipped bits. The last test
 * works without Fixture and gives ProjectLoadBuffer counts that its data cannot satisfy.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/base/Blob.h"
#include "model/song/ChannelType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/Song.h"

namespace ostra {
namespace {

// A project with something of everything the model stores so far, plus a
// trailing record of the buffer's array and blob forms.
struct Fixture {
    Project project{true};
    std::shared_ptr<const Blob> blob = std::make_shared<Blob>(std::vector<int16_t>{1, -1, 300});
    std::optional<std::vector<float>> floats = std::vector<float>{0.25f, 0.5f};
    std::vector<uint8_t> bytes{9, 8, 7};

    Fixture()
    {
        project.SetName("Corruption");
        Song* song = project.Songs()[0].get();
        song->SetBarCustomTimeSignature(1, TimeSignature(7, 8));
        song->SetLoopPoint(3);
        Instrument* instrument = project.CreateInstrument();
        song->CreateChannel(ChannelType::Instrument, "Lead", instrument);
        song->CreateChannel(ChannelType::EffectChain, "Echo");
        project.CreateSong("Second");
        project.CreateSample("Kick");
        project.AudioExportSettings().DisabledChannels().push_back(101);
        project.MidiExportSettings().InstrumentMap().push_back({instrument->Id(), 1, 5});
    }

    // The buffer has no separate layout description, so the order of these calls is the format.
    // Load repeats it with its own locals: project, blob, floats, bytes. A record added here must
    // be added there at the same place.
    void Serialize(Project& target, ProjectBuffer& buffer)
    {
        target.Serialize(buffer);
        buffer.Serialize(blob);
        buffer.Serialize(floats);
        buffer.Serialize(bytes);
    }

    std::vector<uint8_t> Save()
    {
        ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
        Serialize(project, save);
        return save.GetBuffer();
    }

    // Loads into fresh objects; true when the whole buffer was accepted.
    bool Load(std::span<const uint8_t> data)
    {
        Project target(false);
        ProjectLoadBuffer load(&target, data, 20, ProjectBufferFlags::None);
        std::shared_ptr<const Blob> loadedBlob;
        std::optional<std::vector<float>> loadedFloats;
        std::vector<uint8_t> loadedBytes;
        // Only CorruptedDataError counts as a refusal. Another exception type leaves Load and
        // fails the calling test, so a loader that lets some other error escape is noticed.
        try {
            target.Serialize(load);
            load.Serialize(loadedBlob);
            load.Serialize(loadedFloats);
            load.Serialize(loadedBytes);
        } catch (const CorruptedDataError&) {
            return false;
        }
        return true;
    }
};

TEST(CorruptedBufferTest, EveryPrefixOfAValidBufferFailsCleanly)
{
    Fixture fixture;
    const auto bytes = fixture.Save();
    // The full buffer must load first; otherwise a loader that rejects everything would pass the
    // loop below.
    ASSERT_TRUE(fixture.Load(bytes));
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(fixture.Load(std::span(bytes).first(length))) << "prefix of " << length << " bytes";
}

TEST(CorruptedBufferTest, RandomByteFlipsNeverCrash)
{
    Fixture fixture;
    const auto good = fixture.Save();
    // The fixed seed gives the same damage on every run, so a failing trial can be repeated.
    std::mt19937 random(20261221);
    int rejected = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        auto bytes = good;
        // One to four single-bit flips. Two may hit the same bit and cancel out, so a trial can
        // end up with the good data and be accepted.
        const int flips = 1 + int(random() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] ^= uint8_t(1u << (random() % 8));
        rejected += fixture.Load(bytes) ? 0 : 1;
    }
    // Most flips land in values that any number can hold; some must hit
    // counts, lengths and kinds.
    EXPECT_GT(rejected, 0);
}

TEST(CorruptedBufferTest, CountsLargerThanTheDataAreRefusedBeforeAllocating)
{
    // Read as a little-endian 32-bit count, the first four bytes are 0x7FFFFFFF, or 2147483647,
    // while only three bytes follow. Each block builds its own loader so that its read starts at
    // the first byte.
    const std::vector<uint8_t> huge{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    {
        ProjectLoadBuffer load(nullptr, huge, 20, ProjectBufferFlags::None);
        std::vector<uint8_t> bytes;
        EXPECT_THROW(load.Serialize(bytes), CorruptedDataError);
    }
    {
        ProjectLoadBuffer load(nullptr, huge, 20, ProjectBufferFlags::None);
        std::optional<std::vector<uint64_t>> words;
        EXPECT_THROW(load.Serialize(words), CorruptedDataError);
    }
    {
        ProjectLoadBuffer load(nullptr, huge, 20, ProjectBufferFlags::None);
        std::string text;
        EXPECT_THROW(load.Serialize(text), CorruptedDataError);
    }
    {
        ProjectLoadBuffer load(nullptr, huge, 20, ProjectBufferFlags::None);
        std::vector<std::unique_ptr<Song>> songs;
        EXPECT_THROW(load.InitializeList(songs, [](Song&) {}), CorruptedDataError);
    }
    {
        ProjectLoadBuffer load(nullptr, huge, 20, ProjectBufferFlags::None);
        EXPECT_THROW(load.BeginOptionalSection(false), CorruptedDataError);
    }
    {
        // The same width read as a signed number gives -2, which would turn into an enormous size
        // if converted to unsigned unchecked.
        const std::vector<uint8_t> negative{0xFE, 0xFF, 0xFF, 0xFF};
        ProjectLoadBuffer load(nullptr, negative, 20, ProjectBufferFlags::None);
        std::vector<uint8_t> bytes;
        EXPECT_THROW(load.Serialize(bytes), CorruptedDataError);
    }
}

} // namespace
} // namespace ostra
