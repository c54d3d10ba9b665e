/*
 * Checks the wave-table generator from its parameter table through its limits to its
 * serialization. The generator holds a wave-table set, and the set holds the tables whose waves it
 * sizes, so the tests reach the waves through the generator and change the size through the set's
 * parameter entries. Apart from the table test, each test builds a project of its own, since new
 * generators draw their ids from it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "generators/support/ParameterRows.h"
#include "generators/wavetable/WaveTableGenerator.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTablePreset.h"
#include "model/samples/WaveTableSetParameters.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using C = OstraCore;
using F = StringFormatters;

TEST(WaveTableGeneratorTest, ParameterTableInOrder)
{
    ExpectTable(WaveTableGenerator::StaticParameters(), GeneratorType::WaveTable,
               Concat({{EnvelopeRow(0.1f, &F::GainFormatter), VolumeRow(0.1f, &F::GainFormatter),
                        {"Pan", 0.0f, -1, 1, 0.1f, 1, &F::PanFormatter, 0, Tab::General, 0, 30},
                        EditButton("EditWaveTable", Tab::General, 1)},
                       PitchRows(), BandLimitRows(0.56f, true), BlendAndPerNoteRows(true)}));
    // Index 3 is the EditWaveTable button, after the envelope, volume and pan entries.
    EXPECT_EQ(WaveTableGenerator::StaticParameters()[3].CustomAction(), "WaveTableSetEditAction");
}

TEST(WaveTableGeneratorTest, BothConstructorsAndTheOwnedSet)
{
    Project project;
    Instrument* instrument = project.CreateInstrument("Waves");
    auto& added = static_cast<WaveTableGenerator&>(*instrument->CreateGenerator(GeneratorType::WaveTable));
    const auto loading = GeneratorType::CreateForLoading(GeneratorType::WaveTable);
    // Both ways of construction must agree on kind, pan and band limiting; the set and the
    // envelope differ, as the checks after the loop show.
    for (Generator* generator : {static_cast<Generator*>(&added), loading.get()}) {
        auto& waves = static_cast<WaveTableGenerator&>(*generator);
        EXPECT_EQ(uint32_t(waves.NativeType()), OstraCore::TYPE_WAVETABLE);
        EXPECT_EQ(waves.TypeName(), GeneratorType::WaveTable);
        EXPECT_FLOAT_EQ(waves.Pan(), 0.0f);
        EXPECT_EQ(waves.BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
    }
    EXPECT_EQ(static_cast<WaveTableGenerator&>(*loading).WaveTableSet(), nullptr);
    EXPECT_TRUE(loading->Envelopes().empty());

    // A new generator: its set, then its volume envelope, take project ids.
    ASSERT_EQ(added.Envelopes().size(), 1u);
    EXPECT_EQ(added.Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
    WaveTableSet& set = *added.WaveTableSet();
    EXPECT_EQ(set.Generator(), &added);
    // The chain of comparisons fixes the order of ids as generator, set, table, envelope without
    // tying the test to exact numbers.
    EXPECT_GT(set.Id(), added.Id());
    EXPECT_GT(set.Table0()->Id(), set.Id());
    EXPECT_GT(added.Envelopes()[0]->Id(), set.Table0()->Id());
    EXPECT_EQ(set.Table1(), nullptr);
    EXPECT_EQ(set.BitDepth(), 8);
    EXPECT_EQ(set.WaveAdvanceRate(), 1);
    EXPECT_EQ(set.WaveSize(), 32);
    EXPECT_EQ(set.GetWaveCount(0), 1);
    EXPECT_EQ(set.Table0()->PresetName(), WaveTablePreset::SawUp);
    // Comparing addresses shows that the set uses the shared parameter object and not an equal
    // copy.
    EXPECT_EQ(&set.Parameters(), &GenericWaveTableSet::StaticParameters());
    EXPECT_EQ(set.Parameters().Id(), HashName("GenericWaveTableSet").hash);
}

TEST(WaveTableGeneratorTest, PanClampsAndWaveSizesSnapToFours)
{
    Project project;
    auto& waves = static_cast<WaveTableGenerator&>(
        *project.CreateInstrument("Waves")->CreateGenerator(GeneratorType::WaveTable));
    // NaN compares false with both bounds, so it needs a rule of its own and becomes the centre,
    // 0.
    const std::pair<float, float> pans[] = {{1.5f, 1.0f}, {-7.0f, -1.0f}, {0.25f, 0.25f}, {NAN, 0.0f}};
    for (const auto& [value, stored] : pans) {
        waves.SetPan(value);
        EXPECT_FLOAT_EQ(waves.Pan(), stored) << value;
    }

    WaveTableSet& set = *waves.WaveTableSet();
    ParameterInfo& size = *set.Parameters().Find(WaveTableSetParameters::WaveSize);
    EXPECT_FLOAT_EQ(size.GetMinValue(&set), 4.0f);
    EXPECT_FLOAT_EQ(size.GetMaxValue(&set), 256.0f);
    EXPECT_FLOAT_EQ(set.Parameters().Find(WaveTableSetParameters::WaveCount[0])->GetMaxValue(&set), 128.0f);
    // Sizes go to the nearest multiple of 4, halves upwards: 30 is 7.5 fours and becomes 32, 34 is
    // 8.5 and becomes 36, 5 is 1.25 and becomes 4.
    const std::pair<int32_t, int32_t> sizes[] = {{30, 32}, {34, 36}, {32, 32}, {5, 4}};
    for (const auto& [entered, stored] : sizes) {
        size.SetValue(&set, size.QuantizeValue(&set, ParameterValue(int32_t(entered))));
        EXPECT_EQ(set.WaveSize(), stored) << entered;
        // With one wave in the table its span is as long as the wave, so the table must be resized
        // together with the set.
        EXPECT_EQ(int32_t(set.Table0()->Span().size()), stored);
    }
}

// A buffer written without wave-table sets holds none; reading it keeps the
// set the generator has.
TEST(WaveTableGeneratorTest, ReadingWithoutSetsKeepsTheSet)
{
    Project project;
    auto& waves = static_cast<WaveTableGenerator&>(
        *project.CreateInstrument("Waves")->CreateGenerator(GeneratorType::WaveTable));
    WaveTableSet* set = waves.WaveTableSet();
    waves.SetPan(0.5f);
    // Both buffers need the same flag, or the reader would expect set bytes that the writer left
    // out.
    ProjectSaveBuffer save(&project, ProjectBufferFlags::SkipWaveTableSets);
    waves.Serialize(save);
    // Moved away from 0.5 so that the value checked below can only come from the buffer.
    waves.SetPan(0.0f);
    ProjectLoadBuffer load(&project, save.GetBufferSpan(), ProjectBuffer::CurrentVersion,
                           ProjectBufferFlags::SkipWaveTableSets);
    waves.Serialize(load);
    EXPECT_FLOAT_EQ(waves.Pan(), 0.5f);
    EXPECT_EQ(waves.WaveTableSet(), set);
    EXPECT_EQ(load.Remaining(), 0u);
}

} // namespace
} // namespace ostra
