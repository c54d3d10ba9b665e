#pragma once
// The settings of the sample editor, kept in the "SampleEditor" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class SampleEditorSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "SampleEditor";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool ToolSampleExpanded = true;
    bool ToolSourceExpanded = true;
    bool ToolTargetExpanded = true;
};

} // namespace ostra
