/*
 * Moves the curve envelope editor's panel and snap settings between the object's fields and its
 * section of the settings file.
 */
#include "platform/editorsettings/CurveEnvelopeEditorSettings.h"

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

// Links the type to its name through a constructor that runs at static initialisation, without a
// call from this code.
static const EditorSettingsDeclaration declared{typeid(CurveEnvelopeEditorSettings), "CurveEnvelopeEditorSettings"};

void CurveEnvelopeEditorSettings::Load(const IniFile& ini)
{
    ToolShapeExpanded = ini.GetBool(Section, "ToolShapeExpanded", true);
    ToolSnapExpanded = ini.GetBool(Section, "ToolSnapExpanded", true);
    ToolTimeExpanded = ini.GetBool(Section, "ToolTimeExpanded", true);
    ToolPaintExpanded = ini.GetBool(Section, "ToolPaintExpanded", true);
    ToolDynamicsExpanded = ini.GetBool(Section, "ToolDynamicsExpanded", true);
    // Both snaps start off, while the panels above start expanded.
    SnapX = ini.GetBool(Section, "SnapX", false);
    SnapY = ini.GetBool(Section, "SnapY", false);
}

// Each key must match the one in Load, or the setting falls back to its default on the next start.
void CurveEnvelopeEditorSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "ToolShapeExpanded", ToolShapeExpanded);
    ini.SetBool(Section, "ToolSnapExpanded", ToolSnapExpanded);
    ini.SetBool(Section, "ToolTimeExpanded", ToolTimeExpanded);
    ini.SetBool(Section, "ToolPaintExpanded", ToolPaintExpanded);
    ini.SetBool(Section, "ToolDynamicsExpanded", ToolDynamicsExpanded);
    ini.SetBool(Section, "SnapX", SnapX);
    ini.SetBool(Section, "SnapY", SnapY);
}

} // namespace ostra
