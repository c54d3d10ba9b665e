/*
 * Moves the automation editor's panel, snap and follow settings between the object's fields and
 * its section of the settings file.
 */
#include "platform/editorsettings/AutomationEditorSettings.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

static const EditorSettingsDeclaration declared{typeid(AutomationEditorSettings), "AutomationEditorSettings"};

void AutomationEditorSettings::Load(const IniFile& ini)
{
    ToolShapeExpanded = ini.GetBool(Section, "ToolShapeExpanded", true);
    ToolSnapExpanded = ini.GetBool(Section, "ToolSnapExpanded", true);
    ToolViewExpanded = ini.GetBool(Section, "ToolViewExpanded", true);
    // Limits a hand-edited or damaged value to 0..8: 12 loads as 8 and -1 as 0.
    SnapGrid = std::clamp(ini.GetInt(Section, "SnapGrid", 4), 0, 8);
    SnapTickEnabled = ini.GetBool(Section, "SnapTickEnabled", true);
    // The key differs from the field name. Save writes the same key, and changing it on one side
    // would lose the stored choice.
    SnapValueEnabled = ini.GetBool(Section, "SnapParamValueEnabled", true);
    FollowMode = ini.GetBool(Section, "FollowMode", false);
}

void AutomationEditorSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "ToolShapeExpanded", ToolShapeExpanded);
    ini.SetBool(Section, "ToolSnapExpanded", ToolSnapExpanded);
    ini.SetBool(Section, "ToolViewExpanded", ToolViewExpanded);
    // Written as it stands; the range is enforced on the next Load.
    ini.SetInt(Section, "SnapGrid", SnapGrid);
    ini.SetBool(Section, "SnapTickEnabled", SnapTickEnabled);
    ini.SetBool(Section, "SnapParamValueEnabled", SnapValueEnabled);
    ini.SetBool(Section, "FollowMode", FollowMode);
}

} // namespace ostra
