/*
 * Loads and saves which tool panels of the ADSR envelope editor are expanded and whether its Y
 * snap is on.
 */
#include "platform/editorsettings/AdsrEnvelopeEditorSettings.h"

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

// Nothing below uses this object; its constructor does the work when static objects are
// initialised.
static const EditorSettingsDeclaration declared{typeid(AdsrEnvelopeEditorSettings), "AdsrEnvelopeEditorSettings"};

// The fallbacks equal the header's initial values, so an empty section loads as a fresh object.
void AdsrEnvelopeEditorSettings::Load(const IniFile& ini)
{
    ToolShapeExpanded = ini.GetBool(Section, "ToolShapeExpanded", true);
    ToolAdsrExpanded = ini.GetBool(Section, "ToolAdsrExpanded", true);
    ToolSnapExpanded = ini.GetBool(Section, "ToolSnapExpanded", true);
    ToolDynamicsExpanded = ini.GetBool(Section, "ToolDynamicsExpanded", true);
    SnapY = ini.GetBool(Section, "SnapY", false);
}

void AdsrEnvelopeEditorSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "ToolShapeExpanded", ToolShapeExpanded);
    ini.SetBool(Section, "ToolAdsrExpanded", ToolAdsrExpanded);
    ini.SetBool(Section, "ToolSnapExpanded", ToolSnapExpanded);
    ini.SetBool(Section, "ToolDynamicsExpanded", ToolDynamicsExpanded);
    ini.SetBool(Section, "SnapY", SnapY);
}

} // namespace ostra
