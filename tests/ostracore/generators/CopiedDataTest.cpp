// Waves and FM curves come in buffers that live only for the call: the
// generators keep their own copies.
#include <gtest/gtest.h>

#include "PackedCurve.h"
#include "SignalMeasure.h"
#include "SynthesisKinds.h"

namespace oc::testing {
namespace {

// Checks that the wavetable and FM generators go on sounding right once the caller's wave or curve
// buffer is overwritten and gone, and that the data is scaled, stepped through and replaced
// correctly. The copy tests feed two generators the same data, spoil one caller's buffer after the
// call, and demand identical output. The other tests render a generator and compare its level or
// reported position with values worked out by hand.
TEST(WaveTableData, OverwritingTheCallersBufferChangesNothing)
{
    auto reference = MakeKind(id::TYPE_WAVETABLE);
    auto copied = CreateSynthesisGenerator(id::TYPE_WAVETABLE, kRate);
    copied->SetFloat(id::PARAM_WT_VALUE_MIN, 0.0f);
    copied->SetFloat(id::PARAM_WT_VALUE_MAX, 255.0f);
    copied->SetFloat(id::PARAM_WT_SIZE, 32.0f);
    {
        auto buffer = SineWave8Bit();
        copied->SetPointer(id::PARAM_WT_DATA, buffer.data());
        // Zeroed while still alive and then freed at the end of the block, so a generator that had
        // kept the pointer would most likely sound different.
        std::fill(buffer.begin(), buffer.end(), int16_t{0});
    }
    copied->Trigger();
    for (auto* g : {reference.get(), copied.get()})
        g->SetFloat(id::PARAM_GEN_FREQUENCY, 300.0f);
    EXPECT_EQ(RenderLeft(*reference, 4800), RenderLeft(*copied, 4800));
}

// The expected level is 2 * (value - min) / (max - min) - 1; for 5 in 0 to 15 that is 10/15 - 1 =
// -1/3.
struct RangeCase {
    float min, max;
    int16_t value;
    float level;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter of a
// failing case.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << "value " << c.value << " of " << c.min << " to " << c.max;
}

class WaveTableRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(WaveTableRange, ValuesMapOntoUnitRange)
{
    const auto& c = GetParam();
    auto g = CreateSynthesisGenerator(id::TYPE_WAVETABLE, kRate);
    // The wave is constant, so a highpass left on would let its level sink towards zero before the
    // last sample is read.
    g->SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f);
    g->SetFloat(id::PARAM_WT_VALUE_MIN, c.min);
    g->SetFloat(id::PARAM_WT_VALUE_MAX, c.max);
    g->SetFloat(id::PARAM_WT_SIZE, 4.0f);
    const std::vector<int16_t> wave(4, c.value);
    g->SetPointer(id::PARAM_WT_DATA, wave.data());
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 100.0f);
    EXPECT_NEAR(RenderLeft(*g, 4800).back(), c.level, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, WaveTableRange, ::testing::Values(
    RangeCase{0, 255, 255, 1.0f}, RangeCase{0, 255, 0, -1.0f}, RangeCase{0, 15, 15, 1.0f},
    RangeCase{0, 15, 5, -1.0f / 3.0f}, RangeCase{0, 15, 0, -1.0f}));

TEST(WaveTableData, PositionStepsThroughTheWave)
{
    // 64 samples a period: every 32-sample frame moves half a wave on.
    auto g = MakeKind(id::TYPE_WAVETABLE);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 750.0f);
    float pos = -1.0f;
    // Half a value passes per sample, so 32 samples move 16 values: 0 to 16, then 32, which wraps
    // to 0 in a wave of 32.
    for (float expected : {16.0f, 0.0f, 16.0f, 0.0f}) {
        RenderLeft(*g, 32);
        ASSERT_TRUE(g->Get(id::PARAM_WT_POS, pos));
        EXPECT_FLOAT_EQ(pos, expected);
    }
    // At 1500 Hz one value passes per output sample.
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 1500.0f);
    RenderLeft(*g, 8 * 32 + 0);
    ASSERT_TRUE(g->Get(id::PARAM_WT_POS, pos));
    EXPECT_FLOAT_EQ(pos, 0.0f);
}

TEST(WaveTableData, NullWaveFallsSilent)
{
    auto g = MakeKind(id::TYPE_WAVETABLE);
    g->SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f);
    RenderLeft(*g, 960);
    g->SetPointer(id::PARAM_WT_DATA, nullptr);
    const auto out = Tail(RenderLeft(*g, 960), 64);
    EXPECT_LT(Peak(out), 1e-6);
}

TEST(FmCurveData, OverwritingTheCallersCurveChangesNothing)
{
    const auto setUp = [](GeneratorUnit& g) {
        g.SetFloat(id::PARAM_FM_NUM_OPS, 2.0f);
        // Operator settings go to the operator selected last, so the order matters: the zero gain
        // lands on operator 0, and operator 1 stays selected to receive the custom curve.
        g.SetFloat(id::PARAM_FM_OP_INDEX, 0.0f);
        g.SetFloat(id::PARAM_FM_OP_OUTPUT_MASK, 0.0f);
        g.SetFloat(id::PARAM_FM_OP_GAIN, 0.0f);
        g.SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
        g.SetFloat(id::PARAM_FM_OP_OUTPUT_MASK, 0.0f);
        g.SetFloat(id::PARAM_GEN_FREQUENCY, 200.0f);
    };
    auto reference = CreateSynthesisGenerator(id::TYPE_FM, kRate);
    auto copied = CreateSynthesisGenerator(id::TYPE_FM, kRate);
    setUp(*reference);
    setUp(*copied);
    const auto square = PackedSquare50();
    reference->SetPointer(id::PARAM_FM_OP_CUSTOM_CURVE, square.data());
    {
        auto buffer = PackedSquare50();
        copied->SetPointer(id::PARAM_FM_OP_CUSTOM_CURVE, buffer.data());
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    }
    // Preset 6 selects the custom curve. It is chosen only after the buffer is gone, so the sound
    // has to come from the stored copy.
    for (auto* g : {reference.get(), copied.get()})
        g->SetFloat(id::PARAM_FM_OP_CURVE_PRESET, 6.0f);
    const auto a = RenderLeft(*reference, 4800), b = RenderLeft(*copied, 4800);
    // Without this, two silent outputs would pass as equal.
    EXPECT_GT(Rms(a), 0.5);
    EXPECT_EQ(a, b);
}

TEST(FmCurveData, PresetAfterCustomSwitchesBack)
{
    auto g = MakeKind(id::TYPE_FM);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 300.0f);
    const auto sine = Tail(RenderLeft(*g, 9600), 4800);
    const auto square = PackedSquare50();
    g->SetFloat(id::PARAM_FM_OP_INDEX, 1.0f);
    g->SetPointer(id::PARAM_FM_OP_CUSTOM_CURVE, square.data());
    g->SetFloat(id::PARAM_FM_OP_CURVE_PRESET, 6.0f);
    const auto custom = Tail(RenderLeft(*g, 9600), 4800);
    g->SetFloat(id::PARAM_FM_OP_CURVE_PRESET, 0.0f);
    const auto back = Tail(RenderLeft(*g, 9600), 4800);
    // At equal peaks a square has an RMS of 1 against 0.707 for a sine, a ratio of about 1.41, so
    // 1.3 leaves some margin.
    EXPECT_GT(Rms(custom), Rms(sine) * 1.3);
    EXPECT_NEAR(Rms(back), Rms(sine), 0.01);
}

} // namespace
} // namespace oc::testing
