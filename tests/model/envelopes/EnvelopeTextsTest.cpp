/*
 * Checks that the shipped English text file covers the envelope and control-type names, and that
 * the name tables hand out those texts. Localization is initialised first from the source tree,
 * because the later lookups read the texts it loads; the preset names are then read from a live
 * envelope made by the test controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/EnvelopeReleaseMode.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/parameters/ParameterControlType.h"
#include "platform/IniFile.h"
#include "platform/localization/Localization.h"
#include "support/EnvelopeTestController.h"

namespace ostra {
namespace {

TEST(EnvelopeTextsTest, ShippedEnglishFileNamesKindsPresetsAndControlTypes)
{
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    std::vector<std::string> missing;
    // Only keys in these four sections count, so a gap elsewhere in the file does not fail this
    // test. The space after each section name stops it from matching a longer one.
    for (const std::string& text : Localization::MissingTexts(Localization::EnglishStrings()))
        for (const char* section : {"EnvelopeType ", "EnvelopeReleaseMode ", "AdsrEnvelopePreset ", "ParameterControlType "})
            if (text.starts_with(section))
                missing.push_back(text);
    EXPECT_EQ(missing, std::vector<std::string>{});

    EXPECT_EQ(EnvelopeType::GetLocalizedNameForName(EnvelopeType::Adsr), "ADSR");
    EXPECT_EQ(EnvelopeType::LocalizedNames[2].Value(), "Sequence");
    EXPECT_EQ(EnvelopeReleaseMode::LocalizedNames[EnvelopeReleaseMode::OnManualRelease].Value(), "On Manual Release");
    EXPECT_EQ(ParameterControlType::LocalizedNames[ParameterControlType::PerNote].Value(), "Per-Note Value");

    testing_support::TestController controller(nullptr, 1);
    auto& adsr = static_cast<AdsrEnvelope&>(*controller.CreateEnvelope(
        EnvelopeType::Adsr, controller.Param(testing_support::TestParams::Pitch), false));
    EXPECT_EQ(adsr.LocalizedPresetName(), "Lead");
    adsr.MarkCustomPreset();
    EXPECT_EQ(adsr.LocalizedPresetName(), "Custom");
}

} // namespace
} // namespace ostra
