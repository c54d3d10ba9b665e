/*
 * Compares the static parameter tables of the three Game Boy kinds, and of the wave table set,
 * with rows written out by hand. Each expected table is the kind's own rows followed by a shared
 * tail, joined with Concat and handed to ExpectTable. Changing an id, default, range, step, flag
 * or position in a table means changing its row here too.
 */
#include <gtest/gtest.h>

#include "generators/gameboy/GameBoyNoiseGenerator.h"
#include "generators/gameboy/GameBoySquareGenerator.h"
#include "generators/gameboy/GameBoyWaveGenerator.h"
#include "generators/gameboy/GameBoyWaveTableSet.h"
#include "generators/support/ParameterRows.h"
#include "model/instruments/GeneratorType.h"
#include "model/samples/WaveTableSetParameters.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using C = OstraCore;
using F = StringFormatters;

TEST(GameBoyParameterTables, EveryKindDescribesItsParametersInOrder)
{
    using Square = GameBoySquareGeneratorParameters;
    using Noise = GameBoyNoiseGeneratorParameters;
    using Wave = GameBoyWaveGeneratorParameters;
    // Built once because the pitch, band-limit, blend and per-note rows close the table of each of
    // the three kinds.
    const auto tail = Concat({PitchRows(), BandLimitRows(0.56f, true), BlendAndPerNoteRows()});

    // The volume step of 1/15 gives fifteen steps between silence and full level; the wave kind
    // below uses 1/3 and so has three.
    ExpectTable(GameBoySquareGenerator::StaticParameters(), GeneratorType::GameBoySquare,
               Concat({{EnvelopeRow(1.0f / 15, &Square::VolumeFormatter),
                        VolumeRow(1.0f / 15, &Square::VolumeFormatter), HardPanRow(),
                        {"Duty", int32_t(2), 0, 3, 1, 1, &Square::DutyFormat, C::PARAM_GB_SQUARE_DUTY, Tab::General,
                         1, 134217758}},
                       tail}));
    ExpectTable(GameBoyNoiseGenerator::StaticParameters(), GeneratorType::GameBoyNoise,
               Concat({{EnvelopeRow(1.0f / 15, &Noise::VolumeFormatter), VolumeRow(1.0f / 15, &Noise::VolumeFormatter),
                        HardPanRow(),
                        {"OctaveOffset", int32_t(0), 0, 2, 0.1f, 1, &F::FloatFormatter0, C::PARAM_GB_NOISE_OCTAVE,
                         Tab::General, 1, 0},
                        {"Width", int32_t(0), 0, 1, 1, 1, &Noise::NoiseModeFormat, C::PARAM_GB_NOISE_WIDTH,
                         Tab::General, 0, 30}},
                       tail}));
    ExpectTable(GameBoyWaveGenerator::StaticParameters(), GeneratorType::GameBoyWave,
               Concat({{EnvelopeRow(1.0f / 3, &Wave::VolumeFormatter), VolumeRow(1.0f / 3, &Wave::VolumeFormatter),
                        HardPanRow(), EditButton("EditWaveTable", Tab::General, 1)},
                       tail}));
    // Index 3 is the edit button, which follows envelope, volume and hard pan; a row inserted
    // before it shifts this index.
    EXPECT_EQ(GameBoyWaveGenerator::StaticParameters()[3].CustomAction(), "WaveTableSetEditAction");

    // The wave RAM set: no size, rate, count, loop or bit-depth rows, one
    // table: its preset and its sample source.
    const ParameterSet& set = GameBoyWaveTableSet::StaticParameters();
    EXPECT_EQ(set.Id(), HashName("GameBoyWaveTableSet").hash);
    // The parameter names are arrays with one entry per table, and this set has just the first
    // table, hence index 0 throughout.
    const HashName expected[] = {WaveTableSetParameters::Preset[0], WaveTableSetParameters::Sample[0],
                                 WaveTableSetParameters::SamplePeriod[0], WaveTableSetParameters::SampleOffset[0],
                                 WaveTableSetParameters::SampleNormalize[0]};
    // Must stop the test on a mismatch, since the loop runs to set.Count() and would otherwise
    // read beyond the five expected ids.
    ASSERT_EQ(set.Count(), 5);
    for (int32_t i = 0; i < set.Count(); ++i)
        EXPECT_EQ(set[i].Id(), expected[i].hash) << i;
}

} // namespace
} // namespace ostra
