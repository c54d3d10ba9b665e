// The sound-font voice's envelopes and LFO against their closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/kinds/SoundFontEnvelope.h"
#include "engine/kinds/SoundFontLFO.h"

namespace ostra {
namespace {

// Drives the envelope and the LFO by hand with Start and Update and compares Value with numbers
// worked out from the elapsed time. Steps add up, so a check depends on the updates before it.
// Release and Shutdown end a note in two ways, and IsDone turns true once the value has reached 0.
TEST(SoundFontEnvelopeTest, AttackShapes)
{
    SoundFontEnvelope volume(false), modulation(true);
    for (SoundFontEnvelope* e : {&volume, &modulation}) {
        e->Start(0.02f, 0.1f, 0.0f, 1.0f, 1.0f, 1.0f);
        // The delay and half of the attack: the volume ramp stands at 0.5, the curved modulation
        // attack near 0.938.
        e->Update(0.02f + 0.05f);
    }
    EXPECT_NEAR(volume.Value(), 0.5f, 1e-4f);
    EXPECT_NEAR(modulation.Value(), 1.0f - std::exp(-2.75f) + 0.5f * std::exp(-5.5f), 1e-4f);
    for (SoundFontEnvelope* e : {&volume, &modulation}) {
        e->Update(0.0499f);
        EXPECT_NEAR(e->Value(), 1.0f, 2e-3f);
    }
}

TEST(SoundFontEnvelopeTest, VolumeDecayReachesSustainAndReleaseEnds)
{
    SoundFontEnvelope volume(false);
    volume.Start(0.0f, 0.001f, 0.0f, 1.0f, 0.5f, 0.2f);
    volume.Update(0.001f + 0.5f);
    EXPECT_EQ(volume.CurrentState(), SoundFontEnvelope::State::Decay);
    EXPECT_NEAR(volume.Value(), 0.5f + 0.5f * std::exp(-5.0f), 1e-4f);
    // 0.695 s into a 1 s decay the formula would still give about 0.5005, so the envelope settles
    // on the sustain early.
    volume.Update(0.195f);
    EXPECT_FLOAT_EQ(volume.Value(), 0.5f);
    EXPECT_FALSE(volume.IsDone());
    volume.Release();
    volume.Update(0.1f);
    EXPECT_NEAR(volume.Value(), 0.5f * std::exp(-5.0f), 1e-4f);
    // 0.15 s into the 0.2 s release, 0.5 * exp(-7.5) is about 0.0003 and is cut to exactly 0.
    volume.Update(0.05f);
    EXPECT_EQ(volume.Value(), 0.0f);
    EXPECT_TRUE(volume.IsDone());
}

TEST(SoundFontEnvelopeTest, ShutdownFadesWithinTenMilliseconds)
{
    SoundFontEnvelope volume(false);
    volume.Start(0.0f, 0.001f, 10.0f, 1.0f, 1.0f, 5.0f);
    volume.Update(0.1f);
    volume.Shutdown();
    volume.Update(0.005f);
    EXPECT_NEAR(volume.Value(), 0.5f, 1e-4f);
    volume.Update(0.005f);
    EXPECT_EQ(volume.Value(), 0.0f);
    EXPECT_TRUE(volume.IsDone());
}

TEST(SoundFontEnvelopeTest, LfoWaitsThenRisesFromZero)
{
    SoundFontLFO lfo;
    lfo.Start(0.01f, 10.0f);
    lfo.Update(0.01f);
    EXPECT_EQ(lfo.Value(), 0.0f);
    // Each step reports the phase before it: a quarter cycle later, +1.
    lfo.Update(0.025f);
    EXPECT_NEAR(lfo.Value(), 0.0f, 1e-6f);
    lfo.Update(0.025f);
    EXPECT_NEAR(lfo.Value(), 1.0f, 1e-5f);
    // Two more quarter cycles, since the value lags one step: 0, then -1.
    lfo.Update(0.025f);
    lfo.Update(0.025f);
    EXPECT_NEAR(lfo.Value(), -1.0f, 1e-5f);
}

} // namespace
} // namespace ostra
