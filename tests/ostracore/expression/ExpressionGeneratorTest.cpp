// The expression generator rendered and measured.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "system/GeneratorUnit.h"
#include "system/Ids.h"

namespace oc::test {
namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 32;
constexpr double kPi = 3.14159265358979323846;

const char* const kTriangle = "(t&255)^((t>>8)&1)*255";
const char* const kSine = "((3*(t&255)*(t&255))/255-(2*(t&255)*(t&255)*(t&255))/65024)^((t>>8)&1)*255";

struct Voice {
    std::unique_ptr<GeneratorUnit> generator = CreateExpressionGenerator(id::TYPE_EXPRESSION, kRate);

    Voice(const char* formula, float periodBits, float octave, float hz = 440.0f)
    {
        generator->SetString(id::PARAM_EXP_EXPRESSION, formula);
        generator->SetFloat(id::PARAM_EXP_PERIOD_BITS, periodBits);
        generator->SetFloat(id::PARAM_EXP_OCTAVE, octave);
        generator->SetFloat(id::PARAM_GEN_FREQUENCY, hz);
        generator->Trigger();
    }

    // Interleaved stereo, rendered in audio frames (or calls of `block`).
    std::vector<float> Render(int frames, int block = kBlock)
    {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        for (int i = 0; i < frames; i += block)
            generator->Render(out.data() + 2 * i, std::min(block, frames - i));
        return out;
    }
};

std::vector<float> Side(const std::vector<float>& stereo, int side)
{
    std::vector<float> s(stereo.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = stereo[2 * i + static_cast<size_t>(side)];
    return s;
}

// Rising zero crossings per second, from the first to the last one. A
// crossing counts only after the signal has been clearly negative, so the
// small steps of a staircase near zero are not counted twice.
double Pitch(const std::vector<float>& s)
{
    int count = 0;
    bool armed = false;
    double firstAt = 0, lastAt = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] < -0.25f)
            armed = true;
        if (armed && s[i - 1] < 0.0f && s[i] >= 0.0f) {
            double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (count == 0)
                firstAt = at;
            lastAt = at;
            ++count;
            armed = false;
        }
    }
    return count > 1 ? (count - 1) * kRate / (lastAt - firstAt) : 0.0;
}

double Rms(const std::vector<float>& s, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < s.size(); ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(s.size() - from));
}

TEST(ExpressionGenerator, PitchFollowsFrequencyOctaveAndPeriodBits)
{
    struct Case {
        const char* formula;
        float bits, octave;
        double multiple;
    } cases[] = {
        {"t", 32, 0, 1.0},     {"t", 32, 1, 2.0},         {"t", 32, -1, 0.5},
        {"t>>1", 8, 0, 1.0},   {"t>>1", 9, 0, 0.5},       {"t>>1", 32, 0, 0.5}, // t wraps at 2^bits
        {kTriangle, 32, 1, 1.0}, {kSine, 32, 1, 1.0},     {"(128-t)>>8", 8, 0, 1.0},
    };
    for (const auto& c : cases) {
        for (float hz : {440.0f, 523.25f, 110.0f}) {
            Voice v(c.formula, c.bits, c.octave, hz);
            double pitch = Pitch(Side(v.Render(96000), 0));
            EXPECT_NEAR(pitch, hz * c.multiple, hz * c.multiple * 0.005)
                << c.formula << " bits " << c.bits << " octave " << c.octave << " at " << hz;
        }
    }
}

TEST(ExpressionGenerator, SawIsARisingRampAcrossTheFullRange)
{
    Voice v("t", 32, 0);
    v.generator->SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f);
    auto s = Side(v.Render(48000), 0);
    int rising = 0;
    float low = 1.0f, high = -1.0f;
    for (size_t i = 1000; i < s.size(); ++i) {
        rising += s[i] > s[i - 1];
        low = std::min(low, s[i]);
        high = std::max(high, s[i]);
    }
    EXPECT_GT(rising, 0.9 * (s.size() - 1000));
    // Full range, give or take the band-limited edge's overshoot.
    EXPECT_NEAR(low, -1.0f, 0.25f);
    EXPECT_NEAR(high, 1.0f, 0.25f);
}

TEST(ExpressionGenerator, PulsePresetsAreHighForTheirDuty)
{
    struct Case {
        const char* formula;
        float x;
        double highFraction;
    } cases[] = {{"(64-t)>>8", 0, 0.75}, {"(128-t)>>8", 0, 0.5}, {"(x-t)>>8", 64, 0.75}, {"(x-t)>>8", 192, 0.25}};
    for (const auto& c : cases) {
        Voice v(c.formula, 8, 0, 200.0f);
        v.generator->SetFloat(id::PARAM_EXP_VAR_X, c.x);
        v.generator->SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f);
        auto s = Side(v.Render(48000), 0);
        int high = 0;
        for (size_t i = 1000; i < s.size(); ++i)
            high += s[i] > 0.0f;
        EXPECT_NEAR(static_cast<double>(high) / (s.size() - 1000), c.highFraction, 0.01) << c.formula << " x " << c.x;
    }
}

