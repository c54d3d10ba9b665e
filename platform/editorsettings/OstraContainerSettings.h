#pragma once
// The settings of the main container's splitter positions (-1: not placed yet), kept in the "OstraContainer" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class OstraContainerSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "OstraContainer";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    int32_t VerticalSplitterPos = -1;
    int32_t HorizontalSplitterPos = -1;
};

} // namespace ostra
