// The FM voice: routing by output masks, operator waveforms (presets and
// custom curves), modulation depth, ratios, feedback, LFO and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "generators/FmOperatorWaves.h"
#include "PackedCurve.h"
#include "SignalMeasure.h"
#include "SynthesisKinds.h"

namespace oc::testing {
namespace {

struct OperatorSetup {
    float mask;
    float gain;
    float preset = 0.0f;
};

// A voice as the program sets one up: operator count, then per operator
// its index, mask and waveform, then its gain; output filters opened up so
// the measurements see the operators themselves.
std::unique_ptr<GeneratorUnit> MakeFm(const std::vector<OperatorSetup>& ops, float frequency = 440.0f)
{
    auto g = CreateSynthesisGenerator(id::TYPE_FM, kRate);
    g->SetFloat(id::PARAM_FM_NUM_OPS, static_cast<float>(ops.size()));
    for (size_t i = 0; i < ops.size(); ++i) {
        g->SetFloat(id::PARAM_FM_OP_INDEX, static_cast<float>(i));
        g->SetFloat(id::PARAM_FM_OP_OUTPUT_MASK, ops[i].mask);
        g->SetFloat(id::PARAM_FM_OP_CURVE_PRESET, ops[i].preset);
        g->SetFloat(id::PARAM_FM_OP_GAIN, ops[i].gain);
    }
    g->SetFloat(id::PARAM_FM_CLIP_MODE, 0.0f);
    g->SetFloat(id::PARAM_FM_LOW_PASS_FREQ, 24000.0f);
    g->SetFloat(id::PARAM_FM_HIGH_PASS_FREQ, 2.0f);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, frequency);
    g->Trigger();
    return g;
}

std::vector<float> Steady(GeneratorUnit& g, int frames = 48000)
{
    return Tail(RenderLeft(g, frames + 4800), 4800);
}

double HarmonicEnergy(const std::vector<float>& x, double f)
{
    double e = 0.0;
    for (int h = 2; h <= 8; ++h)
        e += std::pow(Magnitude(x, h * f), 2);
    return std::sqrt(e);
}

TEST(FmModulation, SidebandsGrowWithTheModulatorsGain)
{
    double previous = -1.0;
    for (float gain : {0.0f, 0.005f, 0.01f, 0.02f, 0.04f}) {
        auto g = MakeFm({{2.0f, gain}, {0.0f, 1.0f}});
        const auto out = Steady(*g);
        const double sidebands = HarmonicEnergy(out, 440.0);
        if (gain == 0.0f)
            EXPECT_LT(Decibels(sidebands / Magnitude(out, 440.0)), -60.0) << "an unmodulated carrier is a sine";
        else
            EXPECT_GT(sidebands, previous * 1.5) << "gain " << gain;
        previous = sidebands;
    }
}

// A sine modulator of gain g swings the carrier's phase by 8 pi g radians:
// the carrier line and the sidebands follow the Bessel functions of that
// index. The modulator sits a fifth above, so no sideband folds onto
// another.
TEST(FmModulation, ModulationIndexIsEightPiPerUnitGain)
{
    const float gain = 0.05f;
    auto g = MakeFm({{2.0f, gain}, {0.0f, 1.0f}}, 400.0f);
    g->SetFloat(id::PARAM_FM_OP_INDEX, 0.0f);
    g->SetFloat(id::PARAM_FM_OP_SEMI, 5.0f);
    const auto out = Steady(*g);
    const double beta = 8.0 * M_PI * gain;
    const double fm = 400.0 * std::exp2(5.0 / 12);
    EXPECT_NEAR(Magnitude(out, 400.0), std::fabs(std::cyl_bessel_j(0.0, beta)), 0.01);
    EXPECT_NEAR(Magnitude(out, 400.0 + fm), std::fabs(std::cyl_bessel_j(1.0, beta)), 0.01);
    EXPECT_NEAR(Magnitude(out, 400.0 + 2 * fm), std::fabs(std::cyl_bessel_j(2.0, beta)), 0.01);
}

TEST(FmRouting, ParallelCarriersAddAndModulatorsAreNotHeard)
{
    // Operator 0 modulates nothing audible when its gain is zero; two
    // carriers at gain 0.5 sum to one full-scale sine.
    auto g = MakeFm({{0.0f, 0.5f}, {0.0f, 0.5f}});
    EXPECT_NEAR(Rms(Steady(*g)), std::sqrt(0.5), 0.005);
    // A modulator on its own is silent in the output.
    auto m = MakeFm({{2.0f, 1.0f}, {0.0f, 0.0f}});
    EXPECT_LT(Rms(Steady(*m)), 1e-6);
}

// The engine selects an operator by index, then sends its gain. Two
// carriers an octave apart, both at 0.5; the case then sends an index and a
// gain, and each carrier's level shows where the gain went: indices round
// and clamp (-0 is operator 0; 3 and above, on a two-operator voice, reach
// no operator heard), a non-finite index or gain is ignored, a negative
// gain is 0, a huge one is held at 65536.
TEST(FmSetter, OperatorIndexAndGainReachTheirOperator)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct SetterCase {
        float index, gain;
        double low, high; // expected gains of operator 0 (440 Hz) and 1 (880 Hz)
    };
    const SetterCase cases[] = {
        {1.0f, 0.25f, 0.5, 0.25}, {0.0f, 0.25f, 0.25, 0.5}, {0.6f, 0.25f, 0.5, 0.25}, {0.4f, 0.25f, 0.25, 0.5},
        {1.0f, -0.5f, 0.5, 0.0},  {-3.0f, 0.0f, 0.0, 0.5},  {1.0f, nan, 0.5, 0.5},    {1.0f, inf, 0.5, 0.5},
        {nan, 0.25f, 0.5, 0.25},  {7.0f, 0.0f, 0.5, 0.5},   {2.5f, 0.0f, 0.5, 0.5},   {1.0f, 1e30f, 0.5, 65536.0},
        {-0.0f, 0.25f, 0.25, 0.5}, {3.0f, 0.0f, 0.5, 0.5},  {4.0f, 0.0f, 0.5, 0.5},   {1.0f, -0.0f, 0.5, 0.0},
        {1.0f, 65536.0f, 0.5, 65536.0},
    };
    for (const SetterCase& c : cases) {
        auto g = MakeFm({{0.0f, 0.5f}, {0.0f, 0.5f}});
        g->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
        g->SetFloat(id::PARAM_FM_OP_OCTAVE, 1.0f);
        g->SetFloat(id::PARAM_FM_OP_INDEX, c.index);
        g->SetFloat(id::PARAM_FM_OP_GAIN, c.gain);
        const auto out = Steady(*g, 9600);
        if (c.high > 1.0) {
            EXPECT_NEAR(Peak(out), c.high + c.low, 0.01 * c.high) << "index " << c.index << " gain " << c.gain;
            continue;
        }
        EXPECT_NEAR(Magnitude(out, 440.0), c.low, 0.01) << "index " << c.index << " gain " << c.gain;
        EXPECT_NEAR(Magnitude(out, 880.0), c.high, 0.01) << "index " << c.index << " gain " << c.gain;
    }
}

