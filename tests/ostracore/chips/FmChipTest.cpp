// The FM chip voices: pitch from their frequency registers, operator
// frequency multiples, total-level and volume steps in decibels, envelopes
// and the done rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "ChipHarness.h"
#include "generators/chips/FmOperator.h"

namespace oc::test {
namespace {

constexpr double kOpnRate = 7670454.0 / 144.0;
constexpr double kOplRate = 3579545.0 / 72.0;
constexpr double kOpl3Rate = 14318180.0 / 288.0;

// The frequency an n-bit F-number register plays, with the block chosen as
// the lowest that holds the F-number.
double QuantisedFm(double hz, double rate, int bits, int blockOffset)
{
    for (int block = 0; block < 8; ++block) {
        double scale = rate * std::ldexp(1.0, block + blockOffset) / std::ldexp(1.0, bits + 10);
        double fnum = std::round(hz / scale);
        if (fnum < (1 << bits))
            return fnum * scale;
    }
    return 0.0;
}

void OpnOperator(ChipHarness& h, int op, int level, int multiple = 1)
{
    h.Set(id::PARAM_YMFM_OP_INDEX, op)
        .Set(id::PARAM_YMFM_OP_ATTACK_RATE, 31)
        .Set(id::PARAM_YMFM_OP_DECAY_RATE, 0)
        .Set(id::PARAM_YMFM_OP_SUSTAIN_RATE, 0)
        .Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 0)
        .Set(id::PARAM_YMFM_OP_RELEASE_RATE, 15)
        .Set(id::PARAM_YMFM_OP_LEVEL, level)
        .Set(id::PARAM_YMFM_OP_FREQ_RATIO, multiple);
}

// A single audible sine carrier, the other operators silent.
void OpnSine(ChipHarness& h, int multiple = 1, int level = 0)
{
    h.Set(id::PARAM_YMFM_ALGORITHM, 7).Set(id::PARAM_YMFM_FEEDBACK, 0);
    OpnOperator(h, 0, level, multiple);
    for (int op = 1; op < 4; ++op)
        OpnOperator(h, op, 127);
}

void OplOperator(ChipHarness& h, int op, int level, int multiple = 1)
{
    h.Set(id::PARAM_YMFM_OP_INDEX, op)
        .Set(id::PARAM_YMFM_OP_ATTACK_RATE, 15)
        .Set(id::PARAM_YMFM_OP_DECAY_RATE, 0)
        .Set(id::PARAM_YMFM_OP_SUSTAIN_RATE, 1)
        .Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 0)
        .Set(id::PARAM_YMFM_OP_RELEASE_RATE, 15)
        .Set(id::PARAM_YMFM_OP_LEVEL, level)
        .Set(id::PARAM_YMFM_OP_FREQ_RATIO, multiple);
}

struct FmCase {
    std::string name;
    uint32_t type;
    std::function<void(ChipHarness&)> sine; // set-up giving one plain sine carrier
    std::function<double(double)> quantised;
};

