#pragma once
// The settings of the wave-table-set editor, kept in the "WaveTableSetEditor" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class WaveTableSetEditorSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "WaveTableSetEditor";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool ToolSetExpanded = true;
    bool ToolPaintExpanded = true;
    bool ToolTable0Expanded = true;
    bool ToolTable0ResampleExpanded = true;
};

} // namespace ostra
