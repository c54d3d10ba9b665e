/*
 * Checks the audio helpers by small worked examples: 1-bit DPCM encoding and decoding, quantizing,
 * resampling, 16-bit sample editing, and pitch and level conversions. Most inputs are short enough
 * to follow by hand, with expected values that tell apart rounding modes, clamping and inclusive
 * or half-open ranges. The helpers keep no state between calls here; the stream resampler is
 * handed its state by the caller, which must carry it from block to block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/audio/AudioMath.h"
#include "platform/audio/WaveUtils.h"

namespace ostra {
namespace {

// The period is counted in samples, and a length of 0 gives an empty wave.
std::vector<float> Sine(int length, float period, float amplitude)
{
    std::vector<float> wave(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        wave[static_cast<size_t>(i)] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * i / period);
    return wave;
}

// Bit 0 of a byte comes first in time, so index 13 is bit 5 of byte 1.
bool Bit(const std::vector<uint8_t>& bytes, int index) { return (bytes[static_cast<size_t>(index / 8)] >> (index % 8)) & 1; }

TEST(WaveUtilsDpcmTest, EncodedLengthFollowsTheRoundMode)
{
    struct Case { int samples; float waveRate; float dpcmRate; int maxBytes; int mode; size_t bytes; };
    // The bit count is samples x dpcmRate / waveRate, so 1000 samples at half the rate make 500
    // bits. Mode 0 only fills up the last byte: 13 bits take 2 bytes and 500 bits take 63. The
    // byte limit applies after rounding in each mode, so 40000 bits, or 5000 bytes, end at 4081.
    const Case cases[] = {
        {0, 1, 1, 4081, 0, 0},       {0, 1, 1, 4081, 1, 0},      {0, 1, 1, 4081, 2, 0},
        {1000, 1, 1, 4081, 2, 129},  // round(1000 / 128) = 8 -> 1032 bits
        {1000, 1, 1, 4081, 1, 128},  {13, 1, 1, 4081, 0, 2},     {1000, 2, 1, 4081, 0, 63}, // 500 bits
        {40000, 1, 1, 4081, 0, 4081}, {100000, 1, 1, 4081, 2, 4081},
    };
    for (const Case& c : cases) {
        const std::vector<float> wave = Sine(c.samples, 64, 0.5f);
        EXPECT_EQ(WaveUtils::WaveToDpcm(wave, c.waveRate, c.dpcmRate, 64, c.maxBytes, c.mode).size(), c.bytes)
            << c.samples << " samples, mode " << c.mode;
    }
}

TEST(WaveUtilsDpcmTest, ShortWaveIsPaddedWithAlternatingBits)
{
    // A rising wave decides 13 "up" bits; the three padding bits then
    // alternate, starting with the opposite of the last decided one.
    const std::vector<float> wave(13, 1.0f);
    // From level 64, thirteen steps of 2 reach only 90 of 127, so the wave at 1.0 stays above the
    // counter and each decision is "up".
    const std::vector<uint8_t> dpcm = WaveUtils::WaveToDpcm(wave, 1, 1, 64, 4081, 0);
    ASSERT_EQ(dpcm.size(), 2u);
    EXPECT_EQ(dpcm[0], 0xFF);
    // Bits 8 to 12 are the last five decided ones, 0x1F. Padding bits 13, 14 and 15 are 0, 1, 0,
    // and bit 14 is 0x40 within this byte.
    EXPECT_EQ(dpcm[1], 0x1F | 0x40);
}

TEST(WaveUtilsDpcmTest, LongWaveIsCutAtTheMaximumWithoutPadding)
{
    const std::vector<float> wave(40000, -1.0f);
    const std::vector<uint8_t> dpcm = WaveUtils::WaveToDpcm(wave, 1, 1, 0, 4081, 0);
    // 4081 bytes hold 32648 bits, so the loop below looks at the last 48 of them, six whole bytes.
    ASSERT_EQ(dpcm.size(), 4081u);
    // Pinned at the bottom, every decided bit is "down"; padding would have
    // written ones.
    for (int i = 32600; i < 32648; ++i)
        EXPECT_FALSE(Bit(dpcm, i)) << i;
}

TEST(WaveUtilsDpcmTest, CounterStaysInSevenBits)
{
    struct Case { int counter; bool up; int expected; };
    // A step is 2, and one that would leave 0 to 127 is dropped, not clamped: 126 stays 126
    // because 128 does not fit, and 1 stays 1. The counter therefore keeps its parity.
    const Case cases[] = {{125, true, 127}, {126, true, 126}, {127, true, 127}, {64, true, 66},
                          {2, false, 0},    {1, false, 1},    {0, false, 0},    {64, false, 62}};
    for (const Case& c : cases)
        EXPECT_EQ(WaveUtils::IncrementDpcmCounter(c.counter, c.up), c.expected) << c.counter << " " << c.up;
    EXPECT_EQ(WaveUtils::DpcmCounterToWaveSample(0), -1.0f);
    EXPECT_EQ(WaveUtils::DpcmCounterToWaveSample(127), 1.0f);
}

TEST(WaveUtilsDpcmTest, DecodingStartsAtTheStartLevel)
{
    // The start level itself is the first sample, so the first bit shows only in the second: 125,
    // then 127, where the counter stays.
    const std::vector<uint8_t> ones{0xFF};
    const std::vector<float> wave = WaveUtils::DpcmToWave(ones, 125);
    ASSERT_EQ(wave.size(), 8u);
    EXPECT_EQ(wave[0], WaveUtils::DpcmCounterToWaveSample(125));
    for (size_t i = 1; i < wave.size(); ++i)
        EXPECT_EQ(wave[i], 1.0f) << i;
}

TEST(WaveUtilsDpcmTest, EncodeThenDecodeFollowsASlowSine)
{
    // The sine climbs at most 2 pi x 0.5 / 256, about 0.012 per sample, while one DPCM step is 4 /
    // 127, about 0.031. The encoder can therefore keep up, and 0.05 allows an error of about one
    // and a half steps.
    const std::vector<float> wave = Sine(1024, 256, 0.5f);
    const std::vector<uint8_t> dpcm = WaveUtils::WaveToDpcm(wave, 1, 1, 64, 4081, 0);
    const std::vector<float> decoded = WaveUtils::DpcmToWave(dpcm, 64);
    ASSERT_GE(decoded.size(), wave.size());
    float worst = 0;
    for (size_t i = 0; i < wave.size(); ++i)
        worst = std::max(worst, std::fabs(decoded[i] - wave[i]));
    EXPECT_LT(worst, 0.05f);
}

TEST(WaveUtilsDpcmTest, SilentBytesAndTrimming)
{
    // 0x55 and 0xAA alternate their bits, so the level only wobbles and they count as silent. The
    // range is half-open and trims the ends only: the 0xAA at index 2 stays because louder bytes
    // surround it.
    const std::vector<uint8_t> bytes{0x55, 0x12, 0xAA, 0x34, 0x55};
    const IndexRange range = WaveUtils::GetDmcNonZeroVolumeRange(bytes);
    EXPECT_EQ(range.start, 1);
    EXPECT_EQ(range.end, 4);
    // With nothing but silence the whole input comes back, not an empty range.
    const IndexRange silent = WaveUtils::GetDmcNonZeroVolumeRange(std::vector<uint8_t>{0x55, 0xAA});
    EXPECT_EQ(silent.start, 0);
    EXPECT_EQ(silent.end, 2);

    std::vector<uint8_t> dmc{1, 2, 3, 4};
    // Positions are in bits: 8 to 23 cover bytes 1 and 2, which are removed. From 8 to 8 there is
    // no whole byte to take out, so the second call changes nothing and returns false.
    EXPECT_TRUE(WaveUtils::TrimDmc(dmc, 8, 23));
    EXPECT_EQ(dmc, (std::vector<uint8_t>{1, 4}));
    EXPECT_FALSE(WaveUtils::TrimDmc(dmc, 8, 8));
}

TEST(WaveUtilsDpcmTest, ReversesBitOrderOfEveryByte)
{
    std::vector<uint8_t> bytes{0x01, 0x80, 0xF0, 0x12};
    WaveUtils::ReverseDpcmBits(bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x80, 0x01, 0x0F, 0x48}));
}

TEST(WaveUtilsQuantizeTest, SevenBitCodes)
{
    // 0.0 lands on 63.5 and becomes 64. Values outside -1 to 1 are clamped to the end codes, and
    // NaN has to give a fixed code, 0, because comparisons with it are false.
    const std::vector<float> samples{-1.0f, 0.0f, 1.0f, -2.0f, 2.0f, std::nanf("")};
    const std::vector<uint8_t> codes = WaveUtils::Quantize(samples, 7);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0, 64, 127, 0, 127, 0}));
    const std::vector<float> back = WaveUtils::Unquantize(std::vector<uint8_t>{0, 127}, 7);
    EXPECT_EQ(back[0], -1.0f);
    EXPECT_EQ(back[1], 1.0f);
}

TEST(WaveUtilsQuantizeTest, FractionsAboveOneHundredthRoundUp)
{
    // Undoes the 8-bit scaling, so the argument is the code before rounding. A plain ceiling would
    // turn 10.0 into 11 whenever float error lands a hair above it, hence the small tolerance.
    auto sampleFor = [](float scaled) { return scaled / 255.0f * 2.0f - 1.0f; };
    const std::vector<float> samples{sampleFor(10.0f), sampleFor(10.02f), sampleFor(10.5f)};
    EXPECT_EQ(WaveUtils::Quantize(samples, 8), (std::vector<uint8_t>{10, 11, 11}));
}

TEST(WaveUtilsResampleTest, LinearRepeatsTheLastSamplePastTheEnd)
{
    // The step is 1 / 2, so the destination reads positions 0, 0.5, 1 and 1.5; the last has no
    // right neighbour.
    const std::vector<float> source{0.0f, 1.0f};
    std::vector<float> dest(4);
    WaveUtils::ResampleLinear(source, 1, dest, 2);
    EXPECT_EQ(dest, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
}

// Rates that a damaged file can hold: the step is computed in float, and
// one that is not a finite positive number leaves the destination alone;
// a finite but enormous step reads the last sample.
TEST(WaveUtilsResampleTest, StepsThatAreNotFinitePositiveNumbersAreRefused)
{
    const std::vector<float> source{0.25f, 0.5f, 0.75f};
    struct Rates {
        float source, dest;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 22050 / 1e-39 overflows to infinity although both rates are finite, and 1e-39 / 1e30
    // underflows to zero. Checking the rates alone would miss both, so it is the quotient that
    // counts.
    const std::vector<Rates> refused{{22050.0f, 1e-39f},       {22050.0f, 1.17549e-38f}, {22050.0f, 0.0f},
                                     {0.0f, 22050.0f},         {-22050.0f, 48000.0f},    {nan, 48000.0f},
                                     {48000.0f, nan},          {inf, 48000.0f},          {1e-39f, 1e30f}};
    for (const Rates& rates : refused) {
        for (const auto resample : {&WaveUtils::ResampleLinear, &WaveUtils::ResampleCubic}) {
            // -1 does not occur in the source, so a single written sample would show.
            std::vector<float> dest(4, -1.0f);
            resample(source, rates.source, dest, rates.dest);
            EXPECT_EQ(dest, std::vector<float>(4, -1.0f)) << rates.source << " to " << rates.dest;
        }
    }
    for (const auto resample : {&WaveUtils::ResampleLinear, &WaveUtils::ResampleCubic}) {
        std::vector<float> dest(3, -1.0f);
        // Only position 0 lies inside the source. The next ones, 1e30 and 2e30, fit no integer
        // index, so they must be limited before any conversion.
        resample(source, 1e30f, dest, 1.0f);
        EXPECT_EQ(dest, (std::vector<float>{0.25f, 0.75f, 0.75f}));
    }
}

TEST(WaveUtilsResampleTest, CubicKeepsAStraightLine)
{
    std::vector<float> ramp(16);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i);
    std::vector<float> dest(20);
    // On this ramp a sample equals its position, and the step is 3 / 4, so dest[i] is 0.75 x i.
    // Index 2 reads position 1.5, the first between-samples position with two real neighbours on
    // both sides.
    WaveUtils::ResampleCubic(ramp, 3, dest, 4);
    // Away from the ends, where the clamped neighbours bend the curve.
    for (size_t i = 2; i <= 17; ++i)
        EXPECT_NEAR(dest[i], 0.75f * i, 1e-4f) << i;
    EXPECT_FLOAT_EQ(WaveUtils::CubicInterpolate(0, 1, 2, 3, 0.5f), 1.5f);
}

TEST(WaveUtilsResampleTest, StreamBlocksJoinWithoutASeam)
{
    std::vector<float> input;
    for (int frame = 0; frame < 16; ++frame) {
        input.push_back(static_cast<float>(frame));
        // The right channel mirrors the left, so swapped or mixed channels would change the
        // result.
        input.push_back(-static_cast<float>(frame));
    }
    auto run = [&](size_t blockFrames) {
        std::vector<float> result;
        // The last frame and the fractional position must survive from one block to the next;
        // resetting them per block would put a seam at each join.
        float lastLeft = 0, lastRight = 0, position = 0;
        for (size_t start = 0; start < input.size(); start += blockFrames * 2) {
            const std::span<const float> block(input.data() + start, blockFrames * 2);
            std::vector<float> output(64);
            const int written = WaveUtils::ResampleStreamLinear(block, output, 3, 4, lastLeft, lastRight, position);
            // The return value counts stereo frames, hence two floats for each.
            result.insert(result.end(), output.begin(), output.begin() + written * 2);
        }
        return result;
    };
    const std::vector<float> whole = run(16);
    const std::vector<float> pieces = run(4);
    ASSERT_EQ(whole.size(), pieces.size());
    for (size_t i = 0; i < whole.size(); ++i)
        EXPECT_NEAR(whole[i], pieces[i], 1e-4f) << i;
    EXPECT_NEAR(whole[2], 0.75f, 1e-6f);
}

TEST(WaveUtilsResampleTest, SixteenBitBufferHalvesTheRate)
{
    const std::vector<int16_t> mono{0, 100, 200, 300};
    EXPECT_EQ(WaveUtils::ResampleBuffer(mono, 2, 1, false), (std::vector<int16_t>{0, 200}));
    // Stereo must step by whole frames: picking every second value would return the left channel
    // alone.
    const std::vector<int16_t> stereo{0, -1, 100, -101, 200, -201, 300, -301};
    EXPECT_EQ(WaveUtils::ResampleBuffer(stereo, 2, 1, true), (std::vector<int16_t>{0, -1, 200, -201}));
    EXPECT_EQ(WaveUtils::ResampleBuffer(mono, 1, 2, false), (std::vector<int16_t>{0, 50, 100, 150, 200, 250, 300, 300}));
}

TEST(WaveUtils16BitTest, NormalizeRaisesThePeakAndLeavesSilenceAlone)
{
    std::vector<int16_t> samples{1000, -2000};
    WaveUtils::Normalize(samples);
    // 32767 / 2000 x 1000 is just below 16383.5 in floats.
    EXPECT_EQ(samples, (std::vector<int16_t>{16383, -32767}));
    // A peak of 0 allows no finite gain, so silence has to skip the scaling.
    std::vector<int16_t> silence(8, 0);
    WaveUtils::Normalize(silence);
    EXPECT_EQ(silence, std::vector<int16_t>(8, 0));
}

TEST(WaveUtils16BitTest, VolumeRoundsHalvesToEvenAndClamps)
{
    std::vector<int16_t> samples{20000, -20000, 3, 5};
    WaveUtils::AdjustVolume(samples, 2.0f);
    EXPECT_EQ(samples[0], 32767);
    EXPECT_EQ(samples[1], -32768);
    // 1.5 goes up to 2 and 2.5 down to 2, where rounding halves away from zero would give 3 for
    // the second.
    std::vector<int16_t> small{3, 5};
    WaveUtils::AdjustVolume(small, 0.5f);
    EXPECT_EQ(small, (std::vector<int16_t>{2, 2}));
}

TEST(WaveUtils16BitTest, VolumeCurveScalesEverySampleOnce)
{
    std::vector<int16_t> samples(5, 1000);
    // Volume runs linearly between points, giving 0.75 at sample 1. Sample 2 ends one segment and
    // begins the next; scaled by both it would be 250 instead of 500.
    const SampleVolumePair points[] = {{0, 1.0f}, {2, 0.5f}, {4, 1.0f}};
    WaveUtils::AdjustVolume(samples, points);
    EXPECT_EQ(samples, (std::vector<int16_t>{1000, 750, 500, 750, 1000}));
}

TEST(WaveUtils16BitTest, TrimmingAndRanges)
{
    // The magnitude of -32768 does not fit in 16 bits, so the result must be wider.
    const std::vector<int16_t> peak{-32768, 5};
    EXPECT_EQ(WaveUtils::GetMaxAbsValue(peak), 32768);

    std::vector<int16_t> quietEnds{0, 0, 600, -700, 0};
    EXPECT_TRUE(WaveUtils::TrimSilence(quietEnds));
    EXPECT_EQ(quietEnds, (std::vector<int16_t>{600, -700}));
    // Only the ends are examined, so the zero between two loud samples stays. A wave that is quiet
    // throughout, like the next one, is kept whole instead of being emptied.
    std::vector<int16_t> loudEnds{600, 0, 700};
    EXPECT_FALSE(WaveUtils::TrimSilence(loudEnds));
    std::vector<int16_t> quiet{1, 2, 3};
    EXPECT_FALSE(WaveUtils::TrimSilence(quiet));
    EXPECT_EQ(quiet.size(), 3u);

    std::vector<int16_t> wave{1, 2, 3, 4};
    // Both indices are inclusive, so 1 to 2 removes two samples. A reversed range or an end past
    // the wave is refused and leaves it as it was.
    EXPECT_TRUE(WaveUtils::TrimWave(wave, 1, 2));
    EXPECT_EQ(wave, (std::vector<int16_t>{1, 4}));
    EXPECT_FALSE(WaveUtils::TrimWave(wave, 1, 0));
    EXPECT_FALSE(WaveUtils::TrimWave(wave, 0, 5));

    // Unlike the DMC version, this one answers an all-quiet wave with an empty range.
    const IndexRange none = WaveUtils::GetWaveNonZeroVolumeRange(quiet, 10);
    EXPECT_EQ(none.start, 0);
    EXPECT_EQ(none.end, 0);
}

TEST(WaveUtils16BitTest, LowPassKeepsDirectCurrentAndRemovesNyquist)
{
    std::vector<int16_t> dc(200, 10000);
    WaveUtils::LowPassFilter(dc, 0.1f, 0.05f, 101);
    for (size_t i = 60; i < 140; ++i)
        EXPECT_NEAR(dc[i], 10000, 2) << i;
    // Flipping sign at each sample is the highest frequency a sample rate can carry. The 60
    // samples at either end are not checked, since the filter lacks neighbours there.
    std::vector<int16_t> nyquist(200);
    for (size_t i = 0; i < nyquist.size(); ++i)
        nyquist[i] = i % 2 ? 10000 : -10000;
    WaveUtils::LowPassFilter(nyquist, 0.1f, 0.05f, 101);
    for (size_t i = 60; i < 140; ++i)
        EXPECT_LT(std::abs(nyquist[i]), 50) << i;
    // sin(x) / x is 0 / 0 here, so zero needs its own case. The next value shows that the argument
    // is multiplied by pi.
    EXPECT_EQ(WaveUtils::Sinc(0), 1.0f);
    EXPECT_NEAR(WaveUtils::Sinc(0.5f), 2.0f / std::numbers::pi_v<float>, 1e-6f);
}

TEST(WaveUtils16BitTest, MixDownTruncatesTowardZero)
{
    const std::vector<int16_t> stereo{100, -51, 3, 4, -3, 0};
    // The halves are 24.5, 3.5 and -1.5. An arithmetic shift would turn the last into -2, which is
    // why a negative sum is included.
    EXPECT_EQ(WaveUtils::MixDown(stereo), (std::vector<int16_t>{24, 3, -1}));
    const std::vector<float> loud = WaveUtils::AdjustVolumeCopy(std::vector<float>{0.5f, -0.25f}, 2.0f);
    EXPECT_EQ(loud, (std::vector<float>{1.0f, -0.5f}));
}

TEST(WaveUtilsAudioMathTest, WorkedExamples)
{
    EXPECT_FLOAT_EQ(AudioMath::GetFrequencyFromMidiNote(69), 440.0f);
    EXPECT_FLOAT_EQ(AudioMath::GetFrequencyFromMidiNote(81), 880.0f);
    EXPECT_NEAR(AudioMath::GetPeriodFromMidiNote(69), 1.0f / 440.0f, 1e-9f);
    EXPECT_FLOAT_EQ(AudioMath::GetMidiNoteFromFrequency(220.0f), 57.0f);
    EXPECT_NEAR(AudioMath::GetMidiNoteFromPeriod(1.0f / 880.0f), 81.0f, 1e-4f);
    EXPECT_FLOAT_EQ(AudioMath::GetRatioForFineTuning(12.0f), 2.0f);
    // The logarithm of 0 is minus infinity, so the result stops at a floor of -60 dB.
    EXPECT_FLOAT_EQ(AudioMath::LinearToDecibels(0.0f), -60.0f);
    EXPECT_NEAR(AudioMath::DecibelsToLinear(-6.0206f), 0.5f, 1e-5f);
    EXPECT_NEAR(AudioMath::Pow10(2.0f), 100.0f, 1e-3f);
    // The cutoff lies near ln(0.001), about -6.90776: just below it the result is exactly 0, just
    // above it the ordinary exponential.
    EXPECT_EQ(AudioMath::ExpCutoff(-6.9078f), 0.0f);
    EXPECT_NEAR(AudioMath::ExpCutoff(-6.9f), 0.001f, 1e-5f);
    EXPECT_NEAR(AudioMath::GetBandwidthFromQ(0.7071f), 1.9f, 0.01f);
    // Q is raised to a small minimum, which keeps a Q of 0 from dividing by zero.
    EXPECT_FLOAT_EQ(AudioMath::GetBandwidthFromQ(0.0f), AudioMath::GetBandwidthFromQ(0.0001f));
}

} // namespace
} // namespace ostra