void PrintTo(const FmCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<FmCase> FmCases()
{
    return {
        {"Ym2612", id::TYPE_YMFM_YM2612, [](ChipHarness& h) { OpnSine(h); },
         [](double f) { return QuantisedFm(f, kOpnRate, 11, -1); }},
        {"Ym3812", id::TYPE_YMFM_YM3812,
         [](ChipHarness& h) {
             h.Set(id::PARAM_YMFM_ALGORITHM, 1).Set(id::PARAM_YMFM_FEEDBACK, 0);
             OplOperator(h, 0, 63);
             OplOperator(h, 1, 0);
         },
         [](double f) { return QuantisedFm(f, kOplRate, 10, 0); }},
        {"Ymf262", id::TYPE_YMFM_YMF262,
         [](ChipHarness& h) {
             h.Set(id::PARAM_YMFM_ALGORITHM, 3).Set(id::PARAM_YMFM_FEEDBACK, 0);
             OplOperator(h, 0, 0);
             for (int op = 1; op < 4; ++op)
                 OplOperator(h, op, 63);
         },
         [](double f) { return QuantisedFm(f, kOpl3Rate, 10, 0); }},
        {"Ym2413", id::TYPE_YMFM_YM2413,
         [](ChipHarness& h) {
             h.Set(id::PARAM_YMFM_FEEDBACK, 0);
             OplOperator(h, 0, 63);
             OplOperator(h, 1, 0);
         },
         [](double f) { return QuantisedFm(f, kOplRate, 9, 0); }},
        {"Vrc7", id::TYPE_NES_VRC7,
         [](ChipHarness& h) {
             OplOperator(h, 0, 63);
             OplOperator(h, 1, 0);
         },
         [](double f) { return QuantisedFm(f, kOplRate, 9, 0); }},
    };
}

class FmChip : public ::testing::TestWithParam<FmCase> {};

TEST_P(FmChip, SineCarrierPlaysTheQuantisedFrequency)
{
    const FmCase& c = GetParam();
    for (double f : {110.0, 440.0, 523.25, 1318.51}) {
        ChipHarness h(c.type);
        h.Set(id::PARAM_GEN_FREQUENCY, static_cast<float>(f)).Set(id::PARAM_GEN_GAIN, 1.0f);
        c.sine(h);
        h.Trigger();
        auto out = h.RenderSeconds(1.1);
        double expected = c.quantised(f);
        EXPECT_NEAR(MeasurePitch(out), expected, expected * 0.001) << c.name << " at " << f;
        EXPECT_NEAR(expected, f, f * 0.005) << c.name;
        // One carrier at full level peaks near full scale.
        auto [lo, hi] = Range(out, 4800);
        EXPECT_NEAR(hi - lo, 2.0, 0.2) << c.name;
    }
}

TEST_P(FmChip, NotDoneBeforeKeyOffAndDoneAfterTheRelease)
{
    const FmCase& c = GetParam();
    ChipHarness h(c.type);
    h.Set(id::PARAM_GEN_FREQUENCY, 440.0f).Set(id::PARAM_GEN_GAIN, 1.0f);
    c.sine(h);
    h.Trigger();
    EXPECT_FALSE(h.Done()) << c.name << " with a pending key-on";
    h.RenderSeconds(2.0);
    EXPECT_FALSE(h.Done()) << c.name << " while keyed on";
    h.Release();
    EXPECT_FALSE(h.Done()) << c.name << " right at key-off";
    h.RenderSeconds(1.0);
    EXPECT_TRUE(h.Done()) << c.name << " after the fastest release";
    auto tail = h.Render(4800);
    EXPECT_LT(Rms(tail), 1e-4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Chips, FmChip, ::testing::ValuesIn(FmCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Ym2612, FrequencyMultipleZeroIsAHalfAndOthersAreWholeMultiples)
{
    const double base = QuantisedFm(440.0, kOpnRate, 11, -1);
    struct Case {
        int multiple;
        double factor;
    } cases[] = {{0, 0.5}, {1, 1.0}, {3, 3.0}};
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_YMFM_YM2612);
        h.Set(id::PARAM_GEN_FREQUENCY, 440.0f);
        OpnSine(h, c.multiple);
        h.Trigger();
        EXPECT_NEAR(MeasurePitch(h.RenderSeconds(1.1)), base * c.factor, base * c.factor * 0.002) << c.multiple;
    }
}

TEST(Ym2612, TotalLevelStepsAreThreeQuartersOfADecibel)
{
    auto rmsAt = [](int level) {
        ChipHarness h(id::TYPE_YMFM_YM2612);
        h.Set(id::PARAM_GEN_FREQUENCY, 440.0f);
        OpnSine(h, 1, level);
        h.Trigger();
        return Rms(h.RenderSeconds(0.5), 4800);
    };
    double full = rmsAt(0);
    for (int level : {8, 16, 40}) {
        double db = 20.0 * std::log10(rmsAt(level) / full);
        EXPECT_NEAR(db, -0.75 * level, 0.3) << level;
    }
}

TEST(Ym2612, DetuneSignBitLowersThePitch)
{
    auto pitchWith = [](int detune) {
        ChipHarness h(id::TYPE_YMFM_YM2612);
        h.Set(id::PARAM_GEN_FREQUENCY, 1760.0f);
        OpnSine(h);
        h.Set(id::PARAM_YMFM_OP_INDEX, 0).Set(id::PARAM_YMFM_OP_DETUNE, detune);
        h.Trigger();
        return MeasurePitch(h.RenderSeconds(1.1));
    };
    double none = pitchWith(0), up = pitchWith(3), down = pitchWith(7);
    // At this key code detune 3 adds 16 to an increment of 34624.
    EXPECT_NEAR(up / none, 1.0 + 16.0 / 34624.0, 1e-4);
    EXPECT_LT(down, none - 0.3);
    EXPECT_NEAR(up - none, none - down, 0.05 * (up - none));
}

TEST(Ym2612, DecayFallsToTheSustainLevel)
{
    ChipHarness h(id::TYPE_YMFM_YM2612);
    h.Set(id::PARAM_GEN_FREQUENCY, 440.0f);
    OpnSine(h);
    // Sustain level 2 is 6 dB down; this decay reaches it in about 0.4 s.
    h.Set(id::PARAM_YMFM_OP_INDEX, 0).Set(id::PARAM_YMFM_OP_DECAY_RATE, 10).Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 2);
    h.Trigger();
    auto out = h.RenderSeconds(1.5);
    double start = Rms(std::vector<float>(out.begin() + 10, out.begin() + 250));
    double settled = Rms(std::vector<float>(out.begin() + 60000, out.end()));
    EXPECT_NEAR(20.0 * std::log10(settled / start), -6.0, 0.6);
}