TEST(FmRouting, FourOperatorChainRendersFinite)
{
    auto light = MakeFm({{2.0f, 0.01f}, {4.0f, 0.01f}, {8.0f, 0.01f}, {0.0f, 1.0f}});
    EXPECT_NEAR(ZeroCrossingFrequency(Steady(*light)), 440.0, 2.2);
    auto heavy = MakeFm({{2.0f, 1.0f}, {4.0f, 1.0f}, {8.0f, 1.0f}, {0.0f, 1.0f}});
    const auto out = Steady(*heavy);
    EXPECT_TRUE(AllFinite(out));
    EXPECT_LE(Peak(out), 1.05);
}

TEST(FmWaveforms, RectifiedSineSoundsAnOctaveUp)
{
    auto g = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f, 2.0f}}, 300.0f);
    const auto out = Steady(*g);
    EXPECT_NEAR(ZeroCrossingFrequency(out), 600.0, 3.0);
    EXPECT_LT(Magnitude(out, 300.0), 1e-3);
}

// The preset tables, sampled against their definitions.
struct PresetCase {
    int preset;
    double phase;
    double value;
};

void PrintTo(const PresetCase& c, std::ostream* os)
{
    *os << "preset " << c.preset << " at phase " << c.phase;
}

class FmPresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(FmPresets, HaveTheirShapes)
{
    const auto& c = GetParam();
    EXPECT_NEAR(LookupOperatorWave(PresetOperatorWave(c.preset), c.phase), c.value, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, FmPresets, ::testing::Values(
    PresetCase{0, 0.25, 1.0}, PresetCase{0, 0.75, -1.0}, PresetCase{0, 0.125, std::sqrt(0.5)},
    PresetCase{1, 0.25, 1.0}, PresetCase{1, 0.75, 0.0},                       // positive half
    PresetCase{2, 0.75, 1.0}, PresetCase{2, 0.625, std::sqrt(0.5)},           // rectified
    PresetCase{3, 0.125, std::sqrt(0.5)}, PresetCase{3, 0.375, 0.0},          // rising quarters
    PresetCase{3, 0.625, std::sqrt(0.5)}, PresetCase{3, 0.875, 0.0},
    PresetCase{4, 0.125, 1.0}, PresetCase{4, 0.375, -1.0}, PresetCase{4, 0.75, 0.0},  // double speed, then 0
    PresetCase{5, 0.375, 1.0}, PresetCase{5, 0.75, 0.0}));

struct CurveCase {
    const char* name;
    std::vector<CurvePoint> vertices;
    std::vector<float> powers;
    bool smoothStep;
    double phase;
    double value;
};

void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << c.name;
}

