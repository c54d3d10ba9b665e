/*
 * Keeps two sequencer view switches across sessions by reading and writing them under matching
 * keys.
 */
#include "platform/editorsettings/SequencerSettings.h"

#include "platform/IniFile.h"
#include "platform/settings/EditorSettingsRegistry.h"

namespace ostra {

static const EditorSettingsDeclaration declared{typeid(SequencerSettings), "SequencerSettings"};

void SequencerSettings::Load(const IniFile& ini)
{
    // Both switches start off, here as in the member initializers, so a missing key turns nothing
    // on.
    FollowMode = ini.GetBool(Section, "FollowMode", false);
    ShowMixerView = ini.GetBool(Section, "ShowMixerView", false);
}

void SequencerSettings::Save(IniFile& ini) const
{
    ini.SetBool(Section, "FollowMode", FollowMode);
    ini.SetBool(Section, "ShowMixerView", ShowMixerView);
}

} // namespace ostra