TEST(Ym2612, SsgRepeatingEnvelopeKeepsRestartingWhileKeyed)
{
    ChipHarness h(id::TYPE_YMFM_YM2612);
    h.Set(id::PARAM_GEN_FREQUENCY, 440.0f);
    OpnSine(h);
    // SSG mode 1 (register 8): a repeating decay, like a sawtooth on the level.
    h.Set(id::PARAM_YMFM_OP_INDEX, 0).Set(id::PARAM_YMFM_OP_DECAY_RATE, 20).Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 15)
        .Set(id::PARAM_YMFM_OP_SSG_ENVELOPE, 1);
    h.Trigger();
    auto out = h.RenderSeconds(2.0);
    double late = Rms(std::vector<float>(out.begin() + 72000, out.end()));
    EXPECT_GT(late, 0.05); // without the repeat, the decay would have reached silence
}

// Chips skip the envelope clocks an operator's idle mask covers, so such a
// clock must leave every operator state alone: random rates, sustain
// levels, SSG modes and increment scales, with key-ons and key-offs between.
TEST(FmOperatorEnvelope, ClocksTheIdleMaskCoversChangeNothing)
{
    uint64_t seed = 7;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(seed >> 33);
    };
    auto pick = [&next](int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); };
    long idleClocks = 0;
    for (int trial = 0; trial < 400; ++trial) {
        FmOperator op;
        FmOperator::Rates rates{pick(0, 63), pick(0, 63), pick(0, 63), pick(0, 63)};
        if (pick(0, 3) == 0)
            rates.sustain = 0;
        op.SetRates(rates);
        op.SetSustainLevel(pick(0, 31) << 5);
        op.SetSsg({pick(0, 1) ? 8 + pick(0, 7) : 0});
        op.SetIncrementScale(pick(0, 2) == 0 ? 8 : 1);
        uint32_t counter = next();
        for (int step = 0; step < 2000; ++step) {
            const int event = pick(0, 499);
            if (event == 0)
                op.KeyOn();
            else if (event == 1)
                op.KeyOff();
            ++counter;
            const bool idle = (counter & op.EnvelopeIdleMask()) != 0;
            const int attenuation = op.Attenuation();
            const EnvelopePhase phase = op.Phase();
            const uint32_t accumulator = op.PhaseAccumulator();
            // The mask the clock hands back is the one after it.
            const uint32_t mask = op.ClockEnvelope(counter);
            ASSERT_EQ(mask, op.EnvelopeIdleMask()) << "trial " << trial << " step " << step;
            if (!idle)
                continue;
            ++idleClocks;
            ASSERT_EQ(op.Attenuation(), attenuation) << "trial " << trial << " step " << step;
            ASSERT_EQ(op.Phase(), phase) << "trial " << trial << " step " << step;
            ASSERT_EQ(op.PhaseAccumulator(), accumulator) << "trial " << trial << " step " << step;
        }
    }
    EXPECT_GT(idleClocks, 100000); // the masks do cover most clocks of slow envelopes
}

