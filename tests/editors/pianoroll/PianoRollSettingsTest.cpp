/*
 * Checks that a piano roll takes its starting values from a settings object and writes changed
 * ones back, and where its tool panel sits. The settings object is shared through Settings, so it
 * must be loaded before the roll is built. SaveSettings then writes into that same object, which
 * the test reads by reference.
 */
#include <gtest/gtest.h>

#include "PianoRollFixture.h"
#include "controls/ToolPanel.h"
#include "platform/IniFile.h"
#include "platform/editorsettings/PianoRollSettings.h"
#include "platform/settings/Settings.h"

namespace ostra::testing {
namespace {

class PianoRollSettingsTest : public ControllerTest {};

TEST_F(PianoRollSettingsTest, TheEditorStartsFromItsSectionAndWritesItBack)
{
    IniFile ini;
    ini.SetInt("PianoRoll", "SnapGrid", 42);
    ini.SetInt("PianoRoll", "NoteCreateMode", -3);
    ini.SetBool("PianoRoll", "FollowMode", true);
    ini.SetBool("PianoRoll", "SnapTickEnabled", false);
    auto& settings = Settings::GetCustomEditorSettings<PianoRollSettings>();
    settings.Load(ini);
    // The editor reads its section once, when it is made.
    auto owned = std::make_unique<PianoRoll>(scene.window.Ctx());
    PianoRoll* roll = owned.get();
    // The stored 42 and -3 are not taken as they stand: they come out as preset 8 and mode 0.
    EXPECT_EQ(roll->SnapPresetIndex(), 8);
    EXPECT_EQ(roll->NoteCreateMode(), 0);
    EXPECT_TRUE(roll->FollowMode());
    EXPECT_FALSE(roll->SnapTickEnabled());
    EXPECT_EQ(roll->NoteDuration(), 96);

    roll->SetSnapPresetIndex(2);
    roll->SetNoteCreateMode(NoteCreationMode::Resize);
    roll->SaveSettings();
    EXPECT_EQ(settings.SnapGrid, 2);
    EXPECT_EQ(settings.NoteCreateMode, 1);
    EXPECT_TRUE(settings.FollowMode);
    // Puts the defaults back, since the shared object outlives this test.
    settings = PianoRollSettings();
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

TEST_F(PianoRollTest, TheToolPanelSitsAtTheTopRightOfTheGrid)
{
    ToolPanel* tools = roll->Tools();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->Width(), 260);
    EXPECT_EQ(tools->Right(), roll->Width() - 10);
    EXPECT_EQ(tools->Top(), Grid().Top() + 10);
    EXPECT_EQ(tools->Sections().size(), 4u);
    // The lists show their localized items.
    EXPECT_EQ(NoteCreationMode::LocalizedNames[1].Value(), "Resize");
}

} // namespace
} // namespace ostra::testing
