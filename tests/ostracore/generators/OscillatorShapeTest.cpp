// Shapes of the band-limited oscillators: aliasing at high notes, duty,
// stepped ramps and triangles, polarity and continuous phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SignalMeasure.h"
#include "SynthesisKinds.h"

namespace oc::testing {
namespace {

// Largest component that is not a harmonic of f, relative to the
// fundamental, over the aliases of the first 60 harmonics.
double WorstAliasDecibels(const std::vector<float>& x, double f)
{
    const double fundamental = Magnitude(x, f);
    double worst = 0.0;
    for (int h = 2; h <= 60; ++h) {
        // A harmonic above half the rate shows up folded back below it. At note 108, f is about
        // 4186 Hz, so harmonic 6 at 25116 Hz is looked for at 48000 - 25116 = 22884 Hz.
        double alias = std::fmod(h * f, static_cast<double>(kRate));
        if (alias > kRate / 2)
            alias = kRate - alias;
        if (h * f < kRate / 2)
            continue; // a real harmonic, not an alias
        const double nearestHarmonic = std::round(alias / f) * f;
        // Energy found near a true harmonic or near zero could belong to the wave itself or to an
        // offset. For the alias at 22884 Hz the nearest harmonic is 20930 Hz, so that one is
        // measured.
        if (std::fabs(alias - nearestHarmonic) < 60.0 || alias < 60.0)
            continue; // lands on a harmonic: cannot be told apart
        worst = std::max(worst, Magnitude(x, alias));
    }
    // Decibels floors its ratio, so a signal with no measurable alias reads -240 dB, not minus
    // infinity.
    return Decibels(worst / fundamental);
}

struct AliasCase {
    KindCase kind;
    // Goes through NoteFrequency, where 69 is 440 Hz. Note 100 is about 2637 Hz, so its harmonics
    // fold from the tenth on.
    double note;
};

void PrintTo(const AliasCase& c, std::ostream* os)
{
    *os << c.kind.name << " at note " << c.note;
}

class BandLimiting : public ::testing::TestWithParam<AliasCase> {};

TEST_P(BandLimiting, AliasesStayFortyDecibelsDown)
{
    auto g = MakeKind(GetParam().kind.type);
    const double f = NoteFrequency(GetParam().note);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, static_cast<float>(f));
    // After 50 ms of settling exactly one second is left, so the Hann window's main lobe is only a
    // few hertz wide and the 60 Hz guard in WorstAliasDecibels keeps real harmonics out of the
    // result.
    const auto out = Tail(RenderLeft(*g, 48000 + 2400), 2400);
    EXPECT_LT(WorstAliasDecibels(out, f), -40.0);
}

INSTANTIATE_TEST_SUITE_P(HighNotes, BandLimiting,
    ::testing::Values(AliasCase{{"Square", id::TYPE_SQUARE}, 108.0}, AliasCase{{"Square", id::TYPE_SQUARE}, 100.0},
                      AliasCase{{"Saw", id::TYPE_SAW}, 100.0}, AliasCase{{"Triangle", id::TYPE_TRIANGLE}, 108.0}),
    [](const auto& info) {
        // Test names must be unique and hold no dots or spaces, so the note is cut to a whole
        // number; it tells the two Square cases apart.
        return info.param.kind.name + "_note" + std::to_string(static_cast<int>(info.param.note));
    });

double FractionAbove(const std::vector<float>& x, float threshold)
{
    return static_cast<double>(std::count_if(x.begin(), x.end(), [&](float v) { return v > threshold; })) /
           static_cast<double>(x.size());
}

// First is the duty sent, second the share of high samples expected. They differ only at the ends,
// where 0 must act as 0.01 and 1 as 0.99, so the wave still alternates.
class SquareDuty : public ::testing::TestWithParam<std::pair<float, double>> {};

TEST_P(SquareDuty, HighForTheDutyFraction)
{
    auto g = MakeKind(id::TYPE_SQUARE);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 100.0f);
    g->SetFloat(id::PARAM_SQ_DUTY, GetParam().first);
    // A 100 Hz period is 480 samples. One is skipped and exactly 100 are measured, so no partial
    // period skews the share; the 0.003 tolerance is about 1.4 samples per period.
    const auto out = Tail(RenderLeft(*g, 48000 + 480), 480);
    EXPECT_NEAR(FractionAbove(out, 0.0f), GetParam().second, 0.003);
}