// A chip runs StretchLength samples and only then sums their periods as its
// sample timer does, so the count must never pass the samples the timer
// starts before the end of the render, whatever the rounding of the sums;
// it may leave one out (for the next stretch) only when that sample's time
// lies next to the end.
TEST(FmStretchLength, NeverRunsASampleTheTimerWouldNotStart)
{
    struct Case {
        const char* name;
        double period, clocks;
    };
    const Case cases[] = {
        {"YM2612 at 48 kHz", 144.0, 7670454.0 / 48000.0 * 32},
        {"OPL at 44.1 kHz", 72.0, 3579545.0 / 44100.0 * 32},
        {"renders ending on a sample time", 144.0, 144.0 * 37},
        {"a sample every other render", 288.0, 200.0},
        {"renders longer than a stretch", 144.0, 144.0 * 100.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double remaining = 0.0;
        for (int render = 0; render < 3000; ++render) {
            // Every seventh render starts a hair before a sample time that
            // falls three periods before the end.
            double t = render % 7 == 3 ? c.clocks - 3 * c.period - 1e-9 * render : remaining;
            while (t < c.clocks) {
                int started = 0;
                for (double s = t; s < c.clocks && started < 64; s += c.period)
                    ++started;
                const int n = fm::StretchLength(t, c.clocks, c.period, 64);
                ASSERT_GE(n, 1);
                ASSERT_LE(n, started) << "render " << render;
                for (int k = 0; k < n; ++k)
                    t += c.period;
                if (n < started) {
                    ASSERT_LT((c.clocks - t) / c.period, 1e-5) << "render " << render;
                }
            }
            remaining = t - c.clocks;
        }
    }
}

TEST(Ym2413, VolumeReachesTheChannelRegisterInThreeDecibelSteps)
{
    auto rmsAt = [](float gain) {
        ChipHarness h(id::TYPE_YMFM_YM2413);
        h.Set(id::PARAM_GEN_FREQUENCY, 440.0f).Set(id::PARAM_GEN_GAIN, gain);
        OplOperator(h, 0, 63);
        OplOperator(h, 1, 0);
        h.Trigger();
        return Rms(h.RenderSeconds(0.5), 4800);
    };
    double full = rmsAt(1.0f);
    struct Case {
        float gain;
        int steps; // 15 - round(gain * 15)
    } cases[] = {{0.8f, 3}, {0.5f, 7}, {0.3f, 10}};
    for (const Case& c : cases)
        EXPECT_NEAR(20.0 * std::log10(rmsAt(c.gain) / full), -3.0 * c.steps, 0.3) << c.gain;
}

TEST(Ym3812, FmConnectionAddsHarmonicsThatAdditiveDoesNot)
{
    auto render = [](int algorithm) {
        ChipHarness h(id::TYPE_YMFM_YM3812);
        h.Set(id::PARAM_GEN_FREQUENCY, 440.0f).Set(id::PARAM_YMFM_ALGORITHM, algorithm);
        OplOperator(h, 0, 20);
        OplOperator(h, 1, 0);
        h.Trigger();
        return h.RenderSeconds(0.5);
    };
    // Correlation with a pure sine of the fundamental one period later
    // stays near one either way; the FM output differs from the additive one.
    auto fm = render(0), additive = render(1);
    double diff = 0.0;
    for (size_t i = 4800; i < fm.size(); ++i)
        diff += std::fabs(fm[i] - additive[i]);
    EXPECT_GT(diff / fm.size(), 0.05);
    EXPECT_GT(Autocorrelation(fm, static_cast<int>(std::lround(48000.0 / QuantisedFm(440.0, kOplRate, 10, 0))), 4800, 9600), 0.9);
}

// FNV-1a over the samples' bits: a change anywhere changes it.
uint64_t SampleChecksum(const std::vector<float>& samples)
{
    uint64_t hash = 14695981039346656037ull;
    for (float x : samples) {
        uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash;
}

// The YM2612's rendered samples, bit for bit, in set-ups that reach every
// branch of its run: each connection algorithm, feedback off and on, the LFO
// off, slow and fast with tremolo and vibrato, SSG envelopes that restart the
// phase, fast envelope rates, a pitch change and a release within the note.
// The checksums were taken from the renderer before its run was reorganised
// around lookups and precomputed phases; a change here changes the sound.
TEST(Ym2612, RendersTheSameSamplesBitForBit)
{
    struct Case {
        int algorithm, feedback, lfo, ssg, attack, decay;
        uint64_t checksum;
    };
    const Case cases[] = {
        {0, 0, -1, 0, 31, 5, 5246124665508310932ull},  {1, 7, 3, 0, 31, 5, 8931021638096756296ull},
        {2, 3, 7, 9, 25, 20, 7906879252868078496ull},  {3, 5, 0, 10, 31, 31, 15691200813061802919ull},
        {4, 5, 3, 0, 31, 5, 4443760659862994467ull},   {5, 1, 6, 11, 18, 12, 5206747615254512227ull},
        {6, 6, 5, 14, 31, 28, 18315915870097043727ull}, {7, 2, 1, 8, 20, 9, 5000505767292120410ull},
    };
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_YMFM_YM2612);
        h.Set(id::PARAM_GEN_FREQUENCY, 311.0f).Set(id::PARAM_GEN_GAIN, 0.8f);
        h.Set(id::PARAM_YMFM_ALGORITHM, static_cast<float>(c.algorithm))
            .Set(id::PARAM_YMFM_FEEDBACK, static_cast<float>(c.feedback))
            .Set(id::PARAM_YMFM_LFO, static_cast<float>(c.lfo))
            .Set(id::PARAM_YMFM_AMS, static_cast<float>(c.algorithm % 4))
            .Set(id::PARAM_YMFM_PMS, static_cast<float>(7 - c.algorithm));
        for (int op = 0; op < 4; ++op) {
            h.Set(id::PARAM_YMFM_OP_INDEX, static_cast<float>(op))
                .Set(id::PARAM_YMFM_OP_ATTACK_RATE, static_cast<float>(c.attack - op))
                .Set(id::PARAM_YMFM_OP_DECAY_RATE, static_cast<float>(c.decay))
                .Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 4.0f)
                .Set(id::PARAM_YMFM_OP_SUSTAIN_RATE, 3.0f)
                .Set(id::PARAM_YMFM_OP_RELEASE_RATE, 6.0f + op)
                .Set(id::PARAM_YMFM_OP_LEVEL, op % 2 ? 4.0f : 24.0f)
                .Set(id::PARAM_YMFM_OP_FREQ_RATIO, static_cast<float>(op + 1))
                .Set(id::PARAM_YMFM_OP_DETUNE, static_cast<float>(op + c.algorithm))
                .Set(id::PARAM_YMFM_OP_KEY_SCALE_RATE, static_cast<float>(op))
                .Set(id::PARAM_YMFM_OP_AM, op % 2 ? 0.0f : 1.0f)
                .Set(id::PARAM_YMFM_OP_SSG_ENVELOPE, op == 1 || op == 2 ? static_cast<float>(c.ssg) : 0.0f);
        }
        h.Trigger();
        std::vector<float> out = h.RenderSeconds(0.3);
        h.Set(id::PARAM_GEN_FREQUENCY, 587.0f);
        const std::vector<float> changed = h.RenderSeconds(0.2);
        h.Release();
        const std::vector<float> released = h.RenderSeconds(0.3);
        out.insert(out.end(), changed.begin(), changed.end());
        out.insert(out.end(), released.begin(), released.end());
        EXPECT_EQ(SampleChecksum(out), c.checksum) << "algorithm " << c.algorithm;
    }
}

