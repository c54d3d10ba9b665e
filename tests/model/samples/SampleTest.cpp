/*
 * Follows a sample from its source data, imported or generated, through conversion into the target
 * data and on to what is played back. Most tests wrap generated float data in a Sample, change a
 * setting, run UpdateTargetData or ConditionUpdateTargetData and then read the target, since a
 * changed setting shows there after the conversion. The import tests go through real files in a
 * temporary folder. The later tests save a project or a sample and load it again, some of them
 * after altering the stored bytes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "generators/samples/Dpcm1BitSampleData.h"
#include "generators/samples/Pcm7BitSampleData.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/base/Compression.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "platform/PlatformFile.h"
#include "platform/media/WaveFile.h"

namespace ostra {
namespace {

namespace fs = std::filesystem;

// Computes the phase from the frame index instead of adding up steps, so rounding errors don't
// accumulate from frame to frame.
std::vector<float> Sine(int frames, float rate, float hz, float amplitude = 0.5f)
{
    std::vector<float> wave(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        wave[size_t(i)] = amplitude * std::sin(2.0f * 3.14159265f * hz * float(i) / rate);
    return wave;
}

// Constant channels make conversion results easy to predict: 0.75 on the left and -0.25 on the
// right average to 0.25, and half volume turns the right into -0.125. Without stereo the right
// channel stays nullopt.
std::unique_ptr<PcmFloatSampleData> Pcm(int frames, int rate = 48000, bool stereo = false)
{
    std::optional<std::vector<float>> right;
    if (stereo)
        right = std::vector<float>(size_t(frames), -0.25f);
    return std::make_unique<PcmFloatSampleData>(true, rate, std::vector<float>(size_t(frames), 0.75f), right);
}

// Zero crossings per second of a decoded signal: twice its frequency.
float MeasureFrequency(const std::vector<float>& wave, float rate)
{
    int crossings = 0;
    for (size_t i = 1; i < wave.size(); ++i)
        if ((wave[i - 1] < 0.0f) != (wave[i] < 0.0f))
            ++crossings;
    // Ten seconds of 440 Hz cross zero about 8800 times, and 8800 / 2 / 10 gives 440. One crossing
    // more or less shifts the result by 0.5 Hz divided by the length in seconds, so a one-second
    // wave resolves 0.5 Hz. The wave must not be empty, or this divides zero by zero.
    return float(crossings) / 2.0f / (float(wave.size()) / rate);
}

// Interleaves the channels frame by frame, left first. The right channel, when given, must be at
// least as long as the left, because the left one's length drives the loop.
void WriteWav(const fs::path& path, int rate, const std::vector<float>& left, const std::vector<float>* right)
{
    std::vector<float> frames;
    for (size_t i = 0; i < left.size(); ++i) {
        frames.push_back(left[i]);
        if (right)
            frames.push_back((*right)[i]);
    }
    std::ofstream out(path, std::ios::binary);
    const auto* bytes = reinterpret_cast<const uint8_t*>(frames.data());
    // The size is in bytes, four for each float. A failed ASSERT returns from this helper but not
    // from the calling test, which is then already marked as failed. The stream closes on return,
    // so the file is complete before a test imports it.
    ASSERT_TRUE(WaveFile::SaveInternal({bytes, frames.size() * 4}, 3, out, rate, right ? 2 : 1));
}

class SampleImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests within one process run in turn and can share the name, because TearDown
        // deletes the folder.
        folder = fs::temp_directory_path() / ("sample-import-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    Sample* Import(const std::string& name, bool& changed)
    {
        // A file that can't be opened gives null here and leaves the caller's flag as it was.
        auto file = PlatformFile::FromUri((folder / name).string(), false);
        if (!file)
            return nullptr;
        // The tests expect the sample's name and source filename to follow from this, with the
        // extension dropped from the name: "Tone.WAV" becomes "Tone".
        file->DisplayName = name;
        return Sample::CreateFromFile(project, *file, changed);
    }

    fs::path folder;
    Project project{true};
};

TEST_F(SampleImportTest, HighRateWavIsHalvedAndKeepsItsPitch)
{
    const auto wave = Sine(96000 * 10, 96000.0f, 440.0f);
    WriteWav(folder / "Tone.WAV", 96000, wave, nullptr);
    bool changed = false;
    Sample* sample = Import("Tone.WAV", changed);
    ASSERT_NE(sample, nullptr);
    EXPECT_TRUE(changed);
    EXPECT_EQ(sample->Name(), "Tone");
    EXPECT_EQ(sample->SourceFilename(), "Tone.WAV");
    EXPECT_FLOAT_EQ(sample->SourceData()->SampleRate(), 48000.0f);
    EXPECT_EQ(sample->SourceData()->NumSamples(), 480000);
    // Halving must drop frames as well as the rate. If all 960000 frames were kept and just marked
    // as 48000 Hz, the tone would last 20 seconds and measure 220 Hz.
    EXPECT_NEAR(MeasureFrequency(*sample->PlaybackData()->GetPcmData(0), 48000.0f), 440.0f, 1.0f);
}

TEST_F(SampleImportTest, LongWavKeepsTheFirstMinuteAndOrdinaryRatesStay)
{
    // 90 seconds at 8000 Hz are 720000 frames, of which the import keeps 480000.
    const std::vector<float> left(size_t(8000 * 90), 0.1f);
    const std::vector<float> right(left.size(), -0.1f);
    WriteWav(folder / "long.wav", 8000, left, &right);
    WriteWav(folder / "short.wav", 44100, std::vector<float>(441, 0.2f), nullptr);
    bool changed = false;
    Sample* longSample = Import("long.wav", changed);
    ASSERT_NE(longSample, nullptr);
    EXPECT_TRUE(changed);
    EXPECT_EQ(longSample->SourceData()->NumSamples(), 8000 * 60);
    EXPECT_EQ(longSample->SourceData()->NumChannels(), 2);
    // The flag is still true from the long file, so the check below also proves that an unaltered
    // import clears it.
    Sample* shortSample = Import("short.wav", changed);
    ASSERT_NE(shortSample, nullptr);
    EXPECT_FALSE(changed);
    EXPECT_FLOAT_EQ(shortSample->SourceData()->SampleRate(), 44100.0f);
}

TEST_F(SampleImportTest, DmcFilesAndUnknownOrBrokenFiles)
{
    {
        std::ofstream dmc(folder / "kick.dmc", std::ios::binary);
        for (int i = 0; i < 17; ++i)
            dmc.put(char(0xF0));
        std::ofstream(folder / "notes.txt") << "hello";
        std::ofstream(folder / "bad.wav") << "not a wave file";
    }
    // Starts as true so that the import of the DMC file has to reset it.
    bool changed = true;
    Sample* dmc = Import("kick.dmc", changed);
    ASSERT_NE(dmc, nullptr);
    EXPECT_FALSE(changed);
    EXPECT_EQ(dmc->SourceData()->FormatName(), SampleFormat::Dpcm1Bit);
    // A DPCM byte holds eight one-bit samples, so 17 bytes give 136.
    EXPECT_EQ(dmc->SourceData()->NumSamples(), 17 * 8);
    EXPECT_EQ(Import("notes.txt", changed), nullptr);
    EXPECT_EQ(Import("bad.wav", changed), nullptr);
    // The two failed imports must not leave half-made samples in the project.
    EXPECT_EQ(project.Samples().size(), 1u);
}

TEST(SampleTest, MatchingPcmTargetIsAPassThrough)
{
    Sample sample(nullptr, 1, "S", {}, {}, Pcm(1000, 48000, true));
    EXPECT_TRUE(sample.TargetData()->IsPassThrough());
    // With nothing to convert, playback uses the source object itself. Once the volume differs
    // from 1, it switches to the converted target.
    EXPECT_EQ(sample.PlaybackData(), sample.SourceData());
    EXPECT_EQ(sample.TargetData()->NumSamples(), 1000);
    sample.SetVolumeAdjust(0.5f);
    sample.UpdateTargetData();
    EXPECT_FALSE(sample.TargetData()->IsPassThrough());
    EXPECT_EQ(sample.PlaybackData(), sample.TargetData());
    EXPECT_FLOAT_EQ((*sample.PlaybackData()->GetPcmData(1))[10], -0.125f);
}

TEST(SampleTest, StereoSourceIntoMonoTargetIsTheAverage)
{
    Sample sample(nullptr, 1, "S", {}, {}, Pcm(64, 48000, true));
    static_cast<PcmFloatSampleData*>(sample.TargetData())->SetMono(true);
    // SetMono goes straight to the target data and not through the sample, so the test marks the
    // target as outdated itself. The first conditional update then converts and returns true, and
    // the second finds nothing to do.
    sample.MarkTargetDataDirty();
    EXPECT_TRUE(sample.ConditionUpdateTargetData());
    EXPECT_FALSE(sample.ConditionUpdateTargetData());
    EXPECT_EQ(sample.TargetData()->NumChannels(), 1);
    EXPECT_FLOAT_EQ((*sample.TargetData()->GetPcmData(0))[5], 0.25f);
}

TEST(SampleTest, LengthsSnapToTheTargetGranularity)
{
    // Lengths go to the nearest multiple, and a tie goes up: 1004 is as far from 1000 as from 1008
    // and becomes 1008, while 1001 is closer to 1000.
    EXPECT_EQ(Sample::SnapToGranularity(1001, 2), 1002);
    EXPECT_EQ(Sample::SnapToGranularity(1001, 8), 1000);
    EXPECT_EQ(Sample::SnapToGranularity(1005, 8), 1008);
    EXPECT_EQ(Sample::SnapToGranularity(1004, 8), 1008);
    EXPECT_EQ(Sample::SnapToGranularity(7, 1), 7);

    // A Dpcm target of a 1001-frame source at its own rate pads the bytes.
    Sample sample(nullptr, 1, "S", {}, {}, Pcm(1001, 33143));
    sample.SetTargetFormat(SampleFormat::Dpcm1Bit);
    sample.UpdateTargetData();
    const auto* dpcm = static_cast<const Dpcm1BitSampleData*>(sample.TargetData());
    // The byte count must be one more than a multiple of 16. The 1001 one-bit samples need about
    // 125 bytes, and the nearest valid sizes around that are 113 and 129.
    EXPECT_EQ((dpcm->DataSizeBytes() - 1) % 16, 0);
}

TEST(SampleTest, TrimNormalizeAndTuneConvertAsExpected)
{
    std::vector<float> ramp(1000);
    for (int i = 0; i < 1000; ++i)
        ramp[size_t(i)] = float(i) / 2000.0f; // peak 0.4995
    Sample sample(nullptr, 1, "S", {}, {},
                  std::make_unique<PcmFloatSampleData>(true, 48000, ramp, std::nullopt));
    sample.SetTrimEnabled(true);
    // Switching trim on first selects the whole source. Both ends are inclusive, so 1000 frames
    // give 0 to 999, and 100 to 299 below gives 200 frames.
    EXPECT_EQ(sample.TrimMin(), 0);
    EXPECT_EQ(sample.TrimMax(), 999);
    sample.SetTrimStartEnd(100, 299);
    sample.SetNormalize(true);
    sample.UpdateTargetData();
    auto trimmed = *sample.TargetData()->GetPcmData(0);
    ASSERT_EQ(trimmed.size(), 200u);
    // The peak is taken after trimming: frame 299 holds 0.1495 and is scaled to 1, which makes the
    // first kept frame 100/299. Scaling by the peak of the whole ramp would leave the last frame
    // near 0.3.
    EXPECT_FLOAT_EQ(trimmed.back(), 1.0f);
    EXPECT_NEAR(trimmed.front(), 100.0f / 299.0f, 1e-5);
    // The start time records how much the trim cut from the front, here 100 frames or about 2 ms.
    EXPECT_NEAR(sample.TargetData()->StartTime(), 100.0f / 48000.0f, 1e-7);

    // A semitone up at the same rate shortens the sound by 2^(1/12).
    Sample tuned(nullptr, 2, "T", {}, {}, std::make_unique<PcmFloatSampleData>(true, 48000, Sine(48000, 48000, 200), std::nullopt));
    // The unit is semitones, so 0.5 scales the pitch by 2^(0.5/12), about 1.029. The 48000 frames
    // shrink to roughly 46630, and 200 Hz rises to about 205.9 Hz.
    tuned.SetFineTuning(0.5f);
    tuned.UpdateTargetData();
    const auto up = *tuned.TargetData()->GetPcmData(0);
    EXPECT_EQ(int(up.size()), int(std::lround(48000.0 / std::pow(2.0, 0.5 / 12.0))));
    EXPECT_NEAR(MeasureFrequency(up, 48000.0f), 200.0f * std::pow(2.0f, 0.5f / 12.0f), 1.0f);
}

TEST(SampleTest, Pcm7BitTargetQuantizesAndResamples)
{
    Sample sample(nullptr, 1, "S", {}, {},
                  std::make_unique<PcmFloatSampleData>(true, 48000, std::vector<float>{-1.0f, 0.0f, 1.0f, 0.0f},
                                                       std::nullopt));
    sample.SetTargetFormat(SampleFormat::Pcm7Bit);
    EXPECT_FLOAT_EQ(sample.TargetData()->SampleRate(), 32000.0f); // clamped into the output range
    // At the source's own rate four frames in give four frames out, so the quantized values can be
    // compared one by one.
    static_cast<Pcm7BitSampleData*>(sample.TargetData())->SetSampleRate(48000.0f);
    sample.UpdateTargetData();
    const auto pcm = *sample.TargetData()->GetPcmData(0);
    ASSERT_EQ(pcm.size(), 4u);
    EXPECT_FLOAT_EQ(pcm[0], -1.0f);
    // Zero falls at 63.5 on the scale of 0 to 127 and goes to level 64, so silence comes back
    // slightly above zero, at about 0.008.
    EXPECT_FLOAT_EQ(pcm[1], 64.0f / 127.0f * 2.0f - 1.0f);
    EXPECT_FLOAT_EQ(pcm[2], 1.0f);
}

TEST(SampleTest, LoopPointFollowsTrimAndTargetFormat)
{
    Sample sample(nullptr, 1, "S", {}, {}, Pcm(5000));
    sample.SetLoopPointEnabled(true);
    // Enabling the loop without a chosen point puts it at the middle of the 5000 frames.
    EXPECT_EQ(sample.LoopPoint(), 2500);
    sample.SetLoopPoint(100);
    // A volume other than 1 forces a real conversion. The rate doesn't change, so the loop point
    // keeps its frame number.
    sample.SetVolumeAdjust(0.9f);
    sample.UpdateTargetData();
    EXPECT_EQ(sample.TargetData()->LoopPoint(), 100);

    sample.SetTrimEnabled(true);
    // An end before the start is raised to the start, which leaves the single frame 4000. The loop
    // point at 100 now lies outside the trim and is moved to 4000 too.
    sample.SetTrimStartEnd(4000, 100);
    EXPECT_EQ(sample.TrimMin(), 4000);
    EXPECT_EQ(sample.TrimMax(), 4000);
    EXPECT_EQ(sample.LoopPoint(), 4000);

    sample.SetTargetFormat(SampleFormat::Pcm7Bit);
    // This format takes no loop point here: the old one is dropped to -1, and enabling it again
    // below has no effect.
    EXPECT_EQ(sample.LoopPoint(), -1);
    EXPECT_TRUE(sample.ConditionUpdateTargetData());
    sample.SetLoopPointEnabled(true);
    EXPECT_EQ(sample.LoopPoint(), -1);
}

TEST(SampleTest, DamagedConversionSettingsStayBounded)
{
    Sample sample(nullptr, 1, "S", {}, {}, Pcm(1000));
    // A negative rate can't be resampled to, so the 1000 frames must come through in their
    // original number.
    static_cast<PcmFloatSampleData*>(sample.TargetData())->SetSampleRate(-100.0f);
    sample.SetVolumeAdjust(0.5f);
    sample.UpdateTargetData();
    EXPECT_EQ(sample.TargetData()->NumSamples(), 1000);
    // Taken literally, this rate would ask for about 2e25 frames. The result has to stay within
    // 2^24, or 16777216.
    static_cast<PcmFloatSampleData*>(sample.TargetData())->SetSampleRate(1e30f);
    sample.UpdateTargetData();
    EXPECT_LE(sample.TargetData()->NumSamples(), 1 << 24);
}

TEST(SampleTest, SameTargetFormatChangesNothing)
{
    Sample sample(nullptr, 1, "S", {}, {}, Pcm(10));
    const SampleData* before = sample.TargetData();
    sample.SetTargetFormat(SampleFormat::PcmFloat);
    // An unchanged pointer shows that the target object, with any settings it holds, was not
    // replaced.
    EXPECT_EQ(sample.TargetData(), before);
    EXPECT_FALSE(sample.TargetDataDirty());
}

TEST(SampleTest, RenameKeepsNamesUniqueAndNonEmpty)
{
    Project project(true);
    Sample* kick = project.CreateSample("Kick");
    project.CreateSample("Snare");
    // A name already in use or an empty one is ignored without an error, and the sample keeps its
    // old name.
    kick->Rename("Snare");
    EXPECT_EQ(kick->Name(), "Kick");
    kick->Rename("");
    EXPECT_EQ(kick->Name(), "Kick");
    kick->Rename("Bass Drum");
    EXPECT_EQ(kick->Name(), "Bass Drum");
    EXPECT_EQ(kick->IndexInProject(), 0);
}

// Returns the plain serialized project, without the header and compression of ProjectFile, so a
// test can find and patch fields in the bytes.
std::vector<uint8_t> Save(Project& project, ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    ProjectSaveBuffer save(&project, flags);
    project.Serialize(save);
    return save.GetBuffer();
}

TEST(SampleTest, SavedSamplesRebuildTheirTargetOnLoad)
{
    Project project(true);
    Sample* sample = project.CreateSample("Tone", std::make_unique<PcmFloatSampleData>(true, 44100, Sine(4410, 44100, 441), std::nullopt),
                                          "tone.wav", "/tmp/tone.wav");
    sample->SetTargetFormat(SampleFormat::Dpcm1Bit);
    sample->SetVolumeAdjust(1.5f);
    sample->SetNormalize(true);
    sample->UpdateTargetData();
    // The hash is taken after format, volume and normalizing have all been applied, so a match
    // after loading shows that these settings came back and lead to the same data.
    const int64_t targetHash = sample->TargetData()->DataHash();
    const auto bytes = Save(project);

    {
        Project loaded(false);
        ProjectLoadBuffer load(&loaded, bytes, 20, ProjectBufferFlags::None);
        loaded.Serialize(load);
        ASSERT_EQ(loaded.Samples().size(), 1u);
        const Sample& copy = *loaded.Samples()[0];
        EXPECT_EQ(copy.Name(), "Tone");
        EXPECT_EQ(copy.SourceUri(), "/tmp/tone.wav");
        EXPECT_EQ(copy.TargetFormat(), SampleFormat::Dpcm1Bit);
        EXPECT_FLOAT_EQ(copy.VolumeAdjust(), 1.5f);
        EXPECT_TRUE(copy.Normalize());
        EXPECT_EQ(copy.TargetData()->DataHash(), targetHash);
        EXPECT_FALSE(copy.TargetDataDirty());
    }
}

TEST(SampleTest, OlderFilesHaveNoNormalizeFlag)
{
    Project project(true);
    Sample* sample = project.CreateSample("Tone", Pcm(100), {}, {});
    sample->SetNormalize(true);
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    // Saving the sample by itself, not the project, puts its last field at the very end of the
    // buffer, where pop_back can remove it.
    sample->Serialize(save);
    auto bytes = save.GetBuffer();
    // The normalize byte is the last one a sample writes; format 18 lacks it.
    bytes.pop_back();
    Sample loaded;
    ProjectLoadBuffer load(&project, bytes, 18, ProjectBufferFlags::None);
    loaded.Serialize(load);
    // Nothing left over and no failure means that the reader consumed exactly the fields of the
    // older format. Normalizing then falls back to off, although the saved sample had it on.
    EXPECT_EQ(load.Remaining(), 0u);
    EXPECT_FALSE(loaded.Normalize());
    EXPECT_EQ(loaded.TargetVersion(), 2); // rebuilt once after loading
}

// A stored float replaced by an extreme value: the file loads, with the
// tuning clamped to its range and every rate the resampler cannot step
// through left unresampled, or fails as damaged; it never crashes.
TEST(SampleTest, ExtremeStoredRatesAndTuningLoadOrFailCleanly)
{
    // These three values are exact as floats and differ from each other, so their four bytes can
    // serve as search patterns in the saved body.
    constexpr float TargetRate = 12345.0f;
    constexpr float SourceRate = 22050.0f;
    constexpr float Tuning = 0.3125f;
    Project project(true);
    Sample* sample = project.CreateSample(
        "Tone", std::make_unique<PcmFloatSampleData>(true, int32_t(SourceRate), Sine(4410, SourceRate, 441), std::nullopt),
        "tone.wav", "tone.wav");
    static_cast<PcmFloatSampleData*>(sample->TargetData())->SetSampleRate(TargetRate);
    sample->SetFineTuning(Tuning);
    sample->UpdateTargetData();
    const auto file = ProjectFile::SaveToBytes(project);
    // The first 12 bytes stay as they are, and the rest is a compressed block. Each round patches
    // a fresh copy of the unpacked body, packs it again and puts it behind the same header.
    const std::vector<uint8_t> header(file.begin(), file.begin() + 12);
    const auto body = Compression::DecompressBytes(file, 12);

    const float inf = std::numeric_limits<float>::infinity();
    // Very small rates matter as much as huge ones: 22050 / 1e-39 overflows a float to infinity.
    // Zero, negative values, infinities and NaN each break ordinary range arithmetic in their own
    // way.
    const std::vector<float> extremes{1e-39f, 1.17549e-38f, 0.0f, -1.0f, 1700.0f, 1e30f,
                                      std::numeric_limits<float>::max(), inf, -inf,
                                      std::numeric_limits<float>::quiet_NaN()};
    for (const float stored : {TargetRate, SourceRate, Tuning}) {
        for (const float extreme : extremes) {
            auto damaged = body;
            const auto at = std::search(damaged.begin(), damaged.end(), reinterpret_cast<const uint8_t*>(&stored),
                                        reinterpret_cast<const uint8_t*>(&stored) + 4);
            // Stops the test if the pattern is missing, as the memcpy below would otherwise write
            // past the end of the buffer.
            ASSERT_NE(at, damaged.end());
            std::memcpy(&*at, &extreme, 4);
            auto bytes = header;
            const auto block = Compression::CompressBytes(damaged, CompressionLevel::Fastest);
            bytes.insert(bytes.end(), block.begin(), block.end());
            std::string error;
            const auto loaded = ProjectFile::Load(std::span<const uint8_t>(bytes), "f.osp", "f.osp", error);
            if (!loaded) {
                // Refusing the file is acceptable, but only with the error for damaged files.
                EXPECT_EQ(error, ProjectFile::CorruptedError.Value()) << stored << " as " << extreme;
                continue;
            }
            const Sample& copy = *loaded->Samples().at(0);
            // NaN fails both comparisons, so this pair also proves that the tuning is a real
            // number.
            EXPECT_GE(copy.FineTuning(), Sample::MinFineTuning);
            EXPECT_LE(copy.FineTuning(), Sample::MaxFineTuning);
            EXPECT_GE(copy.PlaybackData()->NumSamples(), 1) << stored << " as " << extreme;
            if (stored == Tuning) {
                // Tuning is limited to 0.5 either way, so 1700 becomes 0.5 and 1e-39 stays as it
                // is, while NaN becomes 0. The sign is left out of the comparison.
                EXPECT_FLOAT_EQ(std::abs(copy.FineTuning()), std::isnan(extreme) ? 0.0f : std::min(std::abs(extreme), 0.5f));
            }
        }
    }
}

TEST(SampleTest, UnknownFormatFailsTheLoad)
{
    Project project(true);
    project.CreateSample("Tone", Pcm(4), {}, {});
    auto bytes = Save(project);
    // The source format hash follows the id and the two (empty) strings.
    const int32_t pcm = SampleFormat::PcmFloat;
    // Tries every byte offset, since the field need not be aligned, and changes just the first
    // match.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], &pcm, 4) == 0) {
            const int32_t bogus = 12345;
            std::memcpy(&bytes[i], &bogus, 4);
            break;
        }
    Project loaded(false);
    ProjectLoadBuffer load(&loaded, bytes, 20, ProjectBufferFlags::None);
    EXPECT_THROW(loaded.Serialize(load), CorruptedDataError);
}

} // namespace
} // namespace ostra