class CustomCurves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CustomCurves, DecodeLikeTheCurveEditorDrawsThem)
{
    const auto& c = GetParam();
    const auto packed = PackCurve(c.vertices, c.powers, c.smoothStep);
    EXPECT_NEAR(EvaluatePackedCurve(packed.data(), c.phase), c.value, 1e-5);
    OperatorWave table{};
    DecodeCustomCurve(packed.data(), table);
    EXPECT_NEAR(LookupOperatorWave(table, c.phase), c.value, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, CustomCurves, ::testing::Values(
    CurveCase{"Straight", {{0, -1}, {1, 1}}, {0}, false, 0.25, -0.5},
    // Positive power sags below the line whether rising or falling.
    CurveCase{"RisingPower1", {{0, 0}, {1, 1}}, {1}, false, 0.5, 0.25},
    CurveCase{"FallingPower1", {{0, 1}, {1, 0}}, {1}, false, 0.5, 0.25},
    CurveCase{"RisingPowerMinus1", {{0, 0}, {1, 1}}, {-1}, false, 0.5, 0.75},
    CurveCase{"FallingPowerMinus1", {{0, 1}, {1, 0}}, {-1}, false, 0.5, 0.75},
    CurveCase{"SmoothStep", {{0, 0}, {1, 1}}, {0}, true, 0.25, 0.15625},
    CurveCase{"SecondSegment", {{0, 0}, {0.5f, 1}, {1, 0}}, {0, 0}, false, 0.75, 0.5},
    CurveCase{"SquareFirstHalf", {{0, 1}, {0.5f, 1}, {0.5f, -1}, {1, -1}}, {0, 0, 0}, false, 0.25, 1.0},
    CurveCase{"SquareSecondHalf", {{0, 1}, {0.5f, 1}, {0.5f, -1}, {1, -1}}, {0, 0, 0}, false, 0.75, -1.0},
    CurveCase{"OutsideTheCurve", {{0.2f, 1}, {0.8f, 1}}, {0}, false, 0.1, 0.0}),
    [](const auto& info) { return info.param.name; });

// The steps stand in for the step to the next entry and the scale of the
// fraction: every preset and a curve with a jump give the same value from
// them as from the table alone, bit for bit, across the period, one phase
// at a time and four (each lane at a phase of its own).
TEST(FmWaveforms, StepsLookUpTheSameValuesAsTheTable)
{
    OperatorWave square{};
    DecodeCustomCurve(PackedSquare50().data(), square);
    OperatorWaveSteps squareSteps{};
    StepsOf(square, squareSteps);
    std::vector<std::pair<const OperatorWave*, const OperatorWaveSteps*>> tables = {{&square, &squareSteps}};
    for (int p = 0; p < kOperatorWavePresets; ++p)
        tables.emplace_back(&PresetOperatorWave(p), &PresetOperatorSteps(p));
    for (const auto& [wave, steps] : tables) {
        int differing = 0, differingInLanes = 0;
        for (uint64_t phase = 0; phase < (1ull << 32); phase += 0x10003) {
            const auto first = static_cast<uint32_t>(phase);
            const float plain = LookupOperatorWave(*wave, first);
            const float stepped = LookupOperatorWave(*steps, first);
            differing += std::memcmp(&plain, &stepped, sizeof plain) != 0;
            // The other lanes far from the first and from each other.
            const PhaseQuad phases = {first, first * 2654435761u, ~first, first + 0x80000000u};
            const OperatorQuad lanes = LookupOperatorWave(*steps, phases);
            for (int l = 0; l < 4; ++l) {
                const float one = LookupOperatorWave(*wave, phases[l]);
                differingInLanes += std::memcmp(&one, &lanes[l], sizeof one) != 0;
            }
        }
        EXPECT_EQ(differing, 0) << "table " << (wave == &square ? "square" : "preset");
        EXPECT_EQ(differingInLanes, 0) << "table " << (wave == &square ? "square" : "preset");
    }
}

// The one-sample path cuts a phase offset to a 64-bit integer and keeps its
// low 32 bits; four lanes at a time must give the same for every offset:
// fractions either side of 0, whole numbers near 2^31, 2^32, 2^54 and 2^63,
// every power of two, and a sweep across all bit patterns.
uint32_t CutLikeOneSample(float units)
{
    // Offsets the 64-bit cut cannot hold give 0 on this machine.
    if (!(std::fabs(units) < 9223372036854775808.0f))
        return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(units));
}