// Values arrive unrounded and unclamped from envelopes.
INSTANTIATE_TEST_SUITE_P(Values, SquareDuty,
    ::testing::Values(std::pair{0.5f, 0.5}, std::pair{0.25f, 0.25}, std::pair{0.125f, 0.125},
                      std::pair{0.8f, 0.8}, std::pair{0.0f, 0.01}, std::pair{1.0f, 0.99}));

// Share of samples sitting on each of the staircase's levels.
std::vector<double> LevelOccupancy(const std::vector<float>& x, const std::vector<double>& levels)
{
    std::vector<double> share(levels.size(), 0.0);
    // Levels must lie more than 0.04 apart, or one sample could count for two; the closest used
    // are 2/15 apart. Samples on an edge count for none, so the shares can sum to less than 1.
    for (float v : x)
        for (size_t k = 0; k < levels.size(); ++k)
            if (std::fabs(v - levels[k]) < 0.02)
                share[k] += 1.0 / static_cast<double>(x.size());
    return share;
}

struct StepsCase {
    KindCase kind;
    uint32_t stepsId;
    float steps;
    std::vector<double> levels;
    // Entry k is the expected share of levels[k], so both lists need the same length.
    std::vector<double> shares;
};

void PrintTo(const StepsCase& c, std::ostream* os)
{
    *os << c.kind.name << " with " << c.steps << " steps";
}

class SteppedShapes : public ::testing::TestWithParam<StepsCase> {};

TEST_P(SteppedShapes, DwellOnEachLevel)
{
    const auto& c = GetParam();
    auto g = MakeKind(c.kind.type);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 50.0f);
    g->SetFloat(id::PARAM_BLIP_TREB_FREQ, 48000.0f); // no treble shelf: flat levels
    g->SetFloat(c.stepsId, c.steps);
    // At 50 Hz this measures 100 whole periods of 960 samples. With 16 steps each level holds for
    // 60 samples.
    const auto out = Tail(RenderLeft(*g, 96000 + 960), 960);
    const auto share = LevelOccupancy(out, c.levels);
    double total = 0.0;
    for (size_t k = 0; k < share.size(); ++k) {
        EXPECT_NEAR(share[k], c.shares[k], 0.02) << "level " << c.levels[k];
        total += share[k];
    }
    EXPECT_GT(total, 0.95); // nothing in between but the edges
}

INSTANTIATE_TEST_SUITE_P(Kinds, SteppedShapes, ::testing::Values(
    StepsCase{{"Saw4", id::TYPE_SAW}, id::PARAM_SAW_STEPS, 4.0f, {-1, -1.0 / 3, 1.0 / 3, 1}, {0.25, 0.25, 0.25, 0.25}},
    // 1.6 from an envelope rounds to 2 steps.
    StepsCase{{"Saw2FromUnrounded", id::TYPE_SAW}, id::PARAM_SAW_STEPS, 1.6f, {-1, 1}, {0.5, 0.5}},
    StepsCase{{"Saw16", id::TYPE_SAW}, id::PARAM_SAW_STEPS, 16.0f,
              {-1, -13.0 / 15, -11.0 / 15, -9.0 / 15, -7.0 / 15, -5.0 / 15, -3.0 / 15, -1.0 / 15,
               1.0 / 15, 3.0 / 15, 5.0 / 15, 7.0 / 15, 9.0 / 15, 11.0 / 15, 13.0 / 15, 1},
              std::vector<double>(16, 1.0 / 16)},
    // Each level holds for the same time; the lowest and highest join
    // across the turns.
    StepsCase{{"Triangle4", id::TYPE_TRIANGLE}, id::PARAM_TRI_STEPS, 4.0f, {-1, -1.0 / 3, 1.0 / 3, 1}, {0.25, 0.25, 0.25, 0.25}},
    StepsCase{{"Triangle3", id::TYPE_TRIANGLE}, id::PARAM_TRI_STEPS, 3.0f, {-1, 0, 1}, {1.0 / 3, 1.0 / 3, 1.0 / 3}}),
    [](const auto& info) { return info.param.kind.name; });