// Every SSG envelope mode on every operator at once, with fast decays so
// that the envelopes cross their half-way point many times a second: the
// repeating modes restart the phase there, which the run has to take up from
// that sample on, the alternating and holding modes turn the level over or
// stop it, and the release leaves them. Each algorithm puts different
// operators at the output. The checksums were taken from the renderer
// before an envelope clock handed back the operator's idle mask.
TEST(Ym2612, SsgEnvelopesStayBitForBit)
{
    const uint64_t checksums[8] = {10426561162767382597ull, 14735692988665620586ull, 12221747230924308062ull,
                                   7124247390739607953ull, 8359508063360147473ull, 14762118320285499428ull,
                                   4157461737403277828ull, 4423752136009642180ull};
    for (int ssg = 1; ssg <= 8; ++ssg) {
        ChipHarness h(id::TYPE_YMFM_YM2612);
        h.Set(id::PARAM_GEN_FREQUENCY, 233.0f).Set(id::PARAM_GEN_GAIN, 0.8f);
        h.Set(id::PARAM_YMFM_ALGORITHM, static_cast<float>(ssg - 1)).Set(id::PARAM_YMFM_FEEDBACK, 4.0f);
        for (int op = 0; op < 4; ++op)
            h.Set(id::PARAM_YMFM_OP_INDEX, static_cast<float>(op))
                .Set(id::PARAM_YMFM_OP_ATTACK_RATE, 31.0f - 3.0f * op)
                .Set(id::PARAM_YMFM_OP_DECAY_RATE, 18.0f + 3.0f * op)
                .Set(id::PARAM_YMFM_OP_SUSTAIN_RATE, 12.0f)
                .Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 15.0f)
                .Set(id::PARAM_YMFM_OP_LEVEL, op % 2 ? 2.0f : 18.0f)
                .Set(id::PARAM_YMFM_OP_FREQ_RATIO, static_cast<float>(op + 1))
                .Set(id::PARAM_YMFM_OP_SSG_ENVELOPE, static_cast<float>((ssg + op - 1) % 8 + 1));
        h.Trigger();
        std::vector<float> out = h.RenderSeconds(0.6);
        h.Release();
        const std::vector<float> released = h.RenderSeconds(0.2);
        out.insert(out.end(), released.begin(), released.end());
        EXPECT_EQ(SampleChecksum(out), checksums[ssg - 1]) << "SSG " << ssg;
    }
}