TEST(FmWaveforms, OffsetsInLanesWrapLikeOneSample)
{
    std::vector<float> offsets = {0.0f, -0.0f, 0.5f, -0.5f, 0.999f, -1.5f, 2147483520.0f, 2147483648.0f,
                                  -2147483648.0f, 2147483904.0f, 4294967296.0f, -4294967296.0f, 6442450944.0f,
                                  -6442450944.0f, 18014398509481984.0f, -18014398509481984.0f, 27021597764222976.0f,
                                  9223372036854775808.0f, -9223372036854775808.0f, 9.2e18f, -9.2e18f,
                                  std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
    for (int e = -30; e < 100; ++e)
        for (float sign : {1.0f, -1.0f})
            for (float nudge : {1.0f, 1.0000001f, 0.99999994f})
                offsets.push_back(sign * nudge * std::ldexp(1.0f, e));
    for (uint64_t bits = 0; bits < (1ull << 32); bits += 0x1003) {
        float f;
        const auto b = static_cast<uint32_t>(bits);
        std::memcpy(&f, &b, sizeof f);
        offsets.push_back(f);
    }
    while (offsets.size() % 4 != 0)
        offsets.push_back(0.0f);
    int differing = 0;
    for (size_t i = 0; i < offsets.size(); i += 4) {
        OperatorQuad quad;
        std::memcpy(&quad, &offsets[i], sizeof quad);
        const PhaseQuad wrapped = WrappedPhaseUnits(quad);
        for (int l = 0; l < 4; ++l)
            differing += wrapped[l] != CutLikeOneSample(offsets[i + static_cast<size_t>(l)]);
    }
    EXPECT_EQ(differing, 0);
}

TEST(CustomCurves, NullOrEmptyCurveIsSilent)
{
    OperatorWave table{};
    table.fill(1.0f);
    DecodeCustomCurve(nullptr, table);
    EXPECT_EQ(*std::max_element(table.begin(), table.end()), 0.0f);
    std::vector<float> one = {1.0f, 0.5f, 0.5f, 0.0f, 0.0f};
    DecodeCustomCurve(one.data(), table);
    EXPECT_EQ(*std::max_element(table.begin(), table.end()), 0.0f);
}

TEST(FmWaveforms, CustomSquareCurvePlaysASquare)
{
    auto g = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f}}, 100.0f);
    const auto square = PackedSquare50();
    g->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
    g->SetPointer(id::PARAM_FM_OP_CUSTOM_CURVE, square.data());
    g->SetFloat(id::PARAM_FM_OP_CURVE_PRESET, 6.0f);
    g->SetFloat(id::PARAM_FM_HIGH_PASS_FREQ, 2.0f);
    const auto out = Tail(RenderLeft(*g, 48000), 24000);
    EXPECT_NEAR(ZeroCrossingFrequency(out), 100.0, 0.5);
    // Half the time near +1, half near -1 (a 2 Hz high-pass barely tilts it).
    const auto near = [&](float level) {
        return static_cast<double>(std::count_if(out.begin(), out.end(), [&](float v) { return std::fabs(v - level) < 0.1f; })) /
               static_cast<double>(out.size());
    };
    EXPECT_NEAR(near(1.0f), 0.5, 0.02);
    EXPECT_NEAR(near(-1.0f), 0.5, 0.02);
}

