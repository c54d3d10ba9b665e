#pragma once
// The settings of the automation editor, kept in the "AutomationEditor" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class AutomationEditorSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "AutomationEditor";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool ToolShapeExpanded = true;
    bool ToolSnapExpanded = true;
    bool ToolViewExpanded = true;
    int32_t SnapGrid = 4;
    bool SnapTickEnabled = true;
    bool SnapValueEnabled = true;
    bool FollowMode = false;
};

} // namespace ostra
