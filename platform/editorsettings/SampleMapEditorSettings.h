#pragma once
// The settings of the sample-map editor, kept in the "SampleMapEditor" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class SampleMapEditorSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "SampleMapEditor";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool ToolSampleExpanded = true;
    bool ToolEntryExpanded = true;
};

} // namespace ostra
