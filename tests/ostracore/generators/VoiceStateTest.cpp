// What the program relies on across calls: values persist through trigger
// and release, re-sent values change nothing, gains are exact and ramped,
// and pans follow the balance law.
#include <gtest/gtest.h>

#include <functional>

#include "SignalMeasure.h"
#include "SynthesisKinds.h"

namespace oc::testing {
namespace {

// Both the parameterised suite and the determinism test draw on this list, so a kind added to
// PitchedKinds() joins them without an edit here.
std::vector<KindCase> AllKinds()
{
    return PitchedKinds();
}

// GoogleTest appends this to the test name, so each kind's name must be unique and hold only
// letters, digits and underscores.
std::string KindName(const ::testing::TestParamInfo<KindCase>& info)
{
    return info.param.name;
}

// The fixed group the program re-sends after any edit of the owner, plus
// the derived values it sends on change.
void ResendEverything(GeneratorUnit& g, uint32_t type)
{
    // These five go to every kind; the branches below add what only some kinds are sent. Tests
    // that need another gain or pan set it after this call, since a later call here puts back 0.7
    // and 0.25.
    g.SetFloat(id::PARAM_GEN_FREQUENCY, 440.0f);
    g.SetFloat(id::PARAM_GEN_GAIN, 0.7f);
    g.SetFloat(id::PARAM_GEN_PAN, 0.25f);
    g.SetFloat(id::PARAM_GEN_BLEND_MODE, 0.0f);
    g.SetFloat(id::PARAM_GEN_BLEND_ALPHA, 1.0f);
    // Stated by exclusion, so the wavetable kind gets these four values as well as saw, square and
    // triangle.
    if (type != id::TYPE_SINE && type != id::TYPE_FM && type != id::TYPE_PCM) {
        g.SetFloat(id::PARAM_BLIP_TREB_ATT, 0.56f);
        g.SetFloat(id::PARAM_BLIP_TREB_FREQ, 14000.0f);
        g.SetFloat(id::PARAM_BLIP_HIGHPASS, 0.0f);
        g.SetFloat(id::PARAM_BLIP_COOLDOWN, 0.0f);
    }
    if (type == id::TYPE_SAW || type == id::TYPE_SQUARE || type == id::TYPE_TRIANGLE || type == id::TYPE_SINE)
        g.SetFloat(id::PARAM_OSC_INVERT, 0.0f);
    if (type == id::TYPE_SAW)
        g.SetFloat(id::PARAM_SAW_STEPS, 0.0f);
    if (type == id::TYPE_TRIANGLE)
        g.SetFloat(id::PARAM_TRI_STEPS, 0.0f);
    if (type == id::TYPE_SQUARE)
        g.SetFloat(id::PARAM_SQ_DUTY, 0.5f);
    if (type == id::TYPE_FM) {
        for (int op = 0; op < 2; ++op) {
            // The index is sent first in each pass, ahead of the six values meant for that
            // operator; moving it down would change which operator they follow.
            g.SetFloat(id::PARAM_FM_OP_INDEX, static_cast<float>(op));
            g.SetFloat(id::PARAM_FM_OP_OUTPUT_MASK, op == 0 ? 2.0f : 0.0f);
            g.SetFloat(id::PARAM_FM_OP_CURVE_PRESET, 0.0f);
            g.SetFloat(id::PARAM_FM_OP_OCTAVE, 0.0f);
            g.SetFloat(id::PARAM_FM_OP_SEMI, 0.0f);
            g.SetFloat(id::PARAM_FM_OP_CENT, 0.0f);
            g.SetFloat(id::PARAM_FM_OP_GAIN, op == 0 ? 0.0f : 1.0f);
        }
        g.SetFloat(id::PARAM_FM_LFO_FREQ, 6.0f);
        g.SetFloat(id::PARAM_FM_CLIP_MODE, 1.0f);
        g.SetFloat(id::PARAM_FM_LOW_PASS_FREQ, 8000.0f);
        g.SetFloat(id::PARAM_FM_HIGH_PASS_FREQ, 16.0f);
    }
    if (type == id::TYPE_WAVETABLE) {
        const auto wave = SineWave8Bit();
        g.SetFloat(id::PARAM_WT_VALUE_MIN, 0.0f);
        g.SetFloat(id::PARAM_WT_VALUE_MAX, 255.0f);
        g.SetFloat(id::PARAM_WT_SIZE, 32.0f);
        g.SetPointer(id::PARAM_WT_DATA, wave.data());
    }
    if (type == id::TYPE_PCM) {
        g.SetFloat(id::PARAM_PCM_FILTER_TYPE, 0.0f);
        g.SetFloat(id::PARAM_PCM_FILTER_FREQ, 2000.0f);
        g.SetFloat(id::PARAM_PCM_FILTER_Q, 1.0f);
    }
}

// Each test builds its generators through Make(), so two of them start from the same values (440
// Hz, gain 0.7, pan 0.25) and differ only in what the test then changes.
class VoiceState : public ::testing::TestWithParam<KindCase> {
protected:
    std::unique_ptr<GeneratorUnit> Make() const
    {
        auto g = MakeKind(GetParam().type);
        ResendEverything(*g, GetParam().type);
        return g;
    }
};

// Runs two equal generators side by side and re-sends all values to one of them before every
// frame. A setter that restarted a phase, a ramp or a filter on an unchanged value would make the
// two outputs part.
TEST_P(VoiceState, ResendingIdenticalValuesLeavesOutputBitIdentical)
{
    auto quiet = Make();
    auto busy = Make();
    std::vector<float> a, b;
    float block[2 * kFrame];
    for (int frame = 0; frame < 600; ++frame) {
        ResendEverything(*busy, GetParam().type);
        quiet->Render(block, kFrame);
        a.insert(a.end(), block, block + 2 * kFrame);
        busy->Render(block, kFrame);
        b.insert(b.end(), block, block + 2 * kFrame);
    }
    // Two silent outputs would also be equal, so the level is checked before the comparison.
    ASSERT_GT(Rms(a), 0.1);
    // An exact comparison with no tolerance: a single differing sample fails it, and so does a
    // NaN, which is unequal to itself.
    EXPECT_EQ(a, b);
}

// Nothing is sent between Release() and the second measurement except Trigger(), so pitch and
// level can only come from values the generator kept.
TEST_P(VoiceState, RetriggerKeepsPitchAndGain)
{
    auto g = Make();
    const auto first = Tail(RenderLeft(*g, 9600), 960);
    g->Release();
    // Lets the released generator run on for a while, so that the trigger meets it well after the
    // release and not in the same frame.
    RenderLeft(*g, 4800);
    g->Trigger();
    const auto again = Tail(RenderLeft(*g, 9600), 960);
    // 2.2 Hz is 0.5 % of 440 Hz, the same relative tolerance the pitch test uses.
    EXPECT_NEAR(ZeroCrossingFrequency(again), 440.0, 2.2);
    EXPECT_NEAR(Rms(again), Rms(first), Rms(first) * 0.01);
}

// Both generators keep the pan of 0.25 from Make(), so their left and right levels differ.
// Dividing each side by the same side of the other generator cancels the pan and leaves the gain
// ratio alone.
TEST_P(VoiceState, HalfGainHalvesTheLevel)
{
    auto full = Make();
    auto half = Make();
    full->SetFloat(id::PARAM_GEN_GAIN, 1.0f);
    half->SetFloat(id::PARAM_GEN_GAIN, 0.5f);
    const auto a = RenderFrames(*full, 9600), b = RenderFrames(*half, 9600);
    EXPECT_NEAR(Rms(b.left) / Rms(a.left), 0.5, 1e-4);
    EXPECT_NEAR(Rms(b.right) / Rms(a.right), 0.5, 1e-4);
}

// Panning only turns down the side it moves away from, by the size of the pan; the other side
// stays at full level. Pan 0.5 leaves 1 - 0.5 = 0.5 on the left and 1.0 on the right, and pan
// -0.25 leaves 1.0 and 0.75. The centred generator supplies the level that these factors scale.
TEST_P(VoiceState, PanFollowsTheBalanceLaw)
{
    struct PanCase {
        float pan, left, right;
    };
    for (const PanCase c : {PanCase{0.0f, 1.0f, 1.0f}, PanCase{-1.0f, 1.0f, 0.0f}, PanCase{1.0f, 0.0f, 1.0f},
                            PanCase{0.5f, 0.5f, 1.0f}, PanCase{-0.25f, 1.0f, 0.75f}}) {
        auto centre = Make();
        auto panned = Make();
        centre->SetFloat(id::PARAM_GEN_PAN, 0.0f);
        panned->SetFloat(id::PARAM_GEN_PAN, c.pan);
        const auto a = RenderFrames(*centre, 4800), b = RenderFrames(*panned, 4800);
        // The tolerance is absolute because a hard pan expects a level of zero, where a relative
        // one would leave no room at all.
        EXPECT_NEAR(Rms(b.left), c.left * Rms(a.left), 1e-5) << "pan " << c.pan;
        EXPECT_NEAR(Rms(b.right), c.right * Rms(a.right), 1e-5) << "pan " << c.pan;
    }
}

// The left channel of one frame of `frames` samples, in one call.
std::vector<float> OneFrameLeft(GeneratorUnit& g, int frames)
{
    // The generator writes interleaved pairs, so the buffer needs two floats per frame. Rendering
    // it in a single call matters to the ramp test, which expects the ramp to last exactly as long
    // as that call.
    std::vector<float> stereo(2 * static_cast<size_t>(frames)), left(static_cast<size_t>(frames));
    g.Render(stereo.data(), frames);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = stereo[2 * i];
    return left;
}

// A gain jump is spread over the frame that follows it, also over a frame
// longer than the blocks a kind synthesises at once (the ramp then carries
// on from one block to the next).
TEST_P(VoiceState, GainChangesRampAcrossTheFrame)
{
    // The second length checks that the ramp is spread over the whole call: one that finished
    // early, or began again at an inner block, would miss the expected line.
    for (const int frame : {kFrame, 200}) {
        auto reference = Make();
        auto ramped = Make();
        reference->SetFloat(id::PARAM_GEN_GAIN, 1.0f);
        ramped->SetFloat(id::PARAM_GEN_GAIN, 0.0f);
        // Both run equally long before the jump, which keeps their waveforms in step and lets the
        // silent one settle at gain 0. Each later sample of the reference is then the full-gain
        // value of the same sample in the other.
        RenderLeft(*reference, 3200);
        RenderLeft(*ramped, 3200);
        ramped->SetFloat(id::PARAM_GEN_GAIN, 1.0f);
        const auto full = OneFrameLeft(*reference, frame), rising = OneFrameLeft(*ramped, frame);
        // The gain already moves on the first sample and reaches its target on the last one. In a
        // call of 200, sample 0 has 1/200 of the full value, sample 99 has 100/200 and sample 199
        // all of it.
        for (int i = 0; i < frame; ++i)
            EXPECT_NEAR(rising[static_cast<size_t>(i)], full[static_cast<size_t>(i)] * (i + 1) / frame, 1e-5)
                << "frame of " << frame << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, VoiceState, ::testing::ValuesIn(AllKinds()), KindName);

// A null result is how the factory declines a type, so the second list matters as much as the
// first: it holds types that this factory must not claim.
TEST(SynthesisFactory, MakesOnlyItsOwnKinds)
{
    for (uint32_t type : {id::TYPE_SAW, id::TYPE_SQUARE, id::TYPE_TRIANGLE, id::TYPE_SINE, id::TYPE_FM,
                          id::TYPE_PCM, id::TYPE_WAVETABLE, id::TYPE_SAMPLE_PREVIEW})
        EXPECT_NE(CreateSynthesisGenerator(type, kRate), nullptr);
    // TYPE_INVALID is a hash and not zero, which is why plain 0 is tried as well.
    for (uint32_t type : {id::TYPE_INVALID, id::TYPE_EXPRESSION, id::TYPE_NES_SQUARE, id::TYPE_SOUNDFONT,
                          id::TYPE_DELAY, 0u})
        EXPECT_EQ(CreateSynthesisGenerator(type, kRate), nullptr);
}

// Two separate instances get the same calls in one process. State shared between instances, or a
// start value left unset, could make them differ.
TEST(SynthesisDeterminism, SameCallsGiveTheSameBytes)
{
    for (const KindCase& kind : AllKinds()) {
        auto a = MakeKind(kind.type), b = MakeKind(kind.type);
        // The list holds raw pointers because the elements of an initializer list are const, so
        // unique_ptrs could not be moved out of it.
        for (auto* g : {a.get(), b.get()}) {
            g->SetFloat(id::PARAM_GEN_FREQUENCY, 523.25f);
            g->SetFloat(id::PARAM_GEN_GAIN, 0.8f);
        }
        EXPECT_EQ(RenderLeft(*a, 4800), RenderLeft(*b, 4800)) << kind.name;
    }
}

} // namespace
} // namespace oc::testing