// Releases whose carriers fall silent one after another, in each algorithm
// with more than one carrier, with the LFO off and on: a run leaves out the
// carriers that are off, and must give the samples of the run that summed
// their zeros, up to the last carrier's silence. The checksums were taken
// from the run that summed every operator.
TEST(Ym2612, ReleaseTailsStayBitForBit)
{
    struct Case {
        int algorithm, lfo;
        uint64_t checksum;
    };
    const Case cases[] = {
        {4, -1, 14158626399826532162ull}, {5, -1, 6028513270363229050ull},
        {6, -1, 13565205967852419405ull}, {7, -1, 10063885364841648455ull},
        {4, 6, 16821701154425597719ull}, {5, 2, 9427730414456352849ull},
        {6, 7, 16198545472374042857ull}, {7, 4, 10726213042326089131ull},
    };
    for (const Case& c : cases) {
        ChipHarness h(id::TYPE_YMFM_YM2612);
        h.Set(id::PARAM_GEN_FREQUENCY, 277.0f).Set(id::PARAM_GEN_GAIN, 0.8f);
        h.Set(id::PARAM_YMFM_ALGORITHM, static_cast<float>(c.algorithm))
            .Set(id::PARAM_YMFM_FEEDBACK, 6.0f)
            .Set(id::PARAM_YMFM_LFO, static_cast<float>(c.lfo))
            .Set(id::PARAM_YMFM_AMS, 2.0f)
            .Set(id::PARAM_YMFM_PMS, 3.0f);
        // The first operator lingers; the others go off fastest first, in
        // an order that differs from their numbers.
        const float releases[4] = {2.0f, 15.0f, 9.0f, 12.0f};
        for (int op = 0; op < 4; ++op)
            h.Set(id::PARAM_YMFM_OP_INDEX, static_cast<float>(op))
                .Set(id::PARAM_YMFM_OP_ATTACK_RATE, 31.0f)
                .Set(id::PARAM_YMFM_OP_DECAY_RATE, 6.0f)
                .Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 2.0f)
                .Set(id::PARAM_YMFM_OP_RELEASE_RATE, releases[op])
                .Set(id::PARAM_YMFM_OP_LEVEL, op == 0 ? 20.0f : 6.0f * op)
                .Set(id::PARAM_YMFM_OP_FREQ_RATIO, static_cast<float>(op + 1))
                .Set(id::PARAM_YMFM_OP_AM, op == 2 ? 1.0f : 0.0f);
        h.Trigger();
        std::vector<float> out = h.RenderSeconds(0.1);
        h.Release();
        const std::vector<float> released = h.RenderSeconds(0.8);
        out.insert(out.end(), released.begin(), released.end());
        EXPECT_EQ(SampleChecksum(out), c.checksum) << "algorithm " << c.algorithm << " LFO " << c.lfo;
    }
}

