// Offline rendering of real songs through the real sound engine: pitch,
// level and silence of a square note, determinism, and the length,
// progress and cancellation of a render.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <optional>
#include <vector>

#include "support/RecordingCore.h"
#include "support/VoiceTestSong.h"
#include "platform/ISlowTaskInterface.h"
#include "engine/players/WavPlayer.h"
#include "engine/states/ChannelState.h"
#include "model/song/ChannelMask.h"
#include "model/song/MasterChannel.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

// Songs of a few notes are rendered whole into memory by a WavPlayer, and the tests measure the
// interleaved stereo samples or compare them byte for byte. The fixture's song of four bars at 120
// BPM lasts 8 s, which the expected lengths below build on. Its measuring helpers turn seconds
// into indexes with kRate, so they fit only renders made at that rate. Where the samples alone do
// not tell enough, a test reads the recorded engine calls, the channel states left in the player,
// or the progress values its dialog collected.
constexpr int32_t kRate = 48000;

// Records every progress value and asks to abort once it has seen
// `cancelAfter` of them.
class ScriptedProgressDialog : public ISlowTaskInterface {
public:
    // The default count is never reached, so such a dialog only records.
    explicit ScriptedProgressDialog(size_t cancelAfter = SIZE_MAX) : cancelAfter_(cancelAfter) {}
    void SetProgress(float progress) override { values.push_back(progress); }
    // Answers from the number of values alone: with 100 it turns true as soon as the 100th value
    // is stored, and stays true.
    bool ShouldAbort() const override { return values.size() >= cancelAfter_; }
    std::vector<float> values;

private:
    size_t cancelAfter_;
};

struct OfflineRender : ::testing::Test {
    test::VoiceTestSong voice;

    void SetUp() override
    {
        voice.song.GetMasterChannel()->SetBpm(120.0f);
        voice.song.SetLengthInBars(4);
        voice.SquareEnvelope(1.0f, 0.05f);
    }

    // A duration of 0 renders the song to its own end. A new player is made for each call, so
    // nothing carries over from one render to the next.
    std::vector<float> Render(int32_t durationSeconds = 0, int32_t maxLoopCount = 1)
    {
        WavPlayer player(kRate, maxLoopCount);
        std::optional<std::vector<float>> samples = player.GetSongSamples(&voice.song, durationSeconds, nullptr);
        EXPECT_TRUE(samples.has_value());
        return samples ? *samples : std::vector<float>{};
    }

    // Left channel between two times, in seconds.
    static std::vector<float> Left(const std::vector<float>& stereo, double from, double to)
    {
        std::vector<float> left;
        // The second condition ends the window with the render, so a window past the end comes
        // back short or empty. At 48000 Hz, 0.1 s is frame 4800, whose left sample is at index
        // 9600.
        for (size_t i = size_t(from * kRate); i < size_t(to * kRate) && 2 * i < stereo.size(); ++i)
            left.push_back(stereo[2 * i]);
        return left;
    }

    static double Rms(const std::vector<float>& signal)
    {
        double sum = 0.0;
        for (float s : signal)
            sum += double(s) * s;
        // An empty window counts as silence instead of dividing by zero.
        return signal.empty() ? 0.0 : std::sqrt(sum / double(signal.size()));
    }

    // From the first to the last rising zero crossing (found with
    // hysteresis, placed by linear interpolation).
    static double Fundamental(const std::vector<float>& signal)
    {
        // The signal must not be empty, as the iterator is dereferenced at once.
        const float peak = *std::max_element(signal.begin(), signal.end());
        const float threshold = 0.25f * peak;
        double first = -1.0;
        double last = -1.0;
        int crossings = 0;
        bool armed = false;
        for (size_t i = 1; i < signal.size(); ++i) {
            // A crossing counts only after the signal has dropped below minus a quarter of the
            // peak, so ripple around zero does not add crossings.
            if (signal[i] < -threshold)
                armed = true;
            if (armed && signal[i - 1] < 0.0f && signal[i] >= 0.0f) {
                // Samples of -0.2 at index 9 and 0.6 at index 10 put the crossing at 9 + 0.2 / 0.8
                // = 9.25. The divisor is above zero, because the first sample is negative and the
                // second is not.
                const double at = double(i - 1) + double(-signal[i - 1]) / double(signal[i] - signal[i - 1]);
                if (first < 0.0)
                    first = at;
                last = at;
                ++crossings;
                armed = false;
            }
        }
        // n crossings enclose n - 1 periods: 5 crossings over 400 frames give 4 * 48000 / 400 =
        // 480 Hz. With fewer than two there is no period, and the result is 0.
        return crossings > 1 ? (crossings - 1) * double(kRate) / (last - first) : 0.0;
    }
};

