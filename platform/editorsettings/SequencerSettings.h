#pragma once
// The settings of the sequencer, kept in the "Sequencer" section of the settings file.
#include <cstdint>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

class SequencerSettings : public CustomEditorSettings {
public:
    static constexpr const char* Section = "Sequencer";

    void Load(const IniFile& ini) override;
    void Save(IniFile& ini) const override;

    bool FollowMode = false;
    bool ShowMixerView = false;
};

} // namespace ostra