// A note held through many turns of each LFO rate, with the deepest tremolo
// and vibrato on every operator: an LFO phase that strays by a rounding
// anywhere in those turns moves every sample after it. The checksums were
// taken from the LFO that summed its phase one sample at a time.
TEST(Ym2612, LfoStaysBitForBitOverManyTurns)
{
    const uint64_t checksums[8] = {2714946728407705692ull,  5303312201663643255ull, 16531594122352812932ull,
                                   18295371673315901002ull, 4785653197393718040ull, 17223500545954190771ull,
                                   12718866612046020764ull, 3823530732012231274ull};
    for (int rate = 0; rate < 8; ++rate) {
        ChipHarness h(id::TYPE_YMFM_YM2612);
        h.Set(id::PARAM_GEN_FREQUENCY, 220.0f).Set(id::PARAM_GEN_GAIN, 0.8f);
        h.Set(id::PARAM_YMFM_ALGORITHM, 4.0f)
            .Set(id::PARAM_YMFM_FEEDBACK, 5.0f)
            .Set(id::PARAM_YMFM_LFO, static_cast<float>(rate))
            .Set(id::PARAM_YMFM_AMS, 3.0f)
            .Set(id::PARAM_YMFM_PMS, 7.0f);
        for (int op = 0; op < 4; ++op)
            h.Set(id::PARAM_YMFM_OP_INDEX, static_cast<float>(op))
                .Set(id::PARAM_YMFM_OP_ATTACK_RATE, 31.0f)
                .Set(id::PARAM_YMFM_OP_LEVEL, op % 2 ? 0.0f : 20.0f)
                .Set(id::PARAM_YMFM_OP_FREQ_RATIO, static_cast<float>(op + 1))
                .Set(id::PARAM_YMFM_OP_AM, 1.0f);
        h.Trigger();
        EXPECT_EQ(SampleChecksum(h.RenderSeconds(2.5)), checksums[rate]) << "LFO rate " << rate;
    }
}

// The first operator alone at full level with the two loudest feedbacks,
// at four pitches, then turned down to silence mid-note: its feedback
// indexes, the largest the chip makes, summed in fixed point where the chain
// allows, stay those of the float sums bit for bit, in a sum near a whole
// index and at the step down, where the history still holds the loud
// outputs. The checksums were taken from the float sums.
TEST(Ym2612, LoudFeedbackStaysBitForBit)
{
    const float notes[] = {55.0f, 146.8f, 392.0f, 1046.5f};
    const uint64_t checksums[2][4] = {
        {13013306527851694476ull, 9829401808853727125ull, 12927883281074904708ull, 5284596417325576804ull},
        {7615049947104124338ull, 12736158207126969640ull, 14174357172082090231ull, 16967860888933598896ull}};
    for (int feedback = 6; feedback <= 7; ++feedback)
        for (int n = 0; n < 4; ++n) {
            ChipHarness h(id::TYPE_YMFM_YM2612);
            h.Set(id::PARAM_GEN_FREQUENCY, notes[n]).Set(id::PARAM_GEN_GAIN, 0.8f);
            h.Set(id::PARAM_YMFM_ALGORITHM, 7.0f).Set(id::PARAM_YMFM_FEEDBACK, static_cast<float>(feedback));
            for (int op = 0; op < 4; ++op)
                h.Set(id::PARAM_YMFM_OP_INDEX, static_cast<float>(op))
                    .Set(id::PARAM_YMFM_OP_ATTACK_RATE, 31.0f)
                    .Set(id::PARAM_YMFM_OP_DECAY_RATE, 4.0f)
                    .Set(id::PARAM_YMFM_OP_SUSTAIN_LEVEL, 2.0f)
                    .Set(id::PARAM_YMFM_OP_LEVEL, op == 0 ? 0.0f : 127.0f);
            h.Trigger();
            std::vector<float> out = h.RenderSeconds(0.8);
            h.Set(id::PARAM_YMFM_OP_INDEX, 0.0f).Set(id::PARAM_YMFM_OP_LEVEL, 127.0f);
            const std::vector<float> quiet = h.RenderSeconds(0.2);
            out.insert(out.end(), quiet.begin(), quiet.end());
            EXPECT_EQ(SampleChecksum(out), checksums[feedback - 6][n]) << "feedback " << feedback << " at " << notes[n];
        }
}

} // namespace
} // namespace oc::test
