/*
 * Moves the three panel flags between memory and the ini file, where each key is spelled like its
 * member, so Load reads back what Save wrote.
 */
#include "platform/editorsettings/SampleEditorSettings.h"

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

static const EditorSettingsDeclaration declared{typeid(SampleEditorSettings), "SampleEditorSettings"};

void SampleEditorSettings::Load(const IniFile& ini)
{
    // The fallback true repeats the member initializer, so change both together.
    ToolSampleExpanded = ini.GetBool(Section, "ToolSampleExpanded", true);
    ToolSourceExpanded = ini.GetBool(Section, "ToolSourceExpanded", true);
    ToolTargetExpanded = ini.GetBool(Section, "ToolTargetExpanded", true);
}

void SampleEditorSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "ToolSampleExpanded", ToolSampleExpanded);
    ini.SetBool(Section, "ToolSourceExpanded", ToolSourceExpanded);
    ini.SetBool(Section, "ToolTargetExpanded", ToolTargetExpanded);
}

} // namespace ostra