struct RatioCase {
    float octave, semitones, cents;
    double ratio;
};

void PrintTo(const RatioCase& c, std::ostream* os)
{
    *os << c.octave << " octaves " << c.semitones << " semitones " << c.cents << " cents";
}

class FmRatios : public ::testing::TestWithParam<RatioCase> {};

TEST_P(FmRatios, CarrierFrequencyFollowsOctaveSemitoneAndCent)
{
    auto g = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f}}, 220.0f);
    g->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
    g->SetFloat(id::PARAM_FM_OP_OCTAVE, GetParam().octave);
    g->SetFloat(id::PARAM_FM_OP_SEMI, GetParam().semitones);
    g->SetFloat(id::PARAM_FM_OP_CENT, GetParam().cents);
    const double f = 220.0 * GetParam().ratio;
    EXPECT_NEAR(ZeroCrossingFrequency(Steady(*g)), f, f * 0.002);
}

INSTANTIATE_TEST_SUITE_P(Table, FmRatios, ::testing::Values(
    RatioCase{1, 0, 0, 2.0}, RatioCase{-2, 0, 0, 0.25}, RatioCase{0, 5, 0, std::exp2(5.0 / 12)},
    RatioCase{0, -6, 0, std::exp2(-0.5)}, RatioCase{0, 0, 0.5f, std::exp2(0.5 / 12)},
    // Envelope-driven values arrive unrounded: 1.6 octaves plays 2.
    RatioCase{1.6f, 0, 0, 4.0}, RatioCase{9, 0, 0, 16.0}, RatioCase{0, 9, 0, std::exp2(0.5)}));

// Feedback acts on the operator's output after its gain, as in the default
// presets (level 0.09, feedback 4): the sine turns saw-like, harmonics
// falling with their number.
TEST(FmFeedback, AddsHarmonicsToOperatorZero)
{
    auto plain = MakeFm({{0.0f, 0.1f}, {0.0f, 0.0f}});
    auto fed = MakeFm({{0.0f, 0.1f}, {0.0f, 0.0f}});
    fed->SetFloat(id::PARAM_FM_OP_INDEX, 0.0f);
    fed->SetFloat(id::PARAM_FM_OP_FEEDBACK, 4.0f);
    const auto a = Steady(*plain), b = Steady(*fed);
    EXPECT_LT(HarmonicEnergy(a, 440.0) / Magnitude(a, 440.0), 1e-3);
    const double h2 = Magnitude(b, 880.0) / Magnitude(b, 440.0), h3 = Magnitude(b, 1320.0) / Magnitude(b, 440.0);
    EXPECT_GT(h2, 0.1);
    EXPECT_GT(h2, h3);
    EXPECT_NEAR(ZeroCrossingFrequency(b), 440.0, 2.2);
}

TEST(FmFeedback, FullFeedbackStaysBounded)
{
    auto g = MakeFm({{0.0f, 1.0f}, {0.0f, 0.0f}});
    g->SetFloat(id::PARAM_FM_OP_INDEX, 0.0f);
    g->SetFloat(id::PARAM_FM_OP_FEEDBACK, 4.0f);
    const auto out = Steady(*g);
    EXPECT_TRUE(AllFinite(out));
    EXPECT_LE(Peak(out), 1.2); // a noisy sine, lightly ringing through the high-pass
}

TEST(FmLfo, TremoloDipsTheGainAndVibratoBendsThePitch)
{
    auto tremolo = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f}});
    tremolo->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
    tremolo->SetFloat(id::PARAM_FM_OP_TREMOLO, 1.0f);
    tremolo->SetFloat(id::PARAM_FM_LFO_FREQ, 2.0f);
    const auto t = Steady(*tremolo, 48000);
    // Gain moves between 1 and 0 along the triangle: peaks reach 1, and a
    // quarter of the time the level stays under a quarter.
    EXPECT_NEAR(Peak(t), 1.0, 0.01);
    EXPECT_NEAR(Rms(t), std::sqrt(0.5 / 3.0), 0.02);

    auto vibrato = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f}});
    vibrato->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
    vibrato->SetFloat(id::PARAM_FM_OP_VIBRATO, 1.0f);
    vibrato->SetFloat(id::PARAM_FM_LFO_FREQ, 1.0f);
    auto out = RenderLeft(*vibrato, 48000);
    // Around the LFO's top (a quarter period in) the pitch is a semitone up.
    // The LFO starts at its centre, so the note starts at its own pitch.
    const std::vector<float> top(out.begin() + 11000, out.begin() + 13000);
    EXPECT_NEAR(ZeroCrossingFrequency(top), 440.0 * std::exp2(1.0 / 12), 5.0);
    // Averaged over whole LFO periods it is centred on the note.
    EXPECT_NEAR(ZeroCrossingFrequency(out), 440.0, 2.0);
}

