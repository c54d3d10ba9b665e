#pragma once
// The settings of the sequence envelope editor, kept in the "SequenceEnvelopEditor" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class SequenceEnvelopeEditorSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "SequenceEnvelopEditor";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool ToolShapeExpanded = true;
    bool ToolSnapExpanded = true;
    bool ToolTimeExpanded = true;
    bool ToolPaintExpanded = true;
    bool ToolDynamicsExpanded = true;
    bool ToolDisplayExpanded = true;
    bool SnapY = false;
};

} // namespace ostra
