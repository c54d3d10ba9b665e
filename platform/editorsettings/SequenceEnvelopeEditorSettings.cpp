/*
 * Reads and writes the envelope editor's panel flags and its SnapY switch as booleans of one ini
 * section. Load and Save list the same keys, so a new setting needs a line in both.
 */
#include "platform/editorsettings/SequenceEnvelopeEditorSettings.h"

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

static const EditorSettingsDeclaration declared{typeid(SequenceEnvelopeEditorSettings), "SequenceEnvelopeEditorSettings"};

void SequenceEnvelopeEditorSettings::Load(const IniFile& ini)
{
    // Section holds its own literal, not the class name, and changing that text would leave values
    // saved under the old one unread.
    ToolShapeExpanded = ini.GetBool(Section, "ToolShapeExpanded", true);
    ToolSnapExpanded = ini.GetBool(Section, "ToolSnapExpanded", true);
    ToolTimeExpanded = ini.GetBool(Section, "ToolTimeExpanded", true);
    ToolPaintExpanded = ini.GetBool(Section, "ToolPaintExpanded", true);
    ToolDynamicsExpanded = ini.GetBool(Section, "ToolDynamicsExpanded", true);
    ToolDisplayExpanded = ini.GetBool(Section, "ToolDisplayExpanded", true);
    // Unlike the panel flags above, this falls back to false, as its initializer does.
    SnapY = ini.GetBool(Section, "SnapY", false);
}

void SequenceEnvelopeEditorSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "ToolShapeExpanded", ToolShapeExpanded);
    ini.SetBool(Section, "ToolSnapExpanded", ToolSnapExpanded);
    ini.SetBool(Section, "ToolTimeExpanded", ToolTimeExpanded);
    ini.SetBool(Section, "ToolPaintExpanded", ToolPaintExpanded);
    ini.SetBool(Section, "ToolDynamicsExpanded", ToolDynamicsExpanded);
    ini.SetBool(Section, "ToolDisplayExpanded", ToolDisplayExpanded);
    ini.SetBool(Section, "SnapY", SnapY);
}

} // namespace ostra