TEST(FmClip, ModesLimitCarriersOrTheSum)
{
    struct ClipCase {
        float mode;
        double peak;
    };
    for (const ClipCase c : {ClipCase{0.0f, 3.0}, ClipCase{1.0f, 2.0}, ClipCase{2.0f, 1.0}}) {
        auto g = MakeFm({{0.0f, 1.5f}, {0.0f, 1.5f}}, 100.0f);
        g->SetFloat(id::PARAM_FM_CLIP_MODE, c.mode);
        // The clipped flat tops tilt a little through the 2 Hz high-pass.
        const double peak = Peak(Steady(*g));
        EXPECT_GE(peak, c.peak * 0.99) << "mode " << c.mode;
        EXPECT_LE(peak, c.peak * 1.06) << "mode " << c.mode;
    }
}

TEST(FmFilters, LowPassTamesTheBrightWaveform)
{
    auto open = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f}}, 1000.0f);
    auto closed = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f}}, 1000.0f);
    const auto square = PackedSquare50();
    for (auto* g : {open.get(), closed.get()}) {
        g->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
        g->SetPointer(id::PARAM_FM_OP_CUSTOM_CURVE, square.data());
        g->SetFloat(id::PARAM_FM_OP_CURVE_PRESET, 6.0f);
    }
    closed->SetFloat(id::PARAM_FM_LOW_PASS_FREQ, 2000.0f);
    const auto a = Steady(*open), b = Steady(*closed);
    // The fifth harmonic at 5 kHz, 1.3 octaves above a 2-pole 2 kHz cutoff.
    EXPECT_LT(Decibels(Magnitude(b, 5000.0) / Magnitude(a, 5000.0)), -14.0);
    EXPECT_NEAR(Magnitude(b, 1000.0) / Magnitude(a, 1000.0), 1.0, 0.1);
}

TEST(FmFilters, DefaultsKeepAPlainSineClean)
{
    // Default output filters: 8 kHz low-pass, 16 Hz high-pass.
    auto g = CreateSynthesisGenerator(id::TYPE_FM, kRate);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 440.0f);
    g->SetFloat(id::PARAM_FM_NUM_OPS, 2.0f);
    g->SetFloat(id::PARAM_FM_OP_INDEX, 0.0f);
    g->SetFloat(id::PARAM_FM_OP_GAIN, 0.0f);
    const auto out = Steady(*g);
    EXPECT_NEAR(Rms(out), std::sqrt(0.5), 0.01);
    EXPECT_NEAR(ZeroCrossingFrequency(out), 440.0, 2.2);
}

// Left channel in frames of `frame` samples: a frame of 32 runs the later
// operators four samples side by side, a frame of 3 one sample at a time.
std::vector<float> RenderInFrames(GeneratorUnit& g, int frame, int samples)
{
    std::vector<float> left;
    std::vector<float> block(2 * static_cast<size_t>(frame));
    while (static_cast<int>(left.size()) < samples) {
        g.Render(block.data(), frame);
        for (int i = 0; i < frame; ++i)
            left.push_back(block[2 * static_cast<size_t>(i)]);
    }
    left.resize(static_cast<size_t>(samples));
    return left;
}

// How many samples of two renders differ in any bit (the first a.size()).
int DifferingSamples(const std::vector<float>& a, const std::vector<float>& b)
{
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differing += std::memcmp(&a[i], &b[i], sizeof(float)) != 0;
    return differing;
}

