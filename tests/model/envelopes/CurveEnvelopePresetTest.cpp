/*
 * Pins down which presets the two curve families list, how names map to indices, and which English
 * texts are shown. Custom closes both family lists but has a single global index, 14. The
 * localization test loads the shipped files first and reads names afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/CurvePresetFamily.h"
#include "model/envelopes/EnvelopeMode.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "platform/localization/Localization.h"

namespace ostra {
namespace {

TEST(CurveEnvelopePresetTest, FamiliesListTheirPresetsAndEndWithCustom)
{
    const auto fm = CurveEnvelopePreset::GetPresetNamesForFamily(CurvePresetFamily::FM);
    const auto plain = CurveEnvelopePreset::GetPresetNamesForFamily(CurvePresetFamily::Default);
    // front() and back() below are undefined on an empty list, so the sizes are asserted first.
    ASSERT_EQ(fm.size(), 8u);
    ASSERT_EQ(plain.size(), 8u);
    EXPECT_EQ(fm.front(), CurveEnvelopePreset::FMSine);
    EXPECT_EQ(plain.front(), CurveEnvelopePreset::Sine);
    EXPECT_EQ(fm.back(), CurveEnvelopePreset::Custom);
    EXPECT_EQ(plain.back(), CurveEnvelopePreset::Custom);

    EXPECT_EQ(CurveEnvelopePreset::GetIndexForName(HashName("SineCenter")), 1);
    EXPECT_EQ(CurveEnvelopePreset::GetIndexForName(HashName("FMSquare50")), 13);
    EXPECT_EQ(CurveEnvelopePreset::GetIndexForName(HashName("Custom")), 14);
    EXPECT_EQ(CurveEnvelopePreset::GetIndexForName(HashName("Nope")), -1);
    // Positions within a family start again at 0, and a preset of the other family gives -1.
    EXPECT_EQ(CurveEnvelopePreset::GetFamilyIndexForName(CurveEnvelopePreset::FMSineAbs, CurvePresetFamily::FM), 2);
    EXPECT_EQ(CurveEnvelopePreset::GetFamilyIndexForName(CurveEnvelopePreset::FMSineAbs, CurvePresetFamily::Default),
              -1);
    EXPECT_EQ(CurveEnvelopePreset::GetFamilyIndexForName(CurveEnvelopePreset::Custom, CurvePresetFamily::Default), 7);
}

TEST(CurveEnvelopePresetTest, ShippedEnglishFileNamesPresetsModesAndUnits)
{
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    std::vector<std::string> missing;
    // Gaps in other sections do not fail this test.
    for (const std::string& text : Localization::MissingTexts(Localization::EnglishStrings()))
        for (const char* section : {"CurveEnvelopePreset ", "EnvelopeMode ", "EnvelopeUnits "})
            if (text.starts_with(section))
                missing.push_back(text);
    EXPECT_EQ(missing, std::vector<std::string>{});

    EXPECT_EQ(EnvelopeMode::LocalizedNames[EnvelopeMode::Sync].Value(), "Sync");
    EXPECT_EQ(EnvelopeUnits::LocalizedNames[EnvelopeUnits::Seconds].Value(), "Seconds");
    const auto& fm = CurveEnvelopePreset::BuildLocalizedNamesForFamily(CurvePresetFamily::FM);
    // The default presets take global entries 0 to 6 and the FM ones start at 7, so position 1 of
    // the FM list is entry 8.
    EXPECT_EQ(fm[1], CurveEnvelopePreset::LocalizedNames[8].Value());
    EXPECT_EQ(fm[7], "Custom");
    const auto& plain = CurveEnvelopePreset::GetLocalizedNamesForFamily(CurvePresetFamily::Default);
    EXPECT_EQ(plain[2], "Triangle");
    // Equal addresses show that the shared list is handed out, not a copy.
    EXPECT_EQ(&plain, &CurveEnvelopePreset::LocalizedDefaultPresetNames);
}

} // namespace
} // namespace ostra
