/*
 * Loads and saves the two splitter positions of the main container.
 */
#include "platform/editorsettings/OstraContainerSettings.h"

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

static const EditorSettingsDeclaration declared{typeid(OstraContainerSettings), "OstraContainerSettings"};

void OstraContainerSettings::Load(const IniFile& ini)
{
    // The fallback of -1 keeps a missing key distinct from a stored position of 0. Other values
    // are taken without a range check.
    VerticalSplitterPos = ini.GetInt(Section, "VerticalSplitterPos", -1);
    HorizontalSplitterPos = ini.GetInt(Section, "HorizontalSplitterPos", -1);
}

void OstraContainerSettings::Save(IniFile& ini) const
{
    ini.SetInt(Section, "VerticalSplitterPos", VerticalSplitterPos);
    ini.SetInt(Section, "HorizontalSplitterPos", HorizontalSplitterPos);
}

} // namespace ostra
