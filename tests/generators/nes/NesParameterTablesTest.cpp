/*
 * Checks the parameter tables of the NES generator kinds and of the two sample map entries row by
 * row, so a changed order, default, range or flag shows up as a mismatch. Rows that several kinds
 * share are built once and joined with each kind's own rows, then handed to ExpectTable with the
 * identifier the set should carry.
 */
#include <gtest/gtest.h>

#include "generators/nes/NesBaseParameters.h"
#include "generators/nes/NesDpcmGenerator.h"
#include "generators/nes/NesDpcmSampleMapEntry.h"
#include "generators/nes/NesNoiseGenerator.h"
#include "generators/nes/NesPcmGenerator.h"
#include "generators/nes/NesSquareGenerator.h"
#include "generators/nes/NesTriangleGenerator.h"
#include "support/EnglishTexts.h"
#include "generators/support/ParameterRows.h"
#include "model/instruments/GeneratorType.h"
#include "model/samples/SampleFormat.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using C = OstraCore;
using F = StringFormatters;

const StringFormatter* const Nes = &NesBaseParameters::NesVolumeFormatter;

TEST(NesParameterTables, EveryKindDescribesItsParametersInOrder)
{
    // Must come before the first StaticParameters call, because a table keeps the tab texts it was
    // built with.
    LoadEnglishTexts();
    const ChipRow duty{"Duty", int32_t(2), 0, 3, 1, 1, &NesSquareGeneratorParameters::DutyFormat,
                       C::PARAM_NES_SQUARE_DUTY, Tab::General, 0, 134217758};
    const ChipRow preventPop{"PreventPop", true, 0, 1, 0.1f, 1, nullptr, C::PARAM_NES_SQUARE_PREVENT_POP,
                             Tab::General, 1, 0};
    const ChipRow mode{"Mode", int32_t(0), 0, 2, 1, 1, &NesNoiseGeneratorParameters::NoiseModeFormat,
                       C::PARAM_NES_NOISE_MODE, Tab::General, 0, 30};
    // Pitch, band limiting, then blending and per-note rows: the common end of the square,
    // triangle and noise tables. The triangle is compared with this alone, so it has no envelope
    // or volume row.
    const auto tail = Concat({PitchRows(), BandLimitRows(0.56f, true), BlendAndPerNoteRows()});

    // Fifteen steps of 1/15 lead from 0 to 1, which gives the 16 levels of the hardware volume.
    ExpectTable(NesSquareGenerator::StaticParameters(), GeneratorType::NesSquare,
               Concat({{EnvelopeRow(1.0f / 15, Nes), VolumeRow(1.0f / 15, Nes), duty, preventPop}, tail}));
    ExpectTable(NesTriangleGenerator::StaticParameters(), GeneratorType::NesTriangle, tail);
    ExpectTable(NesNoiseGenerator::StaticParameters(), GeneratorType::NesNoise,
               Concat({{EnvelopeRow(1.0f / 15, Nes), VolumeRow(1.0f / 15, Nes), mode}, tail}));
    // The DMC set is filed under the sample format's hash.
    ExpectTable(NesDpcmGenerator::StaticParameters(), SampleFormat::Dpcm1Bit,
               Concat({{EditButton("EditSampleMap", Tab::General, 0)}, BandLimitRows(0.56f, true)}));
    ExpectTable(NesPcmGenerator::StaticParameters(), GeneratorType::NesPcm,
               {EditButton("EditSampleMap", Tab::None, 0)});
    // The rate is stored as an index from 0 to 15 and starts at the last one.
    ExpectTable(NesDpcmSampleMapEntry::StaticParameters(), HashName("NesDpcm1BitSampleMapEntry"),
               {{"Frequency", int32_t(15), 0, 15, 0.1f, 1, nullptr, 0, Tab::None, 0, 0},
                {"Loop", false, 0, 1, 0.1f, 1, nullptr, 0, Tab::None, 0, 0},
                {"OverrideDac", false, 0, 1, 0.1f, 1, nullptr, 0, Tab::None, 0, 0},
                {"InitialDac", int32_t(64), 0, 127, 0.1f, 1, nullptr, 0, Tab::None, 0, 0}});
    // With no rows to compare, only the count and the identifier are left to check.
    EXPECT_EQ(NesPcmSampleMapEntry::StaticParameters().Count(), 0);
    EXPECT_EQ(NesPcmSampleMapEntry::StaticParameters().Id(), HashName("NesPcmSampleMapEntry").hash);

    // The rate is picked from a list of the 16 rates; the edit buttons open
    // their editors.
    EXPECT_EQ(NesDpcmSampleMapEntry::StaticParameters()[0].GetListItems(nullptr).size(), 16u);
    EXPECT_EQ(NesPcmGenerator::StaticParameters()[0].CustomAction(), "SampleMapEditAction");
}

} // namespace
} // namespace ostra