// Steady gains, so that both frame lengths ramp nothing and must give the
// same samples bit for bit: stacks with and without feedback on operator 0,
// operator 0 heard or not, vibrato, tremolo, both clip modes and none (with
// carriers that sum beyond full scale), the low-pass on (the two output
// filters then share a vector) and off, modulators so loud that the phase
// offsets pass 2^31 and 2^63 units, a pitch above half the sample rate with
// vibrato (its phase steps pass 2^31 units) and one above the sample rate.
TEST(FmBlocks, FourSamplesSideBySideMatchOneAtATime)
{
    struct BlockCase {
        std::vector<OperatorSetup> ops;
        float feedback, vibrato, tremolo, clip, frequency, lowPass;
    };
    const BlockCase cases[] = {
        {{{2.0f, 0.7f}, {4.0f, 0.7f}, {8.0f, 0.7f}, {0.0f, 0.7f}}, 0.5f, 0.1f, 0.0f, 1.0f, 220.0f, 8000.0f},
        {{{6.0f, 0.3f}, {8.0f, 0.9f, 2.0f}, {8.0f, 0.5f, 4.0f}, {0.0f, 1.0f}},
         0.0f, 0.0f, 0.6f, 2.0f, 440.0f, 24000.0f},
        {{{2.0f, 3.0f}, {0.0f, 0.8f, 1.0f}, {0.0f, 0.5f}}, 4.0f, 1.0f, 1.0f, 0.0f, 97.0f, 3000.0f},
        {{{2.0f, 1e9f}, {0.0f, 1.0f}}, 0.0f, 0.0f, 0.0f, 1.0f, 440.0f, 24000.0f},
        {{{2.0f, 4e18f}, {4.0f, 2e10f}, {0.0f, 1.0f}}, 0.0f, 0.3f, 0.0f, 0.0f, 1000.0f, 12000.0f},
        {{{2.0f, 0.5f}, {0.0f, 1.0f}}, 1.0f, 0.5f, 0.0f, 1.0f, 60000.0f, 8000.0f},
        {{{2.0f, 0.5f}, {0.0f, 1.0f}}, 0.5f, 1.0f, 0.0f, 1.0f, 30000.0f, 24000.0f},
        {{{2.0f, 0.2f}, {0.0f, 1.0f}}, 2.0f, 0.0f, 0.0f, 2.0f, 440.0f, 500.0f},
        {{{0.0f, 0.9f}, {4.0f, 2.0f}, {0.0f, 0.8f}}, 0.7f, 0.0f, 0.0f, 1.0f, 330.0f, 8000.0f},
        {{{0.0f, 1.5f}, {0.0f, 1.5f}}, 0.3f, 0.0f, 0.0f, 0.0f, 220.0f, 8000.0f},
    };
    for (const BlockCase& c : cases) {
        auto inLanes = MakeFm(c.ops, c.frequency), oneByOne = MakeFm(c.ops, c.frequency);
        for (auto* g : {inLanes.get(), oneByOne.get()}) {
            g->SetFloat(id::PARAM_FM_LOW_PASS_FREQ, c.lowPass);
            g->SetFloat(id::PARAM_FM_HIGH_PASS_FREQ, 16.0f);
            g->SetFloat(id::PARAM_FM_CLIP_MODE, c.clip);
            g->SetFloat(id::PARAM_FM_LFO_FREQ, 7.0f);
            for (size_t op = 0; op < c.ops.size(); ++op) {
                g->SetFloat(id::PARAM_FM_OP_INDEX, static_cast<float>(op));
                g->SetFloat(id::PARAM_FM_OP_FEEDBACK, op == 0 ? c.feedback : 0.0f);
                g->SetFloat(id::PARAM_FM_OP_VIBRATO, c.vibrato);
                g->SetFloat(id::PARAM_FM_OP_TREMOLO, c.tremolo);
            }
        }
        const auto a = RenderInFrames(*inLanes, 32, 9600), b = RenderInFrames(*oneByOne, 3, 9600);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(DifferingSamples(a, b), 0) << c.ops.size() << " operators at " << c.frequency << " Hz";
        EXPECT_GT(Rms(a), 1e-3);
    }
}

