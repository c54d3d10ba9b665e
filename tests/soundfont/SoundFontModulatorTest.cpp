// Modulator sources, links and the generator values of a region pair.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "soundfont/SoundFontFile.h"
#include "soundfont/SoundFontModel.h"
#include "soundfont/SoundFontPreset.h"

namespace ostra {
namespace {

using Type = SoundFontParameterType;

struct RegionPair {
    SoundFontPresetRegion preset;
    SoundFontInstrumentRegion instrument;
    SoundFontModel model;

    RegionPair()
    {
        instrument.modulators = SoundFontFile::DefaultModulators();
        instrument[Type::KeyRange].SetValue(0x7F00);
    }
    void Run(float velocity)
    {
        model.Initialize(preset, instrument);
        model.SetGeneralControllerValue(SoundFontController::NoteOnVelocity, velocity);
        model.RunModulators();
    }
};

SoundFontModulator Linked(uint16_t source, int32_t dest, int16_t amount)
{
    SoundFontModulator m;
    m.source.packed = source;
    m.dest.packed = dest;
    m.amount = amount;
    return m;
}

TEST(SoundFontModulatorTest, DefaultVelocityModulatorAttenuates)
{
    RegionPair pair;
    pair.Run(127.0f);
    EXPECT_FLOAT_EQ(pair.model.InitialAttenuation(), 0.0f);
    pair.Run(0.0f);
    EXPECT_FLOAT_EQ(pair.model.InitialAttenuation(), 95.25f);
    // Generator centibels count 0.4 of a modulator's.
    pair.instrument[Type::InitialAttenuation].SetValue(100);
    pair.Run(127.0f);
    EXPECT_FLOAT_EQ(pair.model.InitialAttenuation(), 4.0f);
}

TEST(SoundFontModulatorTest, SourceTransforms)
{
    const struct {
        uint16_t bits;
        float value;
        float expected;
    } cases[] = {
        {0x0000, 127.0f, 127.0f / 128.0f}, // linear unipolar
        {0x0100, 0.0f, 1.0f},              // linear inverted
        {0x0200, 64.0f, 0.0f},             // linear bipolar
        {0x0C00, 64.0f, 1.0f},             // switch
        {0x0C00, 63.0f, 0.0f},
        {0x0400, 0.0f, 0.0f}, // concave
        {0x0400, 127.0f, 1.0f},
        {0x0800, 127.0f, 1.0f}, // convex
        {0x0600, 0.0f, -1.0f},  // concave bipolar
        {0x1000, 42.0f, 42.0f}, // continuity 4: unchanged
    };
    for (const auto& c : cases) {
        const SoundFontModulatorSource source{c.bits};
        EXPECT_FLOAT_EQ(source.TransformValue(c.value), c.expected) << source.ToString() << " at " << c.value;
    }
    EXPECT_EQ(SoundFontModulatorSource{0x0502}.ToString(), "NoteOnVelocity (Concave) [1->0]");
}

TEST(SoundFontModulatorTest, LinkedModulatorsFeedTheirTarget)
{
    RegionPair pair;
    pair.instrument.modulators = {
        Linked(0x0000, 48, 100),   // 0: linked into, adds to attenuation
        Linked(0x0002, 0x8000, 50), // 1: velocity into modulator 0
    };
    pair.Run(127.0f);
    // Both scale by 127/128 through their amount source (Zero reads 127).
    // Modulator 1 gives (127/128)² · 50 in 0..50; modulator 0 reads that
    // on the 0..127 scale.
    const float a = 127.0f / 128.0f * 127.0f / 128.0f * 50.0f * 127.0f / 50.0f;
    const float expected = (a / 128.0f) * (127.0f / 128.0f) * 100.0f;
    EXPECT_NEAR(pair.model.InstrumentModulatorsOutputs()[48], expected, 1e-3f);
}

TEST(SoundFontModulatorTest, CyclesAndStrayLinksEndQuietly)
{
    RegionPair pair;
    pair.instrument.modulators = {
        Linked(0x0002, 0x8001, 100), // 0 and 1 wait for each other for ever
        Linked(0x0002, 0x8000, 100),
        Linked(0x0002, 0x8000 | 99, 100), // a link past the list
        Linked(0x0002, 61, 100),          // a destination past the table
        Linked(0x0002, 500, 100),
        Linked(0x0002, 8, 128), // reaches the filter
    };
    pair.Run(127.0f);
    const auto& outputs = pair.model.InstrumentModulatorsOutputs();
    EXPECT_NEAR(outputs[8], 127.0f / 128.0f * 127.0f / 128.0f * 128.0f, 1e-3f);
    for (size_t o = 0; o < outputs.size(); ++o) {
        if (o != 8) {
            EXPECT_EQ(outputs[o], 0.0f) << o;
        }
    }
}

TEST(SoundFontModulatorTest, ValuesCombineBothLevelsWithinTheirRanges)
{
    RegionPair pair;
    pair.instrument[Type::CoarseTune].SetValue(100);
    pair.preset[Type::CoarseTune].SetValue(100);
    pair.instrument[Type::Pan].SetValue(-300);
    pair.preset[Type::Pan].SetValue(-300);
    pair.instrument[Type::AttackVolEnv].SetValue(0);
    pair.instrument[Type::SustainVolEnv].SetValue(2000);
    pair.instrument[Type::InitialFilterFc].SetValue(13500);
    pair.Run(127.0f);
    EXPECT_FLOAT_EQ(pair.model.TuningCoarse(), 120.0f);
    EXPECT_FLOAT_EQ(pair.model.Pan(), -50.0f);
    EXPECT_FLOAT_EQ(pair.model.VolEnvAttack(), 1.0f);
    EXPECT_FLOAT_EQ(pair.model.VolEnvSustain(), 144.0f);
    // The default velocity modulator takes 2400 · (1/128) · (127/128) cents,
    // rounded to 19.
    EXPECT_NEAR(pair.model.InitialFilterCutoff(), 8.176f * std::exp2((13500.0f - 19.0f) / 1200.0f), 0.5f);
}

} // namespace
} // namespace ostra
