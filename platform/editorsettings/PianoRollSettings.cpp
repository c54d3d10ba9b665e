/*
 * Moves the piano roll's panel, snap, note creation and follow settings between the object's
 * fields and its section of the settings file.
 */
#include "platform/editorsettings/PianoRollSettings.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

// Runs its constructor at static initialisation, which ties the type to its name.
static const EditorSettingsDeclaration declared{typeid(PianoRollSettings), "PianoRollSettings"};

void PianoRollSettings::Load(const IniFile& ini)
{
    ToolSnapExpanded = ini.GetBool(Section, "ToolSnapExpanded", true);
    ToolEditExpanded = ini.GetBool(Section, "ToolEditExpanded", true);
    ToolParamExpanded = ini.GetBool(Section, "ToolParamExpanded", true);
    ToolViewExpanded = ini.GetBool(Section, "ToolViewExpanded", true);
    // A stored grid outside 0..8 is pulled to the nearer end, so 20 loads as 8.
    SnapGrid = std::clamp(ini.GetInt(Section, "SnapGrid", 4), 0, 8);
    SnapTickEnabled = ini.GetBool(Section, "SnapTickEnabled", true);
    SnapParamValueEnabled = ini.GetBool(Section, "SnapParamValueEnabled", true);
    // Only modes 0 and 1 can come out of a load; a stored 5 becomes 1, not the default 0.
    NoteCreateMode = std::clamp(ini.GetInt(Section, "NoteCreateMode", 0), 0, 1);
    FollowMode = ini.GetBool(Section, "FollowMode", false);
}

// Writes the fields unchecked; the limits on SnapGrid and NoteCreateMode apply only in Load.
void PianoRollSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "ToolSnapExpanded", ToolSnapExpanded);
    ini.SetBool(Section, "ToolEditExpanded", ToolEditExpanded);
    ini.SetBool(Section, "ToolParamExpanded", ToolParamExpanded);
    ini.SetBool(Section, "ToolViewExpanded", ToolViewExpanded);
    ini.SetInt(Section, "SnapGrid", SnapGrid);
    ini.SetBool(Section, "SnapTickEnabled", SnapTickEnabled);
    ini.SetBool(Section, "SnapParamValueEnabled", SnapParamValueEnabled);
    ini.SetInt(Section, "NoteCreateMode", NoteCreateMode);
    ini.SetBool(Section, "FollowMode", FollowMode);
}

} // namespace ostra
