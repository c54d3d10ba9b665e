// The audio export job renders real songs into real files, which are
// measured and handed to outside tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/export/AudioExportDialog.h"
#include "app/export/AudioExportJob.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/ExportKinds.h"
#include "model/project/Project.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/media/WaveFile.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::testing {
namespace {

namespace fs = std::filesystem;

// Records what the job reports and lets a test request an abort. The atomics allow a started job
// to report from another thread. The step text is a plain string, so tests read it only once Join
// has returned.
class RecordingProgress : public ISlowTaskInterface {
public:
    void SetProgress(float value) override { last = value; }
    void SetProgress(const std::optional<std::string>& text, float value) override
    {
        // A missing text means that only the value changed, so the last step name is kept.
        if (text)
            step = *text;
        last = value;
    }
    bool ShouldAbort() const override { return abort; }
    void MarkTaskDone() override { done = true; }
    std::atomic<float> last{0.0f};
    std::string step;
    std::atomic<bool> abort{false};
    std::atomic<bool> done{false};
};

// An A4 square held for 20 bars on the first channel; a second channel
// plays an octave above when `secondChannel` is set.
struct SquareSong {
    explicit SquareSong(bool secondChannel = false)
    {
        OstraCore::Initialize();
        song->GetMasterChannel()->SetBpm(120.0f);
        song->SetLengthInBars(20);
        // Note 69 is A4 at 440 Hz, and 81 is twelve semitones higher, at 880 Hz.
        AddChannel(69);
        if (secondChannel)
            AddChannel(81);
    }
    void AddChannel(int32_t note)
    {
        Instrument* instrument = project.CreateInstrument("Square " + std::to_string(note));
        instrument->CreateGenerator(int32_t(GeneratorType::Square.hash));
        // The cast relies on the channel type requested in this same call.
        auto* channel = static_cast<InstrumentChannel*>(
            song->CreateChannel(ChannelType::Instrument, instrument->Name(), instrument));
        PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
        PianoRollPattern* pattern = track->CreatePianoRollPattern();
        track->CreatePatternInstance(pattern, 0, 20);
        // A bar is 384 units long, so the note covers 7680 units and fills the 20-bar instance
        // without a gap.
        pattern->CreateNote(note, 0, 20 * 384);
    }
    // Declared before the song pointer, because members are initialised in declaration order and
    // the pointer is read from this project.
    Project project{true};
    Song* song = project.Songs().front().get();
};

// Copying the bytes avoids a misaligned read. They are taken in the machine's own order, which
// matches the file's little-endian fields on a little-endian host. The caller makes sure that four
// bytes exist at the offset.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Frequency from rising zero crossings between seconds 1 and 9.
double MeasuredFrequency(const std::vector<float>& channel, int rate)
{
    // Skipping the first second leaves out the start of the note. The channel must hold at least
    // nine seconds, 432000 samples at 48 kHz.
    const size_t from = size_t(rate), to = size_t(9 * rate);
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (channel[i - 1] <= 0.0f && channel[i] > 0.0f) {
            if (!crossings)
                first = i;
            last = i;
            crossings++;
        }
    // The crossings enclose one period fewer than their number. At 440 Hz and 48 kHz, 3520
    // crossings span 3519 periods or about 383891 samples, and 3519 * 48000 / 383891 gives 440.
    // Fewer than two crossings, as in silence, give 0.
    return crossings > 1 ? double(crossings - 1) * rate / double(last - first) : 0.0;
}

double Peak(const std::vector<float>& channel)
{
    double peak = 0.0;
    for (float s : channel)
        peak = std::max(peak, double(std::fabs(s)));
    return peak;
}

// Sums in double to keep precision over many samples, and returns 0 for an empty channel instead
// of dividing by zero.
double Rms(const std::vector<float>& channel)
{
    double sum = 0.0;
    for (float s : channel)
        sum += double(s) * s;
    return channel.empty() ? 0.0 : std::sqrt(sum / double(channel.size()));
}

// The job's file as it reaches a stream.
std::vector<uint8_t> FileOf(const AudioExportJob& job)
{
    std::ostringstream out;
    // EXPECT is used because GoogleTest's ASSERT macros only work in functions that return void.
    EXPECT_TRUE(job.WriteFile(out));
    const std::string text = out.str();
    EXPECT_EQ(text.size(), job.FileSize());
    return {text.begin(), text.end()};
}

// The stream is closed on return, so the file is complete when the caller opens it. Removing it is
// left to the caller.
fs::path WriteTemporary(const std::string& name, const AudioExportJob& job)
{
    const fs::path path = fs::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    EXPECT_TRUE(job.WriteFile(out));
    return path;
}

AudioExportRequest Request(Song* song, HashName format, int32_t seconds)
{
    AudioExportRequest request;
    request.song = song;
    request.format = format;
    request.durationSeconds = seconds;
    request.loopCount = 1000; // the duration decides
    request.encodingStep = "Encoding";
    return request;
}

TEST(AudioExportJobTest, ATenSecondWavIsFloatStereoAtTheSongsPitch)
{
    SquareSong square;
    RecordingProgress progress;
    AudioExportJob job(Request(square.song, AudioExportFormat::WavFloat, 10), progress);
    job.Start();
    // The file and the plain step text are read only after Join has returned.
    job.Join();
    ASSERT_TRUE(job.HasFile());
    const std::vector<uint8_t> bytes = FileOf(job);
    EXPECT_TRUE(progress.done);
    EXPECT_EQ(progress.step, "Encoding");
    EXPECT_EQ(progress.last, 1.0f);

    // Ten seconds of 48000 frames, two channels and four bytes per sample make 3840000 bytes,
    // after a header of 44.
    ASSERT_EQ(bytes.size(), 44u + 3840000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first eight bytes, so 36 of the header's 44 are counted.
    EXPECT_EQ(U32(bytes, 4), 3840000u + 36u);
    EXPECT_EQ(U16(bytes, 20), 3) << "IEEE float";
    EXPECT_EQ(U16(bytes, 22), 2);
    EXPECT_EQ(U32(bytes, 24), 48000u);
    // Bytes per second: 48000 frames of eight bytes, the frame size checked next.
    EXPECT_EQ(U32(bytes, 28), 48000u * 8u);
    EXPECT_EQ(U16(bytes, 32), 8);
    EXPECT_EQ(U16(bytes, 34), 32);
    EXPECT_EQ(U32(bytes, 40), 3840000u);

    const fs::path path = WriteTemporary("ostra-export-square.wav", job);
    int rate = 0;
    std::vector<float> left, right;
    ASSERT_TRUE(WaveFile::Load(path.string(), rate, left, right));
    fs::remove(path);
    EXPECT_EQ(rate, 48000);
    ASSERT_EQ(left.size(), 480000u);
    EXPECT_NEAR(MeasuredFrequency(left, rate), 440.0, 0.44) << "within 0.1 %";
    EXPECT_GT(Rms(left), 0.05) << "audible";
    // Float samples may exceed 1.0 without clipping, so this bound only catches a level that is
    // far too high.
    EXPECT_LT(Peak(left), 2.0);
    EXPECT_EQ(left, right) << "a centred voice";
}

TEST(AudioExportJobTest, AnUncheckedChannelIsSilent)
{
    SquareSong two(true);
    const struct {
        bool first, second;
        double frequency; // 0: silence
    } cases[] = {{true, false, 440.0}, {false, true, 880.0}, {false, false, 0.0}};
    // One song serves all three renders, with the mask travelling in the request. Progress is
    // created anew, so no state carries over between cases.
    for (const auto& c : cases) {
        AudioExportRequest request = Request(two.song, AudioExportFormat::WavFloat, 10);
        request.channelMask = AudioExportDialog::BuildChannelMask(*two.song, {c.first, c.second});
        RecordingProgress progress;
        AudioExportJob job(request, progress);
        // Run is called directly here, so no Join is needed before the result is read.
        job.Run();
        ASSERT_TRUE(job.HasFile());
        int rate = 0;
        std::vector<float> left, right;
        ASSERT_TRUE(WaveFile::LoadInternal(FileOf(job), rate, left, right));
        if (c.frequency > 0.0) {
            EXPECT_NEAR(MeasuredFrequency(left, rate), c.frequency, c.frequency * 0.001);
        } else {
            // Exactly zero, not merely quiet: a masked channel must add nothing to the mix.
            EXPECT_EQ(Peak(left), 0.0);
        }
    }
}

TEST(AudioExportJobTest, VorbisAt320IsAcceptedByOutsideTools)
{
    SquareSong square;
    RecordingProgress progress;
    AudioExportRequest request = Request(square.song, AudioExportFormat::Vorbis, 10);
    request.bitRate = 320;
    AudioExportJob job(request, progress);
    job.Run();
    ASSERT_TRUE(job.HasFile());
    const std::vector<uint8_t> bytes = FileOf(job);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
    const fs::path path = WriteTemporary("ostra-export-square.ogg", job);
    // The exit status is also non-zero when the tool is not installed, so this test needs ogginfo
    // and sox on the machine.
    EXPECT_EQ(std::system(("ogginfo -q '" + path.string() + "' > /dev/null").c_str()), 0);
    EXPECT_EQ(std::system(("sox '" + path.string() + "' -n stat 2> /dev/null").c_str()), 0);
    fs::remove(path);
}

TEST(AudioExportJobTest, ACancelledRenderGivesNoFileAndStillEnds)
{
    SquareSong square;
    RecordingProgress progress;
    // Set before Start, so the job's first look at the flag already finds the request.
    progress.abort = true;
    AudioExportJob job(Request(square.song, AudioExportFormat::WavFloat, 10), progress);
    job.Start();
    job.Join();
    EXPECT_FALSE(job.HasFile());
    std::ostringstream out;
    EXPECT_FALSE(job.WriteFile(out)) << "nothing to write is no success";
    // Completion is reported for a cancelled job too; otherwise anything waiting for the end of
    // the task would wait forever.
    EXPECT_TRUE(progress.done);
}

TEST(WaveFileSaveTest, DataPastTheRiffLimitIsRefused)
{
    const float one = 0.0f;
    // Never read: the size alone is refused.
    const std::span<const float> huge(&one, size_t(WaveFile::MaxDataBytes / 4) + 1);
    EXPECT_FALSE(WaveFile::Save(huge, 48000, 2));
    const std::vector<float> small{0.25f, -0.5f};
    const auto bytes = WaveFile::Save(small, 44100, 2);
    ASSERT_TRUE(bytes);
    // A header of 44 bytes and two samples of four.
    EXPECT_EQ(bytes->size(), 52u);
    float second = 0.0f;
    // Offset 48 is the second sample: 44 bytes of header plus the first one.
    std::memcpy(&second, bytes->data() + 48, 4);
    EXPECT_EQ(second, -0.5f);
}

} // namespace
} // namespace ostra::testing