TEST(SteppedShapes, OneStepMeansAPlainRamp)
{
    auto plain = MakeKind(id::TYPE_SAW);
    auto one = MakeKind(id::TYPE_SAW);
    one->SetFloat(id::PARAM_SAW_STEPS, 1.0f);
    for (auto* g : {plain.get(), one.get()})
        g->SetFloat(id::PARAM_GEN_FREQUENCY, 300.0f);
    // Compared for exact equality: one step must give the very same samples as a saw whose step
    // count was never set.
    EXPECT_EQ(RenderLeft(*plain, 4800), RenderLeft(*one, 4800));
}

class Polarity : public ::testing::TestWithParam<KindCase> {};

TEST_P(Polarity, InvertNegatesTheOutput)
{
    auto normal = MakeKind(GetParam().type);
    auto inverted = MakeKind(GetParam().type);
    inverted->SetFloat(id::PARAM_OSC_INVERT, 1.0f);
    for (auto* g : {normal.get(), inverted.get()})
        g->SetFloat(id::PARAM_GEN_FREQUENCY, 330.0f);
    const auto a = RenderLeft(*normal, 9600), b = RenderLeft(*inverted, 9600);
    // Two silent outputs would also be negatives of each other, so the level is checked first.
    ASSERT_GT(Rms(a), 0.3);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], -b[i], 1e-5) << i;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Polarity,
    ::testing::Values(KindCase{"Saw", id::TYPE_SAW}, KindCase{"Square", id::TYPE_SQUARE},
                      KindCase{"Triangle", id::TYPE_TRIANGLE}, KindCase{"Sine", id::TYPE_SINE}),
    [](const auto& info) { return info.param.name; });

class FrequencyChange : public ::testing::TestWithParam<KindCase> {};

// A slide moves the pitch without restarting the wave: the sample-to-sample
// change across the switch is no larger than anywhere at the new pitch.
TEST_P(FrequencyChange, KeepsThePhaseContinuous)
{
    auto g = MakeKind(GetParam().type);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 440.0f);
    // 960 samples are 8.8 periods of 440 Hz, so the switch falls inside a period and a restarted
    // wave would show as a jump.
    const auto before = RenderLeft(*g, 960);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 660.0f);
    const auto after = RenderLeft(*g, 4800);
    double largestAfter = 0.0;
    // The first 100 samples are left out so that a disturbance after the switch cannot raise the
    // limit it is judged by.
    for (size_t i = 100; i < after.size(); ++i)
        largestAfter = std::max(largestAfter, static_cast<double>(std::fabs(after[i] - after[i - 1])));
    EXPECT_LE(std::fabs(after[0] - before.back()), largestAfter * 1.05);
    // Continuity alone would also hold if the new frequency were ignored, so the pitch is measured
    // too, to within 0.5 percent.
    EXPECT_NEAR(ZeroCrossingFrequency(Tail(after, 480)), 660.0, 3.3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrequencyChange,
    ::testing::Values(KindCase{"Sine", id::TYPE_SINE}, KindCase{"Triangle", id::TYPE_TRIANGLE},
                      KindCase{"FM", id::TYPE_FM}, KindCase{"Pcm", id::TYPE_PCM}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace oc::testing
