/*
 * Covers the two ADPCM formats from import through conversion to saving and key mapping. A sample
 * holds source data and target data: choosing a target format changes the settings, and
 * UpdateTargetData then produces the encoded data that the checks read. Both formats pack two
 * samples into a byte, which explains the even lengths. They differ in looping and in transposing,
 * and the later tests pin that down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "generators/samples/AdpcmASampleData.h"
#include "generators/samples/AdpcmBSampleData.h"
#include "generators/samples/ChipSampleFormats.h"
#include "generators/YM2610SampleMap.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "platform/PlatformFile.h"

namespace ostra {
namespace {

class AdpcmSampleDataTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so that the chip formats are registered by
    // the time a test names or loads one.
    static void SetUpTestSuite() { RegisterChipSampleFormats(); }
};

// The wave peaks at 0.5 and repeats about every 126 frames (2 pi / 0.05). It depends on nothing
// but the length, so a test can build it again for comparison.
std::vector<float> Sine(int frames)
{
    std::vector<float> wave(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        wave[size_t(i)] = 0.5f * std::sin(float(i) * 0.05f);
    return wave;
}

TEST_F(AdpcmSampleDataTest, RomFileImportsAsAPassThroughAdpcmASample)
{
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time from sharing one file.
    const fs::path path = fs::temp_directory_path() / ("adpcm-" + std::to_string(::getpid()) + ".rom");
    {
        // The inner scope closes the stream, so all 64 bytes are written out before the file is
        // opened for reading.
        std::ofstream rom(path, std::ios::binary);
        // The cast keeps the low byte: i = 7 gives 259, which is stored as 3.
        for (int i = 0; i < 64; ++i)
            rom.put(char(i * 37));
    }
    Project project(true);
    auto file = PlatformFile::FromUri(path.string(), false);
    ASSERT_NE(file, nullptr);
    // The sample is named after this text without its extension, not after the temporary path.
    file->DisplayName = "Drum.ROM";
    // Starting from true proves that the import itself sets the flag to false.
    bool changed = true;
    Sample* sample = Sample::CreateFromFile(project, *file, changed);
    // The file is removed before the assertion, so a failed import does not leave it behind.
    fs::remove(path);
    ASSERT_NE(sample, nullptr);
    EXPECT_FALSE(changed);
    EXPECT_EQ(sample->Name(), "Drum");
    EXPECT_EQ(sample->SourceData()->FormatName(), SampleFormat::AdpcmA);
    EXPECT_FLOAT_EQ(sample->SourceData()->SampleRate(), 18518.51953125f);
    // 64 bytes at two samples each make 128.
    EXPECT_EQ(sample->SourceData()->NumSamples(), 128);
    EXPECT_TRUE(sample->TargetData()->IsPassThrough());
    // With pass-through, playback uses the source object itself and no converted copy.
    EXPECT_EQ(sample->PlaybackData(), sample->SourceData());
    EXPECT_EQ(sample->TargetData()->NumSamples(), 128);
}

TEST_F(AdpcmSampleDataTest, PcmToAdpcmBKeepsRateSnapsLengthAndLoop)
{
    Sample sample(nullptr, 1, "S", {}, {},
                  std::make_unique<PcmFloatSampleData>(true, 22050, Sine(1001), std::nullopt));
    sample.SetLoopPoint(100);
    sample.SetTargetFormat(SampleFormat::AdpcmB);
    EXPECT_EQ(sample.LoopPoint(), 100);
    sample.UpdateTargetData();
    const SampleData& target = *sample.TargetData();
    EXPECT_FLOAT_EQ(target.SampleRate(), 22050.0f);
    // 1001 samples would end halfway through a byte, so the length goes up to 1002. The loop point
    // of 100 is already even and stays.
    EXPECT_EQ(target.NumSamples(), 1002);
    EXPECT_EQ(target.LoopPoint(), 100);
    // The codec follows the sound closely.
    const auto decoded = *target.GetPcmData(0);
    const auto source = Sine(1001);
    double error = 0.0;
    // The sum runs over the 1001 source samples, so the padding sample at the end is left out.
    for (size_t i = 0; i < source.size(); ++i)
        error += std::abs(decoded[i] - source[i]);
    // The mean error may reach 0.02, which is 4 percent of the wave's peak of 0.5.
    EXPECT_LT(error / double(source.size()), 0.02);
}

TEST_F(AdpcmSampleDataTest, AdpcmATargetDropsTheLoopAndSurvivesALoad)
{
    Project project(true);
    Sample* sample = project.CreateSample(
        "S", std::make_unique<PcmFloatSampleData>(true, 44100, Sine(4410), std::nullopt), {}, {});
    sample->SetLoopPoint(10);
    sample->SetTargetFormat(SampleFormat::AdpcmA);
    // Choosing the format clears the loop at once, before any conversion, and -1 stands for no
    // loop.
    EXPECT_EQ(sample->LoopPoint(), -1);
    sample->UpdateTargetData();
    EXPECT_EQ(sample->TargetData()->NumSamples() % 2, 0);
    const int64_t hash = sample->TargetData()->DataHash();

    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    project.Serialize(save);
    const auto bytes = save.GetBuffer();
    Project loaded(false);
    ProjectLoadBuffer load(&loaded, bytes, 20, ProjectBufferFlags::None);
    loaded.Serialize(load);
    // The hash was taken before saving, so the loaded target must hold the same encoded data.
    EXPECT_EQ(loaded.Samples()[0]->TargetData()->DataHash(), hash);
}

TEST_F(AdpcmSampleDataTest, YM2610MapTransposesOnlyAdpcmB)
{
    Project project(true);
    Sample* a = project.CreateSample("A", std::make_unique<PcmFloatSampleData>(true, 18518, Sine(100), std::nullopt), {}, {});
    Sample* b = project.CreateSample("B", std::make_unique<PcmFloatSampleData>(true, 18518, Sine(100), std::nullopt), {}, {});
    a->SetTargetFormat(SampleFormat::AdpcmA);
    b->SetTargetFormat(SampleFormat::AdpcmB);
    YM2610SampleMap map(nullptr, 1);
    EXPECT_TRUE(map.SupportsSampleFormat(SampleFormat::AdpcmA));
    EXPECT_FALSE(map.SupportsSampleFormat(SampleFormat::PcmFloat));
    // Both samples ask for a range of five keys on either side of the root. The AdpcmA one is
    // found at its root, 60, and nowhere else from 55 to 65, while the AdpcmB one answers from 75
    // to 85.
    map.MapSample(60, a)->Move(60, 55, 65);
    map.MapSample(80, b)->Move(80, 75, 85);
    // Comparing two booleans checks both sides at once: an entry at 60 and none at the other keys.
    for (int32_t key = 55; key <= 65; ++key)
        EXPECT_EQ(map.GetEntry(key, true) != nullptr, key == 60) << key;
    for (int32_t key = 75; key <= 85; ++key)
        EXPECT_NE(map.GetEntry(key, true), nullptr) << key;
    EXPECT_EQ(map.GetEntry(86, true), nullptr);
}

} // namespace
} // namespace ostra
