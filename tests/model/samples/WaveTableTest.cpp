/*
 * Checks how a GenericWaveTableSet fills, resizes, rescales and stores its wave tables. The preset
 * cases set depth and wave size and then generate a shape, so a whole table can be compared with a
 * written-out list. The other tests change a set through its own calls and read the result back,
 * where the outcome depends on whether the values came from a preset, a hand edit or a sample. The
 * load tests save a set to bytes, cut or overwrite fixed offsets and load the result, so they
 * depend on the exact order and width of the stored fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/samples/GenericWaveTableSet.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/WaveTableSetParameters.h"

namespace ostra {
namespace {

// Copies the values out so that whole tables can be compared, length included. The braces pick the
// vector's iterator-range constructor, because iterators do not convert to int16_t.
std::vector<int16_t> Values(const WaveTable& table)
{
    return {table.Span().begin(), table.Span().end()};
}

// The expected list needs exactly size entries, as the comparison covers the length too. Values
// run from 0 to 2^bitDepth - 1: up to 15 at 4 bits, up to 63 at 6.
struct PresetCase {
    HashName preset;
    int32_t bitDepth;
    int32_t size;
    std::vector<int16_t> expected;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// PresetCase. Without it a failing case would be reported as raw bytes.
void PrintTo(const PresetCase& c, std::ostream* os)
{
    *os << "preset " << c.preset.ToString() << " of " << c.size << " values at " << c.bitDepth << " bits";
}

class WaveTablePresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(WaveTablePresetTest, PresetsGiveTheExpectedValues)
{
    const PresetCase& c = GetParam();
    GenericWaveTableSet set(nullptr, 1);
    set.SetBitDepth(c.bitDepth);
    set.SetWaveSize(c.size);
    set.SetFromPreset(0, c.preset);
    EXPECT_EQ(Values(*set.Table0()), c.expected);
}

// The lists can be checked by hand. SawUp spreads 0 to 15 over 31 steps and rounds, so index 2 is
// 0.97 and gives 1. Sine starts at the middle, 31.5 rounded to 32, and dips to 0 before it peaks
// at 63. Pulse25 is low for 4 of its 16 values. Triangle climbs in steps of 15 / 3 = 5 and holds
// the peak twice, because its falling half mirrors the rising one.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WaveTablePresetTest,
    ::testing::Values(
        PresetCase{WaveTablePreset::SawUp, 4, 32, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7,
                                                   8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15}},
        PresetCase{WaveTablePreset::Sine, 6, 32, {32, 25, 19, 14, 9, 5, 2, 1, 0, 1, 2, 5, 9, 14, 19, 25,
                                                  32, 38, 44, 49, 54, 58, 61, 62, 63, 62, 61, 58, 54, 49, 44, 38}},
        PresetCase{WaveTablePreset::Pulse25, 4, 16, {0, 0, 0, 0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}},
        PresetCase{WaveTablePreset::Triangle, 4, 8, {0, 5, 10, 15, 15, 10, 5, 0}},
        PresetCase{WaveTablePreset::SawDown, 4, 4, {15, 10, 5, 0}}));

TEST(WaveTableTest, NewTableHoldsOneRisingSaw)
{
    GenericWaveTableSet set(nullptr, 1);
    const WaveTable& table = *set.Table0();
    EXPECT_EQ(table.WaveSize(), 32);
    EXPECT_EQ(table.WaveCount(), 1);
    EXPECT_EQ(table.PresetName(), WaveTablePreset::SawUp);
    EXPECT_EQ(table.Span().front(), 0);
    // No depth was set, so the top value of 255 also pins the default depth at 8 bits.
    EXPECT_EQ(table.Span().back(), 255);
    EXPECT_EQ(set.Table1(), nullptr);
}

TEST(WaveTableTest, Pwm2SweepsThePulseFromWaveToWave)
{
    GenericWaveTableSet set(nullptr, 1);
    set.SetWaveCount(0, 4);
    set.SetFromPreset(0, WaveTablePreset::PWM2);
    for (int wave = 0; wave < 4; ++wave) {
        const auto span = set.Table0()->GetWaveSpan(wave);
        // Searching for 255 relies on the default 8 bits. In waves of 32 values the pulse starts
        // at 19, 23, 27 and 31, so the last wave still has one high value; a wave with none would
        // give 32 and fail.
        const auto first = std::find(span.begin(), span.end(), 255) - span.begin();
        EXPECT_EQ(first, 19 + 4 * wave) << wave;
    }
    EXPECT_THROW(set.Table0()->GetWaveSpan(4), std::out_of_range);
}

TEST(WaveTableTest, ShrinkingBringsLoopAndReleaseIntoRange)
{
    GenericWaveTableSet set(nullptr, 1);
    set.SetWaveCount(0, 8);
    // Both points are valid for 8 waves. With 4 waves left the last index is 3, so 6 and 7 both
    // end up there.
    set.Table0()->SetLoopAndRelease(6, 7);
    set.SetWaveCount(0, 4);
    EXPECT_EQ(set.Table0()->Loop(), 3);
    EXPECT_EQ(set.Table0()->Release(), 3);
}

TEST(WaveTableTest, BitDepthRegeneratesPresetsAndClampsHandEdits)
{
    GenericWaveTableSet set(nullptr, 1);
    set.SetFromPreset(0, WaveTablePreset::Triangle);
    set.SetBitDepth(6);
    EXPECT_EQ(*std::max_element(set.Table0()->Span().begin(), set.Table0()->Span().end()), 63);
    // Back to 8 bits, so that the 200 written next is within the range of 0 to 255.
    set.SetBitDepth(8);
    set.Table0()->Span()[3] = 200;
    // Writing through the span does not tell the set about the edit. Once the table is marked
    // custom, a change of depth keeps its values instead of generating the triangle again.
    set.Table0()->MarkCustomPreset();
    set.SetBitDepth(6);
    // 63 shows that the edit was clamped. Scaling 200 from 255 down to 63 would give about 49, and
    // a regenerated triangle would hold about 13 here.
    EXPECT_EQ(set.Table0()->Span()[3], 63);
    EXPECT_EQ(set.MajorGrid(), 8);
}

TEST(WaveTableTest, AdvanceRateIsClamped)
{
    GenericWaveTableSet set(nullptr, 1);
    set.SetWaveAdvanceRate(0);
    EXPECT_EQ(set.WaveAdvanceRate(), 1);
    set.SetWaveAdvanceRate(400);
    EXPECT_EQ(set.WaveAdvanceRate(), 250);
}

TEST(WaveTableTest, ResampledWavesFollowTheSourceAndForgetDeletedSamples)
{
    Project project(true);
    std::vector<float> square(256);
    // 16 frames high and 16 low make a period of 32 frames, which matches the sample period set
    // below, so one wave of 32 values covers one full period.
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 16) % 2 == 0 ? 0.5f : -0.5f;
    Sample* sample = project.CreateSample(
        "Square", std::make_unique<PcmFloatSampleData>(true, 48000, square, std::nullopt), {}, {});
    GenericWaveTableSet set(nullptr, 1);
    set.SetBitDepth(4);
    set.SetSamplePeriod(0, 32);
    set.SetSourceSample(0, sample);
    EXPECT_EQ(set.Table0()->PresetName(), WaveTablePreset::Custom);
    // Normalized to full level: the high half maps to 15, the low half to 0,
    // and a position between a high and a low frame to the middle.
    const auto values = Values(*set.Table0());
    EXPECT_EQ(values[0], 15);
    EXPECT_EQ(values[14], 15);
    EXPECT_EQ(values[15], 7);
    EXPECT_EQ(values[16], 0);
    EXPECT_EQ(values[30], 0);

    // Only the set is told of a deletion; the project still holds the sample, which is why the
    // same pointer can be used again below. The set drops its reference but keeps the values it
    // has already resampled.
    set.NotifySampleDeleted(sample);
    EXPECT_EQ(set.GetSourceSample(0), nullptr);
    EXPECT_EQ(Values(*set.Table0()), values);
    set.SetSourceSample(0, sample);
    // Choosing a preset replaces the sample as the origin of the values, so the source has to be
    // cleared as well.
    set.SetFromPreset(0, WaveTablePreset::SawUp);
    EXPECT_EQ(set.GetSourceSample(0), nullptr);
}

TEST(WaveTableTest, SetRoundTripsAndOlderFilesHaveNoLoop)
{
    Project project(true);
    GenericWaveTableSet set(nullptr, 1);
    set.SetWaveCount(0, 3);
    set.SetFromPreset(0, WaveTablePreset::PWM1);
    set.Table0()->SetLoopAndRelease(1, 2);
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    set.Serialize(save);
    const auto bytes = save.GetBuffer();

    GenericWaveTableSet loaded;
    ProjectLoadBuffer load(&project, bytes, 20, ProjectBufferFlags::None);
    loaded.Serialize(load);
    // Nothing left over means that the load consumed exactly the bytes the save produced.
    EXPECT_EQ(load.Remaining(), 0u);
    EXPECT_EQ(Values(*loaded.Table0()), Values(*set.Table0()));
    EXPECT_EQ(loaded.Table0()->Loop(), 1);
    EXPECT_EQ(loaded.Table0()->Release(), 2);
    // The table has to point back to the set it was loaded into, not to the one that was saved.
    EXPECT_EQ(loaded.Table0()->Set(), &loaded);
    EXPECT_EQ(loaded.Table1(), nullptr);

    // Format 19 stops before loop and release (the last two ints and the
    // trailing "no second table" flag are dropped and re-added).
    auto older = bytes;
    // Removes 8 bytes, two 4-byte ints, and keeps the very last byte, which is the flag. Loading
    // as format 19 must then give -1 for both points.
    older.erase(older.end() - 9, older.end() - 1);
    GenericWaveTableSet old;
    ProjectLoadBuffer loadOld(&project, older, 19, ProjectBufferFlags::None);
    old.Serialize(loadOld);
    EXPECT_EQ(old.Table0()->Loop(), -1);
    EXPECT_EQ(old.Table0()->Release(), -1);

    ProjectSaveBuffer skip(&project, ProjectBufferFlags::SkipWaveTableSets);
    set.Serialize(skip);
    EXPECT_TRUE(skip.GetBuffer().empty());
}

TEST(WaveTableTest, DamagedSizesFailTheLoad)
{
    Project project(true);
    GenericWaveTableSet set(nullptr, 1);
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    set.Serialize(save);
    auto bytes = save.GetBuffer();
    // id, generator, rate, depth, table id, set id, count + 32 values, then the size.
    const size_t sizeAt = 4 * 7 + 32 * 2;
    const int32_t huge = 1000;
    std::memcpy(&bytes[sizeAt], &huge, 4);
    GenericWaveTableSet loaded;
    ProjectLoadBuffer load(&project, bytes, 20, ProjectBufferFlags::None);
    EXPECT_THROW(loaded.Serialize(load), CorruptedDataError);
}

TEST(WaveTableTest, GenericParametersFollowTheFlags)
{
    auto& parameters = GenericWaveTableSet::StaticParameters();
    std::vector<int32_t> ids;
    for (const auto& info : parameters)
        ids.push_back(info->Id());
    using P = WaveTableSetParameters;
    const std::vector<int32_t> expected{P::WaveSize,      P::WaveAdvanceRate,  P::BitDepth,        P::Preset[0],
                                        P::WaveCount[0],  P::Loop[0],          P::Release[0],      P::Sample[0],
                                        P::SamplePeriod[0], P::SampleOffset[0], P::SampleNormalize[0], P::Preset[1]};
    // Compares the order as well as the contents, so moving a parameter in the list fails here
    // too.
    EXPECT_EQ(ids, expected);
    GenericWaveTableSet set(nullptr, 1);
    EXPECT_EQ(parameters.Find(P::WaveSize)->QuantizeValue(&set, ParameterValue(int32_t(30))).Integer(), 32);
    parameters.Find(P::Preset[0])->SetValue(&set, ParameterValue(int32_t(0)));
    EXPECT_EQ(set.Table0()->PresetName(), WaveTablePreset::Sine);
    parameters.Find(P::Preset[1])->SetValue(&set, ParameterValue(int32_t(0))); // no second table: nothing
}

} // namespace
} // namespace ostra
