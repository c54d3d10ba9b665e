#pragma once
// The settings of the ADSR envelope editor, kept in the "AdsrEnvelopEditor" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class AdsrEnvelopeEditorSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "AdsrEnvelopEditor";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool ToolShapeExpanded = true;
    bool ToolAdsrExpanded = true;
    bool ToolSnapExpanded = true;
    bool ToolDynamicsExpanded = true;
    bool SnapY = false;
};

} // namespace ostra