// Routes back to the same or an earlier operator arrive one sample late, and
// their blocks step every operator one sample at a time, each at its own
// step for that sample: blocks of 32 must give what blocks of one sample
// give, bit for bit, whether the operators after the first hold their pitch
// or move with vibrato, with and without feedback on operator 0.
TEST(FmBlocks, LateRoutesInBlocksMatchOneSampleAtATime)
{
    struct LateCase {
        std::vector<OperatorSetup> ops;
        float feedback, vibrato;
    };
    const LateCase cases[] = {
        {{{0.0f, 1.0f}, {1.0f, 0.8f}}, 0.0f, 0.0f},
        {{{2.0f, 0.6f}, {5.0f, 0.7f}, {0.0f, 1.0f}}, 0.5f, 0.0f},
        {{{2.0f, 0.5f}, {4.0f, 0.6f}, {12.0f, 0.4f}, {0.0f, 1.0f}}, 1.0f, 0.0f},
        {{{2.0f, 0.5f}, {5.0f, 0.7f}, {0.0f, 1.0f}}, 0.0f, 0.4f},
    };
    for (const LateCase& c : cases) {
        auto inBlocks = MakeFm(c.ops, 330.0f), oneByOne = MakeFm(c.ops, 330.0f);
        for (auto* g : {inBlocks.get(), oneByOne.get()}) {
            g->SetFloat(id::PARAM_FM_LFO_FREQ, 5.0f);
            for (size_t op = 0; op < c.ops.size(); ++op) {
                g->SetFloat(id::PARAM_FM_OP_INDEX, static_cast<float>(op));
                g->SetFloat(id::PARAM_FM_OP_FEEDBACK, op == 0 ? c.feedback : 0.0f);
                g->SetFloat(id::PARAM_FM_OP_VIBRATO, c.vibrato);
            }
        }
        const auto a = RenderInFrames(*inBlocks, 32, 9600), b = RenderInFrames(*oneByOne, 1, 9600);
        EXPECT_EQ(DifferingSamples(a, b), 0) << c.ops.size() << " operators, vibrato " << c.vibrato;
        EXPECT_GT(Rms(a), 1e-3);
    }
}

// Feedback turned on for a later operator during a note starts from that
// operator's last two outputs, which the blocks that ran it in lanes must
// have handed back: blocks of 32 (in lanes until then) and of 3 (one sample
// at a time throughout) must give the same samples bit for bit, for a
// follower that is heard and one that modulates the carrier.
TEST(FmBlocks, LaterFeedbackTurnedOnContinuesFromTheLastOutputs)
{
    const std::vector<OperatorSetup> stacks[] = {
        {{2.0f, 0.6f}, {0.0f, 0.8f}},
        {{2.0f, 0.5f}, {4.0f, 0.7f}, {0.0f, 0.9f}},
    };
    for (const auto& ops : stacks) {
        auto inLanes = MakeFm(ops, 330.0f), oneByOne = MakeFm(ops, 330.0f);
        auto a = RenderInFrames(*inLanes, 32, 4800), b = RenderInFrames(*oneByOne, 3, 4800);
        for (auto* g : {inLanes.get(), oneByOne.get()}) {
            g->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
            g->SetFloat(id::PARAM_FM_OP_FEEDBACK, 1.5f);
        }
        const auto after = RenderInFrames(*inLanes, 32, 960), afterOneByOne = RenderInFrames(*oneByOne, 3, 960);
        a.insert(a.end(), after.begin(), after.end());
        b.insert(b.end(), afterOneByOne.begin(), afterOneByOne.end());
        EXPECT_EQ(DifferingSamples(a, b), 0) << ops.size() << " operators";
        EXPECT_GT(Rms(after), 1e-3);
    }
}

// The LFO's phase runs on while no operator uses it, so that a tremolo
// turned up during a note starts where the triangle would have been: a voice
// whose silent operator had the tremolo all along must then sound the same
// bit for bit. Seven hertz wraps the phase within many of the blocks.
TEST(FmLfo, PhaseRunsOnWhileUnused)
{
    auto used = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f}}), unused = MakeFm({{2.0f, 0.0f}, {0.0f, 1.0f}});
    for (auto* g : {used.get(), unused.get()}) {
        g->SetFloat(id::PARAM_FM_LFO_FREQ, 7.0f);
        g->SetFloat(id::PARAM_FM_OP_INDEX, 0.0f);
    }
    used->SetFloat(id::PARAM_FM_OP_TREMOLO, 1.0f);
    RenderInFrames(*used, 32, 48000);
    RenderInFrames(*unused, 32, 48000);
    for (auto* g : {used.get(), unused.get()}) {
        g->SetFloat(id::PARAM_FM_OP_TREMOLO, 1.0f);
        g->SetFloat(id::PARAM_FM_OP_GAIN, 0.8f);
    }
    const auto a = RenderInFrames(*used, 32, 24000), b = RenderInFrames(*unused, 32, 24000);
    EXPECT_EQ(DifferingSamples(a, b), 0);
    EXPECT_GT(Rms(a), 0.1);
}

} // namespace
} // namespace oc::testing