// Levels of formulas that depend only on a few counter bits are remembered;
// a new x must not keep playing the old ones.
TEST(ExpressionGenerator, ChangingXWhilePlayingChangesTheDuty)
{
    Voice v("(x-t)>>8", 8, 0, 200.0f);
    v.generator->SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f);
    v.generator->SetFloat(id::PARAM_EXP_VAR_X, 64.0f);
    v.Render(24000);
    v.generator->SetFloat(id::PARAM_EXP_VAR_X, 192.0f);
    auto s = Side(v.Render(48000), 0);
    int high = 0;
    for (size_t i = 1000; i < s.size(); ++i)
        high += s[i] > 0.0f;
    EXPECT_NEAR(static_cast<double>(high) / (s.size() - 1000), 0.25, 0.01);
}

TEST(ExpressionGenerator, InvalidFormulaIsSilentWhileThePhaseRuns)
{
    Voice reference("t", 32, 0), changed("t", 32, 0);
    for (Voice* v : {&reference, &changed})
        v->generator->SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f);
    reference.Render(4800);
    changed.Render(4800);
    changed.generator->SetString(id::PARAM_EXP_EXPRESSION, "t+");
    auto silent = changed.Render(4800);
    reference.Render(4800);
    EXPECT_LT(Rms(silent, 2 * 64), 1e-6) << "silent after the step to zero has passed";
    changed.generator->SetString(id::PARAM_EXP_EXPRESSION, "t");
    auto back = changed.Render(4800), same = reference.Render(4800);
    for (size_t i = 2 * 64; i < back.size(); ++i)
        ASSERT_NEAR(back[i], same[i], 1e-4) << "in phase again at " << i / 2;
}

TEST(ExpressionGenerator, ResendingTheSameValuesChangesNothing)
{
    Voice a(kSine, 32, 1), b(kSine, 32, 1);
    a.Render(1000);
    b.Render(1000);
    b.generator->SetString(id::PARAM_EXP_EXPRESSION, kSine);
    b.generator->SetFloat(id::PARAM_EXP_OP_PRECEDENCE, 0.0f);
    b.generator->SetFloat(id::PARAM_EXP_PERIOD_BITS, 32.0f);
    b.generator->SetFloat(id::PARAM_EXP_OCTAVE, 1.0f);
    b.generator->SetFloat(id::PARAM_GEN_FREQUENCY, 440.0f);
    EXPECT_EQ(a.Render(4800), b.Render(4800));
}

TEST(ExpressionGenerator, PrecedenceFlagChangesTheFormula)
{
    // "t-t*0" is t in C and zero when read left to right.
    Voice cpp("t-t*0", 32, 0), leftToRight("t-t*0", 32, 0);
    leftToRight.generator->SetFloat(id::PARAM_EXP_OP_PRECEDENCE, 1.0f);
    EXPECT_GT(Rms(cpp.Render(9600), 2 * 4800), 0.3);
    EXPECT_LT(Rms(leftToRight.Render(9600), 2 * 4800), 1e-3);
}

TEST(ExpressionGenerator, GainAndPanFollowTheBalanceLaw)
{
    struct Case {
        float gain, pan;
        double left, right; // RMS relative to gain 1, centre
    } cases[] = {{0.5f, 0.0f, 0.5, 0.5}, {1.0f, -1.0f, 1.0, 0.0}, {1.0f, 0.5f, 0.5, 1.0}, {0.0f, 0.0f, 0.0, 0.0}};
    Voice reference("t", 32, 0);
    double unity = Rms(Side(reference.Render(48000), 0), 24000);
    for (const auto& c : cases) {
        Voice v("t", 32, 0);
        v.generator->SetFloat(id::PARAM_GEN_GAIN, c.gain);
        v.generator->SetFloat(id::PARAM_GEN_PAN, c.pan);
        auto out = v.Render(48000);
        EXPECT_NEAR(Rms(Side(out, 0), 24000) / unity, c.left, 0.01) << c.gain << " " << c.pan;
        EXPECT_NEAR(Rms(Side(out, 1), 24000) / unity, c.right, 0.01) << c.gain << " " << c.pan;
    }
}

// Magnitude of the windowed spectrum at `hz`.
double Magnitude(const std::vector<float>& s, double hz)
{
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double w = 0.5 - 0.5 * std::cos(2.0 * kPi * i / s.size());
        sum += w * s[i] * std::polar(1.0, -2.0 * kPi * hz * i / kRate);
    }
    return std::abs(sum);
}

