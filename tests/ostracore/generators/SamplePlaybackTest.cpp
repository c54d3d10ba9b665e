// The sampler and the sample preview: positions, loops, ends, resampling,
// the stored formats, and data read by reference.
#include <gtest/gtest.h>

#include <numeric>

#include "SignalMeasure.h"
#include "SynthesisKinds.h"

namespace oc::testing {
namespace {

std::vector<float> Ramp(int n)
{
    // Values run from 0 to (n - 1) / n, so an output value times n tells which data position was
    // read, fractions included.
    std::vector<float> d(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        d[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(n);
    return d;
}

// A sampler voice as the program sends it at a trigger.
std::unique_ptr<GeneratorUnit> MakeSampler(const std::vector<float>& data, float dataRate, float root, float frequency,
                                           int loopStart = -1, const std::vector<float>* right = nullptr)
{
    // The generator reads the vectors through the pointers set here, so data and right must
    // outlive it and must not reallocate. A null right channel means mono, and the loop end is
    // always the end of the data.
    auto g = CreateSynthesisGenerator(id::TYPE_PCM, kRate);
    g->Trigger();
    g->SetFloat(id::PARAM_GEN_FREQUENCY, frequency);
    g->SetPointer(id::PARAM_PCM_DATA_L, data.data());
    g->SetPointer(id::PARAM_PCM_DATA_R, right ? right->data() : nullptr);
    g->SetFloat(id::PARAM_PCM_DATA_SAMPLE_RATE, dataRate);
    g->SetFloat(id::PARAM_PCM_ROOT_FREQUENCY, root);
    g->SetFloat(id::PARAM_PCM_LOOP_START, static_cast<float>(loopStart));
    g->SetFloat(id::PARAM_PCM_LOOP_END, static_cast<float>(data.size()));
    // Zero is a valid loop start, the whole sample; only a negative one makes a one-shot.
    g->SetFloat(id::PARAM_PCM_LOOP_MODE, loopStart >= 0 ? 1.0f : 0.0f);
    g->SetFloat(id::PARAM_PCM_DATA_NUM_SAMPLES, static_cast<float>(data.size()));
    return g;
}

float Position(const GeneratorUnit& g, uint32_t pid)
{
    // Starts at a value no position can have, so a Get that fails without writing does not pass
    // for position 0.
    float p = -1.0f;
    EXPECT_TRUE(g.Get(pid, p));
    return p;
}

struct StepCase {
    const char* name;
    float dataRate, root, frequency;
    // Equals dataRate / 48000 * frequency / root: HalfRateData gives 24000 / 48000 * 1 = 0.5 and
    // FifthUp gives 300 / 200 = 1.5.
    double step; // data samples per output sample
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class SamplerStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(SamplerStep, ReadsAtRateTimesPitchRatio)
{
    const auto& c = GetParam();
    const auto data = Ramp(4096);
    auto g = MakeSampler(data, c.dataRate, c.root, c.frequency);
    const auto out = RenderLeft(*g, 320);
    // Interpolating a ramp gives the ramp again, so fractional positions can be checked directly:
    // at step 1.5, frame 3 reads position 4.5 and must give 4.5 / 4096. The furthest read, at step
    // 2, stays well before the end of the data.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], static_cast<float>(c.step * static_cast<double>(i) / 4096.0), 2e-6) << i;
    // The reported position is the one the next frame would read, so it lies 320 steps on, not
    // 319: 480 for FifthUp.
    EXPECT_FLOAT_EQ(Position(*g, id::PARAM_PCM_SAMPLE_POS), static_cast<float>(std::floor(320 * c.step)));
}

INSTANTIATE_TEST_SUITE_P(Table, SamplerStep, ::testing::Values(
    StepCase{"AtRoot", 48000.0f, 440.0f, 440.0f, 1.0},
    StepCase{"OctaveUp", 48000.0f, 440.0f, 880.0f, 2.0},
    StepCase{"OctaveDownInterpolated", 48000.0f, 440.0f, 220.0f, 0.5},
    StepCase{"HalfRateData", 24000.0f, 261.63f, 261.63f, 0.5},
    StepCase{"FifthUp", 48000.0f, 200.0f, 300.0f, 1.5}),
    [](const auto& info) { return info.param.name; });

// Linear interpolation at a running position, wrapped into the loop or
// ended after the last sample: what the sampler must play, frame by frame.
std::vector<float> ReferenceRead(const std::vector<float>& data, double step, int loopStart, int frames)
{
    const int count = static_cast<int>(data.size());
    const bool looping = loopStart >= 0;
    // Finds the right-hand neighbour for interpolation, which may lie past the data. With 100
    // samples and a loop from 37, index 100 becomes 37; in a one-shot it reads as 0, so the last
    // sample fades towards silence. A loop start must be below count, or the modulo would divide
    // by zero.
    const auto at = [&](int index) {
        if (looping && index >= count)
            index = loopStart + (index - count) % (count - loopStart);
        return index < count ? data[static_cast<size_t>(index)] : 0.0f;
    };
    std::vector<float> out;
    double position = 0.0;
    bool ended = false;
    for (int i = 0; i < frames; ++i) {
        if (ended) {
            out.push_back(0.0f);
            continue;
        }
        // The wrap or end at the bottom of the loop keeps position below count here, so k is a
        // valid index.
        const int k = static_cast<int>(position);
        const float frac = static_cast<float>(position - k);
        const float a = data[static_cast<size_t>(k)];
        // The result is compared bit for bit, so the double position, the float fraction and this
        // form of the blend all matter; an equal formula such as a * (1 - frac) + b * frac could
        // round differently.
        out.push_back(a + frac * (at(k + 1) - a));
        position += step;
        // One step can be longer than the loop, so subtracting its length once is not enough. In
        // LoopOfOneSample the step is about 1.455 and the loop 1 long: from 99.818 the position
        // goes to 101.273, and fmod brings it to 99.273.
        if (looping && position >= count)
            position = loopStart + std::fmod(position - count, static_cast<double>(count - loopStart));
        else if (!looping && position >= count)
            ended = true;
    }
    return out;
}

TEST(Sampler, EveryFrameMatchesTheInterpolatedReadAcrossSeamsAndEnds)
{
    // Short data, so that each render crosses the end or the loop seam many
    // times, at pitch ratios that land on and between the samples.
    const struct {
        const char* name;
        float frequency;
        // -1 plays once; 99 leaves a loop holding just the last of the 100 samples.
        int loopStart;
        bool stereo;
    } cases[] = {
        {"RootLooped", 440.0f, 37, false},    {"UpLooped", 1337.0f, 90, true},
        {"DownLooped", 31.0f, 0, false},      {"FastOneShot", 1723.0f, -1, true},
        {"SlowOneShot", 5.5f, -1, false},     {"LoopOfOneSample", 640.0f, 99, false},
    };
    std::vector<float> data(100), right(100);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = std::sin(0.37f * static_cast<float>(i));
        // Scaled and negated, so swapped or mixed channels cannot match the reference.
        right[i] = -0.5f * data[i];
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = MakeSampler(data, 48000.0f, 440.0f, c.frequency, c.loopStart, c.stereo ? &right : nullptr);
        const int frames = 1000;
        const auto out = RenderFrames(*g, frames);
        // Rounding in the step adds up over the frames, and the comparison below is exact, so the
        // order of these operations matters as well.
        const double step = 48000.0 * (static_cast<double>(c.frequency) / 440.0) / kRate;
        const auto expected = ReferenceRead(data, step, c.loopStart, frames);
        const auto expectedRight = ReferenceRead(c.stereo ? right : data, step, c.loopStart, frames);
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(out.left[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << i;
            ASSERT_EQ(out.right[static_cast<size_t>(i)], expectedRight[static_cast<size_t>(i)]) << i;
        }
    }
}

TEST(Sampler, OneShotEndsAndFallsSilent)
{
    const auto data = Ramp(1000);
    auto g = MakeSampler(data, 48000.0f, 440.0f, 880.0f);
    EXPECT_FALSE(g->IsDone());
    // At step 2 the 1000 samples last 500 frames: frame 499 reads index 998, worth 0.998, and the
    // position then reaches the end.
    const auto out = RenderLeft(*g, 640);
    EXPECT_TRUE(g->IsDone());
    EXPECT_GT(out[499], 0.99f);
    for (size_t i = 501; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    // Trigger plays it again from the start.
    g->Trigger();
    EXPECT_FALSE(g->IsDone());
    EXPECT_FLOAT_EQ(RenderLeft(*g, 32)[0], 0.0f);
}

TEST(Sampler, LoopJumpsBackByTheLoopLength)
{
    const auto data = Ramp(100);
    auto g = MakeSampler(data, 48000.0f, 440.0f, 440.0f, 60);
    const auto out = RenderLeft(*g, 480);
    EXPECT_FALSE(g->IsDone());
    // The loop is 40 samples long: frame 100 reads index 60 again, as does frame 140. After 480
    // frames the position is 60 + 380 % 40 = 80, inside the range checked below.
    for (size_t i = 100; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], data[60 + (i - 100) % 40]) << i;
    const float pos = Position(*g, id::PARAM_PCM_SAMPLE_POS);
    EXPECT_GE(pos, 60.0f);
    EXPECT_LT(pos, 100.0f);
}

TEST(Sampler, LoopModeOffIgnoresTheLoopPoint)
{
    const auto data = Ramp(100);
    auto g = MakeSampler(data, 48000.0f, 440.0f, 440.0f, 60);
    g->SetFloat(id::PARAM_PCM_LOOP_MODE, 0.0f);
    // Rendered only to move the position past the 100 samples; the loop start of 60 is still set,
    // so only the mode can stop the loop.
    RenderLeft(*g, 160);
    EXPECT_TRUE(g->IsDone());
}

TEST(Sampler, NoDataIsDoneAndSilent)
{
    auto g = CreateSynthesisGenerator(id::TYPE_PCM, kRate);
    g->Trigger();
    g->SetPointer(id::PARAM_PCM_DATA_L, nullptr);
    g->SetPointer(id::PARAM_PCM_DATA_R, nullptr);
    // Must hold right after the trigger, before anything is rendered.
    EXPECT_TRUE(g->IsDone());
    const auto out = RenderFrames(*g, 64);
    EXPECT_EQ(Peak(out.left) + Peak(out.right), 0.0);
}

TEST(Sampler, StereoDataKeepsItsChannels)
{
    const std::vector<float> left(256, 0.5f), right(256, -0.25f);
    auto g = MakeSampler(left, 48000.0f, 440.0f, 440.0f, -1, &right);
    const auto out = RenderFrames(*g, 128);
    EXPECT_FLOAT_EQ(out.left[64], 0.5f);
    EXPECT_FLOAT_EQ(out.right[64], -0.25f);
    // Mono data plays on both sides.
    auto mono = MakeSampler(left, 48000.0f, 440.0f, 440.0f);
    const auto m = RenderFrames(*mono, 128);
    EXPECT_FLOAT_EQ(m.left[64], 0.5f);
    EXPECT_FLOAT_EQ(m.right[64], 0.5f);
}

TEST(Sampler, FilterShapesTheSample)
{
    // A looped 4.8 kHz sine (10 samples a period).
    std::vector<float> sine(10);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(std::sin(2.0 * M_PI * static_cast<double>(i) / 10.0));
    struct FilterCase {
        float type, frequency, q;
        double gainDb, tolerance;
    };
    // The tone is at 4800 Hz. Type 1 at 500 Hz has it 9.6 times above its corner, and a
    // second-order slope cuts by about 9.6 squared, or 39 dB. Type 2 lets it through from the same
    // corner, and types 3 and 4 are centred on it.
    for (const FilterCase c : {FilterCase{0, 500, 1, 0.0, 0.05}, FilterCase{1, 500, 0.707f, -39.0, 3.0},
                               FilterCase{2, 500, 0.707f, 0.0, 0.1}, FilterCase{3, 4800, 1, 0.0, 0.1},
                               FilterCase{4, 4800, 1, -40.0, 40.0}}) {
        auto g = MakeSampler(sine, 48000.0f, 440.0f, 440.0f, 0);
        g->SetFloat(id::PARAM_PCM_FILTER_TYPE, c.type);
        g->SetFloat(id::PARAM_PCM_FILTER_FREQ, c.frequency);
        g->SetFloat(id::PARAM_PCM_FILTER_Q, c.q);
        const auto out = Tail(RenderLeft(*g, 9600), 4800);
        // A full-scale sine has an RMS of sqrt(0.5), so an untouched tone reads 0 dB. The first
        // half of the render is dropped to let the filter settle.
        const double db = Decibels(Rms(out) / std::sqrt(0.5));
        // A notch has no fixed depth at its centre, so it gets only an upper bound.
        if (c.type == 4)
            EXPECT_LT(db, -30.0) << "notch at the tone";
        else
            EXPECT_NEAR(db, c.gainDb, c.tolerance) << "type " << c.type;
    }
}

// ---- Pinned data -----------------------------------------------------------

TEST(Sampler, ReadsPinnedDataByReference)
{
    std::vector<float> data(1000, 0.25f);
    auto g = MakeSampler(data, 48000.0f, 440.0f, 440.0f);
    EXPECT_FLOAT_EQ(RenderLeft(*g, 32)[0], 0.25f);
    std::fill(data.begin(), data.end(), -0.5f); // the model edits its pinned block
    // Filling keeps the vector's storage in place and no pointer is sent again, so the new value
    // can only come from reading the caller's memory while rendering.
    EXPECT_FLOAT_EQ(RenderLeft(*g, 32)[0], -0.5f);
}

// The program sends the trigger first and the note's sample right after,
// within one frame: the new sample must start at its beginning.
TEST(Sampler, TriggerThenNewSampleStartsAtZero)
{
    const auto first = Ramp(4000);
    std::vector<float> second(4000);
    // Starts at 1 / 4000 instead of 0, so its first value differs both from silence and from the
    // start of the other ramp.
    std::iota(second.begin(), second.end(), 1.0f);
    for (float& v : second)
        v /= 4000.0f;
    auto g = MakeSampler(first, 48000.0f, 440.0f, 440.0f);
    // Moves the position to 960, so a voice that failed to restart would read far into the new
    // sample.
    RenderLeft(*g, 960);
    // Both orders of trigger and pointer must give the same start.
    for (bool triggerFirst : {true, false}) {
        if (triggerFirst)
            g->Trigger();
        g->SetPointer(id::PARAM_PCM_DATA_L, second.data());
        if (!triggerFirst)
            g->Trigger();
        const auto out = RenderLeft(*g, 32);
        EXPECT_FLOAT_EQ(out[0], second[0]);
        EXPECT_FLOAT_EQ(out[31], second[31]);
        EXPECT_FLOAT_EQ(Position(*g, id::PARAM_PCM_SAMPLE_POS), 32.0f);
        g->SetPointer(id::PARAM_PCM_DATA_L, first.data());
        g->Trigger();
    }
}

// ---- Sample preview --------------------------------------------------------

struct PreviewCase {
    const char* name;
    int format;
    std::vector<uint8_t> bytes; // for the byte formats
    // One DPCM byte holds 8 samples and one ADPCM byte 2, so this is not the size of bytes.
    int count;                  // in samples of the format
    int dac;
    std::vector<float> expected;
};

void PrintTo(const PreviewCase& c, std::ostream* os)
{
    *os << c.name;
}

std::unique_ptr<GeneratorUnit> MakePreview(int format, const void* left, const void* right, int count, float rate,
                                           int dac = 64)
{
    // The pointers are untyped because the format decides the element: floats for 0, bytes for the
    // others. As with the sampler, the caller keeps the data alive. The trigger comes last here,
    // after the whole setup.
    auto g = CreateSynthesisGenerator(id::TYPE_SAMPLE_PREVIEW, kRate);
    g->SetFloat(id::PARAM_PREVIEW_SAMPLE_FORMAT, static_cast<float>(format));
    g->SetFloat(id::PARAM_PREVIEW_SAMPLE_RATE, rate);
    g->SetFloat(id::PARAM_PREVIEW_SAMPLE_COUNT, static_cast<float>(count));
    g->SetPointer(id::PARAM_PREVIEW_SAMPLE_DATA_L, left);
    g->SetPointer(id::PARAM_PREVIEW_SAMPLE_DATA_R, right);
    if (format == 2)
        g->SetFloat(id::PARAM_PREVIEW_DPCM_DAC, static_cast<float>(dac));
    g->Trigger();
    return g;
}

class PreviewFormats : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewFormats, DecodesFromResetAtItsOwnRate)
{
    const auto& c = GetParam();
    // Played at the output rate, each frame is exactly one decoded sample, with no interpolation
    // between them.
    auto g = MakePreview(c.format, c.bytes.data(), nullptr, c.count, kRate, c.dac);
    const auto out = RenderFrames(*g, 64);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_FLOAT_EQ(out.left[i], c.expected[i]) << i;
        EXPECT_FLOAT_EQ(out.right[i], c.expected[i]) << i;
    }
    for (size_t i = c.expected.size(); i < out.left.size(); ++i)
        ASSERT_EQ(out.left[i], 0.0f) << i;
    EXPECT_TRUE(g->IsDone());
    EXPECT_FLOAT_EQ(Position(*g, id::PARAM_PREVIEW_SAMPLE_POS), static_cast<float>(c.count));
    // A second start decodes from the reset state again.
    g->Trigger();
    EXPECT_FALSE(g->IsDone());
    EXPECT_FLOAT_EQ(RenderLeft(*g, 32)[0], c.expected[0]);
}

constexpr float A = 1.0f / 2048.0f, B = 1.0f / 32768.0f;
float Dac(int level)
{
    // Maps 0..127 to -1..1. No level is exactly zero: 64 gives 128 / 127 - 1 = 1 / 127.
    return static_cast<float>(level) / 127.0f * 2.0f - 1.0f;
}

// DPCM moves by 2 per bit and holds when a step would leave the range, so DpcmOwnStart stays at
// 126. ADPCM takes the high nibble first, and its step size adapts: the two equal codes in 0x77
// add 30 and then 69 in AdpcmA.
INSTANTIATE_TEST_SUITE_P(Formats, PreviewFormats, ::testing::Values(
    PreviewCase{"Pcm7Bit", 1, {0, 64, 127, 32}, 4, 64, {-1.0f, 1.0f / 127.0f, 1.0f, Dac(32)}},
    // Levels before each bit: up, down, down... least significant bit first.
    PreviewCase{"Dpcm", 2, {0x01}, 8, 64, {Dac(64), Dac(66), Dac(64), Dac(62), Dac(60), Dac(58), Dac(56), Dac(54)}},
    PreviewCase{"DpcmOwnStart", 2, {0xFF}, 8, 124, {Dac(124), Dac(126), Dac(126), Dac(126), Dac(126), Dac(126), Dac(126), Dac(126)}},
    // Silence in both ADPCM formats is 0x08 bytes: a small step up, then back.
    PreviewCase{"AdpcmA", 3, {0x08, 0x77}, 4, 64, {2 * A, 0.0f, 30 * A, 99 * A}},
    PreviewCase{"AdpcmB", 4, {0x08, 0x77}, 4, 64, {15 * B, 0.0f, 238 * B, 806 * B}},
    // Counts odd nibbles too: the last code of the byte is not played.
    PreviewCase{"AdpcmACount", 3, {0x08, 0x77}, 3, 64, {2 * A, 0.0f, 30 * A}}),
    [](const auto& info) { return info.param.name; });

TEST(PreviewFloat, StereoAndResampled)
{
    const std::vector<float> left = {0.0f, 0.5f, 1.0f, 0.5f}, right = {0.0f, -0.5f, -1.0f, -0.5f};
    auto g = MakePreview(0, left.data(), right.data(), 4, 24000.0f);
    const auto out = RenderFrames(*g, 32);
    // At half the output rate 4 samples last 8 frames. Frame 7 lies between the last sample, 0.5,
    // and the silence after it, hence 0.25.
    const std::vector<float> expectLeft = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (size_t i = 0; i < expectLeft.size(); ++i) {
        EXPECT_FLOAT_EQ(out.left[i], expectLeft[i]) << i;
        EXPECT_FLOAT_EQ(out.right[i], i < 8 ? -expectLeft[i] : 0.0f) << i;
    }
    EXPECT_TRUE(g->IsDone());
}

TEST(PreviewFloat, PlaysThroughAndReportsPosition)
{
    const auto data = Ramp(4800);
    auto g = MakePreview(0, data.data(), nullptr, 4800, 44100.0f);
    RenderLeft(*g, 320);
    // 320 frames at 0.91875 samples each make 294; the tolerance of 1 allows for a position
    // reported as a whole number.
    EXPECT_NEAR(Position(*g, id::PARAM_PREVIEW_SAMPLE_POS), 320 * 44100.0 / 48000.0, 1.0);
    EXPECT_FALSE(g->IsDone());
    RenderLeft(*g, 4800); // 5120 output samples: 4704 of the 4800
    EXPECT_FALSE(g->IsDone());
    // Now 5248 frames in all, about 4822 samples, which is past the end.
    RenderLeft(*g, 128);
    EXPECT_TRUE(g->IsDone());
}

TEST(PreviewFloat, NoDataIsDone)
{
    // A count of 100 without data must not make it playable.
    auto g = MakePreview(0, nullptr, nullptr, 100, kRate);
    EXPECT_TRUE(g->IsDone());
    EXPECT_EQ(Peak(RenderLeft(*g, 64)), 0.0);
}

TEST(PreviewFloat, NewSampleAfterTriggerStartsAtZero)
{
    const std::vector<float> first(4800, 0.25f), second(4800, -0.75f);
    auto g = MakePreview(0, first.data(), nullptr, 4800, kRate);
    RenderLeft(*g, 960);
    g->Trigger();
    g->SetPointer(id::PARAM_PREVIEW_SAMPLE_DATA_L, second.data());
    EXPECT_FLOAT_EQ(RenderLeft(*g, 32)[0], -0.75f);
    // The data is constant, so the value above shows only which sample plays; the position shows
    // that it started at zero.
    EXPECT_FLOAT_EQ(Position(*g, id::PARAM_PREVIEW_SAMPLE_POS), 32.0f);
}

} // namespace
} // namespace oc::testing