TEST_F(OfflineRender, ASquareA4SoundsAt440HzAtItsVolumeAndFallsSilentAfterItsRelease)
{
    voice.AddNote(69, 0, 192);  // one second at 120 BPM
    const std::vector<float> full = Render();
    // The render is made of whole blocks of 32 stereo frames, which are 64 floats.
    ASSERT_EQ(full.size() % 64, 0u);
    EXPECT_GE(full.size(), size_t(8 * kRate * 2));

    const std::vector<float> held = Left(full, 0.1, 0.9);
    EXPECT_NEAR(Fundamental(held), 440.0, 1.0);
    const double loud = Rms(held);
    EXPECT_GT(loud, 0.05);

    // The release of 0.05 s has ended well before 1.1 s.
    const std::vector<float> after = Left(full, 1.1, 8.0);
    // The comparison is by magnitude, so a large negative sample is found as well.
    const float tail = std::abs(*std::max_element(after.begin(), after.end(),
                                                  [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_LT(tail, 1e-4f);

    voice.square->SetVolume(0.5f);
    // Half the volume has to halve the RMS; the ratio to the first render makes the absolute level
    // irrelevant.
    EXPECT_NEAR(Rms(Left(Render(), 0.1, 0.9)) / loud, 0.5, 0.01);
}

TEST_F(OfflineRender, AMutedChannelIsSilentFromItsFirstFrame)
{
    voice.AddNote(69, 0, 192);
    // The mask starts with every channel on, and only the one under test is switched off by its
    // index.
    ChannelMask mask(true);
    mask.Set(voice.channel->IndexInSong(), false);
    WavPlayer player(kRate, 1);
    player.SetChannelMask(mask);
    const std::optional<std::vector<float>> samples = player.GetSongSamples(&voice.song, 0, nullptr);
    ASSERT_TRUE(samples.has_value());
    const float loudest = std::abs(*std::max_element(samples->begin(), samples->end(), [](float a, float b) {
        return std::abs(a) < std::abs(b);
    }));
    // Exact zero over both sides and the whole length: a note that is faded out or cut after its
    // start would fail.
    EXPECT_EQ(loudest, 0.0f);
}

TEST_F(OfflineRender, TheSameSongRendersToTheSameBytesTwice)
{
    voice.AddNote(69, 0, 192);
    // Starts while the first note is still held, so overlapping voices are part of the comparison.
    voice.AddNote(76, 96, 192);
    const std::vector<float> first = Render();
    const std::vector<float> second = Render();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
}

// The same render with its system metering, as a live player's does.
class MeteringWavPlayer : public WavPlayer {
public:
    // Set in the constructor, so that it stands before GetSongSamples starts the render.
    MeteringWavPlayer() : WavPlayer(kRate, 1) { readsMeters = true; }
};

TEST_F(OfflineRender, AnExportMetersNothingAndRendersTheSameBytesAsAMeteredRender)
{
    voice.AddNote(69, 0, 192);
    voice.AddNote(76, 96, 192);
    test::RecordingCore core;
    WavPlayer player(kRate, 1);
    const std::optional<std::vector<float>> samples = player.GetSongSamples(&voice.song, 1, nullptr);
    // Taken before the metered render below, whose own calls would otherwise be counted too.
    ASSERT_TRUE(samples.has_value());
    // Told once, before the system holds a chain or a synth, so no meter
    // ever sums a block.
    const std::vector<test::CoreCall> calls = core.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "CreateAudioSystem");
    const auto isMetersOff = [](const test::CoreCall& c) {
        return c.op == "SetAudioSystemParameter" && c.id == OstraCore::PARAM_SYSTEM_METERS && c.value == 0.0f;
    };
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), isMetersOff), 1);
    const auto off = std::find_if(calls.begin(), calls.end(), isMetersOff);
    const auto firstStage = std::find_if(calls.begin(), calls.end(), [](const test::CoreCall& c) {
        return c.op == "CreateSynth" || c.op == "CreateEffectChain";
    });
    // Both iterators point into `calls`, so comparing them compares the order of the calls.
    EXPECT_LT(off, firstStage);
    // The note sounds, yet the channels' meters read 0.
    EXPECT_GT(Rms(Left(*samples, 0.1, 0.9)), 0.05);
    // Without a state the loop below would check nothing and still pass.
    ASSERT_FALSE(player.ChannelStates().empty());
    for (const auto& state : player.ChannelStates())
        EXPECT_EQ(state->GetSynthRmsValue(), 0.0f);

    MeteringWavPlayer metering;
    const std::optional<std::vector<float>> metered = metering.GetSongSamples(&voice.song, 1, nullptr);
    ASSERT_TRUE(metered.has_value());
    ASSERT_EQ(metered->size(), samples->size());
    EXPECT_EQ(0, std::memcmp(metered->data(), samples->data(), samples->size() * sizeof(float)));
    // At least one meter must have moved here, or the zeros above would prove nothing. The second
    // note lasts from 0.5 s to 1.5 s, so it still sounds when the render ends at 1 s.
    bool anyMeter = false;
    for (const auto& state : metering.ChannelStates())
        anyMeter = anyMeter || state->GetSynthRmsValue() > 0.0f;
    EXPECT_TRUE(anyMeter);
}

