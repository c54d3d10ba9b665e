/*
 * Carries two panel flags to and from the ini file under keys that Load and Save must spell alike.
 */
#include "platform/editorsettings/SampleMapEditorSettings.h"

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

static const EditorSettingsDeclaration declared{typeid(SampleMapEditorSettings), "SampleMapEditorSettings"};

void SampleMapEditorSettings::Load(const IniFile& ini)
{
    // Both fallbacks equal the header's initializers, which keeps a first run and a fresh object
    // alike.
    ToolSampleExpanded = ini.GetBool(Section, "ToolSampleExpanded", true);
    ToolEntryExpanded = ini.GetBool(Section, "ToolEntryExpanded", true);
}

void SampleMapEditorSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "ToolSampleExpanded", ToolSampleExpanded);
    ini.SetBool(Section, "ToolEntryExpanded", ToolEntryExpanded);
}

} // namespace ostra