TEST(ExpressionGenerator, HighSawHasNoStrongAliases)
{
    const double f = 440.0 * std::pow(2.0, (108 - 69) / 12.0); // note 108
    Voice v("t", 32, 0, static_cast<float>(f));
    auto s = Side(v.Render(48000), 0);
    s.erase(s.begin(), s.begin() + 4800);
    double fundamental = Magnitude(s, f);
    double worstAlias = 0.0;
    for (int k = 2; k <= 40; ++k) {
        double alias = std::fmod(k * f, kRate);
        if (alias > kRate / 2)
            alias = kRate - alias;
        if (k * f < kRate / 2)
            continue; // a real harmonic
        if (std::fabs(alias - f) < 100 || alias < 100 || alias > 20000)
            continue; // too close to measure apart, or above hearing
        worstAlias = std::max(worstAlias, Magnitude(s, alias));
    }
    EXPECT_LT(20.0 * std::log10(worstAlias / fundamental), -40.0);
}

// At 1 Hz the counter stays on one value for about 190 samples, so a new x,
// formula, period or phase must move the level at once, not when t next
// moves. Each case sits at t = 12 (x = 0) and changes one thing.
TEST(ExpressionGenerator, ChangesMoveTheLevelBeforeTheCounterMoves)
{
    struct Case {
        const char* what;
        const char* formula;
        void (*change)(GeneratorUnit&);
        float before, after; // levels: low byte around 128, over 128
    } cases[] = {
        {"x", "(x-t)>>8", [](GeneratorUnit& g) { g.SetFloat(id::PARAM_EXP_VAR_X, 200.0f); }, 127 / 128.0f, -1.0f},
        {"formula", "t", [](GeneratorUnit& g) { g.SetString(id::PARAM_EXP_EXPRESSION, "255-t"); }, -116 / 128.0f,
         115 / 128.0f},
        {"period bits", "t*20", [](GeneratorUnit& g) { g.SetFloat(id::PARAM_EXP_PERIOD_BITS, 3.0f); }, 112 / 128.0f,
         -48 / 128.0f},
        {"trigger", "t*20", [](GeneratorUnit& g) { g.Trigger(); }, 112 / 128.0f, -1.0f},
    };
    for (const auto& c : cases) {
        Voice v(c.formula, 32, 0, 1.0f);
        v.generator->SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f);
        const auto settled = Side(v.Render(2400), 0); // t = 12
        EXPECT_NEAR(settled.back(), c.before, 0.02f) << c.what;
        c.change(*v.generator);
        // One audio frame later, past the steps' latency and ringing.
        const auto after = Side(v.Render(kBlock), 0);
        EXPECT_NEAR(after.back(), c.after, 0.05f) << c.what;
    }
}

// The voice carries its counter, level and pending steps from one block to
// the next; cutting the same note into other blocks may change only the
// rounding. Covers a formula that is evaluated every time and ones whose
// levels are remembered, below one value per sample and at the most values
// a sample draws, with x and the formula changed while playing.
TEST(ExpressionGenerator, BlockSizesChangeOnlyTheRounding)
{
    struct Case {
        const char* formula;
        float hz;
    } cases[] = {{"t*((t>>12|t>>8)&63&t>>4)", 100.0f}, {"t*((t>>12|t>>8)&63&t>>4)", 3000.0f},
                 {"(x-t)>>8", 700.0f},                 {"t", 5000.0f},
                 {kSine, 150.0f}};
    for (const auto& c : cases) {
        auto render = [&](int block) {
            Voice v(c.formula, 32, 0, c.hz);
            v.generator->SetFloat(id::PARAM_EXP_VAR_X, 64.0f);
            auto first = v.Render(2400, block);
            v.generator->SetFloat(id::PARAM_EXP_VAR_X, 192.0f);
            auto second = v.Render(2400, block);
            v.generator->SetString(id::PARAM_EXP_EXPRESSION, "t>>2^t");
            auto third = v.Render(2400, block);
            first.insert(first.end(), second.begin(), second.end());
            first.insert(first.end(), third.begin(), third.end());
            return first;
        };
        const auto reference = render(kBlock);
        for (int block : {1, 7, 64, 100}) {
            const auto other = render(block);
            float worst = 0.0f;
            for (size_t i = 0; i < reference.size(); ++i)
                worst = std::max(worst, std::fabs(other[i] - reference[i]));
            EXPECT_LT(worst, 1e-5f) << c.formula << " at " << c.hz << " Hz in blocks of " << block;
        }
    }
}

TEST(ExpressionGenerator, OutputStaysFiniteForAnyFrequency)
{
    for (float hz : {-440.0f, -1e9f, 0.0f, 1e-3f, 16.35f, 7902.13f, 24000.0f, 1e9f}) {
        Voice v("((t^(t>>4))*668265261)>>24", 32, 4, hz);
        for (float value : v.Render(4800))
            ASSERT_TRUE(std::isfinite(value) && std::fabs(value) < 4.0f) << hz;
    }
}

} // namespace
} // namespace oc::test
