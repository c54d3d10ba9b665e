#pragma once
// The settings of the curve envelope editor, kept in the "CurveEnvelopEditor" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class CurveEnvelopeEditorSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "CurveEnvelopEditor";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool ToolShapeExpanded = true;
    bool ToolSnapExpanded = true;
    bool ToolTimeExpanded = true;
    bool ToolPaintExpanded = true;
    bool ToolDynamicsExpanded = true;
    bool SnapX = false;
    bool SnapY = false;
};

} // namespace ostra