TEST_F(OfflineRender, AFixedDurationIsCutExactlyEvenWhileTheSongLoopsOn)
{
    voice.song.SetLoopPoint(0);
    WavPlayer player(44100, -1);
    const std::optional<std::vector<float>> samples = player.GetSongSamples(&voice.song, 10, nullptr);
    ASSERT_TRUE(samples.has_value());
    // 441000 frames are 13781.25 blocks of 32, so the last block has to be cut. The 10 s also
    // reach past the 8 s of the song into its loop.
    EXPECT_EQ(samples->size(), size_t(10 * 44100 * 2));
}

TEST_F(OfflineRender, ProgressRunsOverWhatIsActuallyRenderedAndReachesOne)
{
    struct Case {
        int32_t loopBar;
        int32_t maxLoopCount;
        double seconds;  // the length the render covers, 2 s a bar
    };
    const Case cases[] = {
        {2, 2, 12.0},   // the whole song, then bars 2 and 3 once more
        {-1, 2, 8.0},   // without loop point the song ends at its end
        {1, -1, 8.0},   // an endless loop count still ends after one pass
    };
    for (const Case& c : cases) {
        voice.song.SetLoopPoint(c.loopBar);
        WavPlayer player(kRate, c.maxLoopCount);
        ScriptedProgressDialog dialog;
        const std::optional<std::vector<float>> samples = player.GetSongSamples(&voice.song, 0, &dialog);
        ASSERT_TRUE(samples.has_value());
        // The tolerance of 0.01 s is 480 frames, or 15 blocks.
        EXPECT_NEAR(double(samples->size()) / (2.0 * kRate), c.seconds, 0.01) << c.loopBar;
        ASSERT_FALSE(dialog.values.empty());
        EXPECT_TRUE(std::is_sorted(dialog.values.begin(), dialog.values.end())) << c.loopBar;
        EXPECT_GT(dialog.values.back(), 0.99f) << c.loopBar;
        // Progress measured against one pass of 8 s would run to 1.5 in the 12 s case.
        EXPECT_LE(dialog.values.back(), 1.0f) << c.loopBar;
    }
}

TEST_F(OfflineRender, CancelStopsRightAfterTheCurrentFrameAndReturnsNothing)
{
    // The song has no notes, as the length of a render comes from its bars and not from what
    // sounds.
    WavPlayer player(kRate, 1);
    ScriptedProgressDialog dialog(100);
    EXPECT_FALSE(player.GetSongSamples(&voice.song, 0, &dialog).has_value());
    // One more value would mean that the render went on after the dialog had asked it to stop.
    EXPECT_EQ(dialog.values.size(), 100u);
}

} // namespace
} // namespace ostra
