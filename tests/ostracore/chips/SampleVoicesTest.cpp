// The sample-playing voices: the YM2610's ADPCM channels and the sound-font
// sub-voices (pitch in cents, loop modes, release, filter, pan, done).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChipHarness.h"

namespace oc::test {
namespace {

// Plays ADPCM bytes and a generated sine through the sample voices and checks position, pitch,
// level and when a voice reports done. The YM2610 tests get a triggered voice from this helper,
// with 440 Hz as the root, and keep its data alive while it plays. The sound-font tests trigger
// first, then select a sub-voice by index, describe it and set how many sub-voices sound.
// Sub-voice parameters go to the index selected last, so the order of those calls matters.
ChipHarness Ym2610(int format, const std::vector<uint8_t>& data, float rate, float frequency)
{
    ChipHarness h(id::TYPE_YM2610_SAMPLE);
    h.Raw()
        .Set(id::PARAM_YM2610_SAMPLE_FORMAT, format)
        .Set(id::PARAM_YM2610_SAMPLE_SIZE, static_cast<float>(data.size()))
        .Set(id::PARAM_YM2610_SAMPLE_RATE, rate)
        .Set(id::PARAM_YM2610_ROOT_FREQUENCY, 440.0f)
        .Set(id::PARAM_GEN_FREQUENCY, frequency)
        .Trigger()
        .SetPointer(id::PARAM_YM2610_SAMPLE_DATA, data.data());
    return h;
}

TEST(Ym2610Sample, AdpcmAPlaysAtItsFixedRateWhateverThePitch)
{
    // 1000 bytes are 2000 codes, and 0.1 s at 18.5 kHz uses about 1852, so the sample does not end
    // early. The 8000 Hz passed below would give 800 at the root key if it counted.
    std::vector<uint8_t> data(1000, 0x08);
    for (float f : {220.0f, 440.0f, 1760.0f}) {
        ChipHarness h = Ym2610(0, data, 8000.0f, f);
        h.Render(4800); // 0.1 s
        EXPECT_NEAR(h.Get(id::PARAM_YM2610_SAMPLE_POS), 0.1 * 8000000.0 / 432.0, 2.0) << f;
    }
}

TEST(Ym2610Sample, AdpcmBRateIsTheQuantisedDeltaN)
{
    std::vector<uint8_t> data(40000, 0x08);
    struct Case {
        float rate;
        float frequency;
    } cases[] = {{22050.0f, 440.0f}, {22050.0f, 880.0f}, {16000.0f, 330.0f}};
    for (const Case& c : cases) {
        ChipHarness h = Ym2610(1, data, c.rate, c.frequency);
        h.Render(4800);
        const double chipRate = 8000000.0 / 144.0;
        // The step is a 16-bit fraction of the chip rate of about 55556 Hz. For 22050 Hz at the
        // root key it is 26011.2, rounded to 26011, which gives about 2205 codes in 0.1 s.
        const double deltaN = std::round(c.rate * (c.frequency / 440.0) / chipRate * 65536.0);
        EXPECT_NEAR(h.Get(id::PARAM_YM2610_SAMPLE_POS), 0.1 * chipRate * deltaN / 65536.0, 2.0) << c.frequency;
    }
}

TEST(Ym2610Sample, FirstCodesDecodeAsTheChipDoesAndTheEndIsDone)
{
    // The voice plays the decoded values and stops after the last code.
    std::vector<uint8_t> data(16, 0x77); // code 7 twice per byte: rising
    ChipHarness h = Ym2610(0, data, 0.0f, 440.0f);
    EXPECT_FALSE(h.Done());
    auto out = h.Render(480);
    float peak = *std::max_element(out.begin(), out.end());
    EXPECT_GT(peak, 0.01f);
    EXPECT_TRUE(h.Done()); // 32 codes at 18.5 kHz last 1.7 ms
    // Two codes per byte make 32, and the position stays there although the render goes on for 10
    // ms.
    EXPECT_EQ(h.Get(id::PARAM_YM2610_SAMPLE_POS), 32.0f);
    EXPECT_NEAR(out.back(), 0.0f, 1e-3);
    ChipHarness unmapped(id::TYPE_YM2610_SAMPLE);
    unmapped.Trigger().SetPointer(id::PARAM_YM2610_SAMPLE_DATA, nullptr);
    EXPECT_TRUE(unmapped.Done());
}

class SoundFont : public ::testing::Test {
protected:
    SoundFont()
    {
        sine_.resize(48000);
        // 441 Hz at 44100 Hz is exactly 100 samples per period, so the loop from 1000 to 1100 is
        // one period and joins without a click.
        for (size_t i = 0; i < sine_.size(); ++i)
            sine_[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 441.0 * i / 44100.0));
    }
    // One sub-voice of the sine, recorded at 44100 Hz, 441 Hz; its loop is
    // a whole number of periods.
    void SubVoice(ChipHarness& h, int index, int loopMode, float pan = 0.0f)
    {
        // The index comes first because the settings after it belong to the selected sub-voice. It
        // stays selected on return, so callers can go on setting pitch, gain or cutoff.
        h.Set(id::PARAM_SF2_VOICE_INDEX, index)
            .Set(id::PARAM_SF2_SAMPLE_RATE, 44100.0f)
            .Set(id::PARAM_SF2_SAMPLE_START, 0.0f)
            .Set(id::PARAM_SF2_SAMPLE_END, 4410.0f)
            .Set(id::PARAM_SF2_SAMPLE_LOOP_START, 1000.0f)
            .Set(id::PARAM_SF2_SAMPLE_LOOP_END, 1100.0f)
            .Set(id::PARAM_SF2_SAMPLE_LOOP_MODE, loopMode)
            .Set(id::PARAM_SF2_PAN, pan)
            .Set(id::PARAM_SF2_FILTER_INVQ_LINEAR, 1.0f)
            .SetPointer(id::PARAM_SF2_SAMPLE_DATA, sine_.data());
    }
    // The delta pitch alone sets the step per output frame, so this value, a step of about 0.919,
    // is what plays the sine at its recorded pitch.
    static constexpr float kNativeRateCents = -147.1f; // 1200 * log2(44100 / 48000)
    std::vector<float> sine_;
};

TEST_F(SoundFont, StepIsTwoToTheDeltaPitchInCentsAndFrequencyIsIgnored)
{
    for (float cents : {0.0f, 1200.0f, -700.0f}) {
        ChipHarness h(id::TYPE_SOUNDFONT);
        h.Trigger();
        SubVoice(h, 0, 1);
        h.Set(id::PARAM_SF2_NUM_SUBVOICES, 1)
            .Set(id::PARAM_SF2_GAIN, 1.0f)
            .Set(id::PARAM_SF2_DELTA_PITCH, kNativeRateCents + cents)
            .Set(id::PARAM_SF2_FILTER_CUTOFF, 20000.0f)
            .Set(id::PARAM_GEN_FREQUENCY, 1000.0f)
            .Set(id::PARAM_GEN_GAIN, 0.1f);
        auto out = h.RenderSeconds(1.0);
        // 1200 cents give 882 Hz and -700 give about 294 Hz. The level expected below is 0.25; had
        // the generator's gain of 0.1 counted, it would be 0.025.
        const double expected = 441.0 * std::exp2(cents / 1200.0);
        EXPECT_NEAR(MeasurePitch(out, 4800), expected, expected * 0.002) << cents;
        // Gain is the sub-voice's; centred pan is constant-power.
        EXPECT_NEAR(Rms(out, 4800), 0.5 / std::sqrt(2.0) * std::cos(M_PI / 4), 0.02) << cents;
    }
}

TEST_F(SoundFont, LoopModesAndRelease)
{
    // Mode 0 plays the 4410 samples once, about 0.1 s. Mode 1 loops on even after a release. Mode
    // 3 loops until the release and then runs to the sample's end, so it falls silent only in the
    // released case.
    struct Case {
        int mode;
        bool releaseEarly;
        bool soundingAfterOneSecond;
    } cases[] = {{0, false, false}, {1, false, true}, {1, true, true}, {3, false, true}, {3, true, false}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_SOUNDFONT);
        h.Trigger();
        SubVoice(h, 0, c.mode);
        h.Set(id::PARAM_SF2_NUM_SUBVOICES, 1).Set(id::PARAM_SF2_DELTA_PITCH, kNativeRateCents);
        h.Render(960);
        if (c.releaseEarly)
            h.Release();
        auto out = h.RenderSeconds(1.0);
        std::vector<float> tail(out.end() - 4800, out.end());
        EXPECT_EQ(Rms(tail) > 0.1, c.soundingAfterOneSecond) << c.mode << " " << c.releaseEarly;
        EXPECT_EQ(h.Done(), !c.soundingAfterOneSecond) << c.mode << " " << c.releaseEarly;
    }
}

