/*
 * Stores which tool panels are open, one boolean per panel, with Load and Save using the same keys
 * in one section.
 */
#include "platform/editorsettings/WaveTableSetEditorSettings.h"

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

// This object is built during static initialization and ties the runtime type to its name string,
// without a call from the methods below.
static const EditorSettingsDeclaration declared{typeid(WaveTableSetEditorSettings), "WaveTableSetEditorSettings"};

void WaveTableSetEditorSettings::Load(const IniFile& ini)
{
    // Panels default to open, in agreement with the member initializers.
    ToolSetExpanded = ini.GetBool(Section, "ToolSetExpanded", true);
    ToolPaintExpanded = ini.GetBool(Section, "ToolPaintExpanded", true);
    ToolTable0Expanded = ini.GetBool(Section, "ToolTable0Expanded", true);
    ToolTable0ResampleExpanded = ini.GetBool(Section, "ToolTable0ResampleExpanded", true);
}

void WaveTableSetEditorSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "ToolSetExpanded", ToolSetExpanded);
    ini.SetBool(Section, "ToolPaintExpanded", ToolPaintExpanded);
    ini.SetBool(Section, "ToolTable0Expanded", ToolTable0Expanded);
    ini.SetBool(Section, "ToolTable0ResampleExpanded", ToolTable0ResampleExpanded);
}

} // namespace ostra
