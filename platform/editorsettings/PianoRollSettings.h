#pragma once
// The settings of the piano roll, kept in the "PianoRoll" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class PianoRollSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "PianoRoll";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool ToolSnapExpanded = true;
    bool ToolEditExpanded = true;
    bool ToolParamExpanded = true;
    bool ToolViewExpanded = true;
    int32_t SnapGrid = 4;
    bool SnapTickEnabled = true;
    bool SnapParamValueEnabled = true;
    int32_t NoteCreateMode = 0;
    bool FollowMode = false;
};

} // namespace ostra