TEST_F(SoundFont, LowPassCutsAboveItsCutoff)
{
    auto rmsWithCutoff = [&](float cutoff) {
        ChipHarness h(id::TYPE_SOUNDFONT);
        h.Trigger();
        SubVoice(h, 0, 1);
        h.Set(id::PARAM_SF2_NUM_SUBVOICES, 1).Set(id::PARAM_SF2_DELTA_PITCH, kNativeRateCents + 2400.0f);
        h.Set(id::PARAM_SF2_FILTER_CUTOFF, cutoff);
        // The first 0.1 s is left out so the filter has settled. The expected ratio is near (200 /
        // 1764)^2 = 0.013, which leaves room under the limit of 0.03.
        return Rms(h.RenderSeconds(0.5), 4800);
    };
    // 1764 Hz against a cutoff of 200 Hz: about 38 dB down at 12 dB per octave.
    EXPECT_LT(rmsWithCutoff(200.0f) / rmsWithCutoff(20000.0f), 0.03);
}

TEST_F(SoundFont, SubVoicePanThenGeneratorBalance)
{
    ChipHarness h(id::TYPE_SOUNDFONT);
    h.Trigger();
    SubVoice(h, 0, 1, -1.0f);
    SubVoice(h, 1, 1, 1.0f);
    h.Set(id::PARAM_SF2_VOICE_INDEX, 1).Set(id::PARAM_SF2_GAIN, 0.5f);
    h.Set(id::PARAM_SF2_NUM_SUBVOICES, 2).Set(id::PARAM_GEN_PAN, 0.0f);
    auto left = h.RenderSeconds(0.3);
    const auto& right = h.RightChannel();
    // A hard pan puts the whole sub-voice on one side, so the left has the full RMS of 0.354 and
    // the right half of it, from the gain of 0.5.
    EXPECT_NEAR(Rms(left, 4800), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(Rms(right, 4800), 0.25 / std::sqrt(2.0), 0.01);
    h.Set(id::PARAM_GEN_PAN, -1.0f);
    h.RenderSeconds(0.1);
    // The last 50 ms, after the balance has moved. The right sub-voice must vanish, not move to
    // the left: the generator's pan scales the finished channels.
    std::vector<float> r(h.RightChannel().end() - 2400, h.RightChannel().end());
    EXPECT_LT(Rms(r), 1e-6);
}

TEST_F(SoundFont, DoneRules)
{
    ChipHarness none(id::TYPE_SOUNDFONT);
    none.Trigger().Set(id::PARAM_SF2_NUM_SUBVOICES, 0);
    EXPECT_TRUE(none.Done());
    ChipHarness h(id::TYPE_SOUNDFONT);
    h.Trigger();
    SubVoice(h, 0, 1);
    h.Set(id::PARAM_SF2_NUM_SUBVOICES, 1);
    EXPECT_FALSE(h.Done());
    h.Render(kBlock);
    // The program clears the data once its envelope has ended.
    h.Set(id::PARAM_SF2_VOICE_INDEX, 0).SetPointer(id::PARAM_SF2_SAMPLE_DATA, nullptr);
    EXPECT_TRUE(h.Done());
    EXPECT_EQ(Rms(h.Render(kBlock)), 0.0);
}

TEST_F(SoundFont, ImpossibleIndicesAndLoopsAreHarmless)
{
    ChipHarness h(id::TYPE_SOUNDFONT);
    h.Trigger();
    h.Set(id::PARAM_SF2_VOICE_INDEX, 1e9f).Set(id::PARAM_SF2_GAIN, 1.0f); // ignored, not allocated
    SubVoice(h, 0, 1);
    // A loop that ends before it starts, or beyond the sample, plays as no loop.
    h.Set(id::PARAM_SF2_VOICE_INDEX, 0).Set(id::PARAM_SF2_SAMPLE_LOOP_START, 3000.0f).Set(id::PARAM_SF2_SAMPLE_LOOP_END, 2000.0f);
    h.Set(id::PARAM_SF2_NUM_SUBVOICES, 1);
    auto out = h.RenderSeconds(0.5);
    EXPECT_TRUE(AllFinite(out));
    // Loop mode 1 with a valid loop would never be done, so this shows that the reversed loop was
    // dropped and the sample ran to its end.
    EXPECT_TRUE(h.Done());
}

} // namespace
} // namespace oc::test
