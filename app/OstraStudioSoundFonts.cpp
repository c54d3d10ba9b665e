// The presets the project's sound-font generators use: a notice when one is
// missing, and the list the sound-font manager keeps loaded.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/OstraStudio.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "platform/Platform.h"
#include "soundfont/SoundFontManager.h"

namespace ostra {

namespace {

constexpr const char* kSoundFontHelpUrl = "https://ostrastudio.org/help/soundfonts";

} // namespace

void OstraStudio::ConditionalShowSoundFontWarning()
{
    if (!project)
        return;
    for (const auto& instrument : project->Instruments())
        for (const auto& generator : instrument->Generators()) {
            // The cast gives null for generators of other kinds, which have no preset to miss.
            const auto* soundFont = dynamic_cast<const SoundFontGenerator*>(generator.get());
            if (soundFont && !soundFont->Preset()) {
                DisplayNotification(MissingSoundFontToast, ToastExtraLongDuration | ToastKeepExisting | ToastShake,
                                    [] { Platform::OpenUrl(kSoundFontHelpUrl); });
                // One notice stands for the whole project: with three presets missing, the search
                // ends at the first.
                return;
            }
        }
}

// Rebuilds the manager's list from the whole project between Begin and End, instead of tracking
// single changes. Without a project the manager is not touched.
void OstraStudio::UpdateLoadedSoundFontPresets()
{
    if (!project)
        return;
    SoundFontManager& manager = SoundFontManager::Instance();
    manager.BeginUpdateReferencedPresets();
    std::vector<const SoundFontPreset*> added;
    for (const auto& instrument : project->Instruments())
        for (const auto& generator : instrument->Generators()) {
            const auto* soundFont = dynamic_cast<const SoundFontGenerator*>(generator.get());
            // A generator whose preset is missing adds nothing here;
            // ConditionalShowSoundFontWarning is what reports it.
            if (!soundFont || !soundFont->Preset())
                continue;
            // Presets are compared by address, so two generators sharing one preset object add it
            // once. The raw pointers serve only this comparison and are gone when the method
            // returns.
            if (std::find(added.begin(), added.end(), soundFont->Preset().get()) != added.end())
                continue;
            added.push_back(soundFont->Preset().get());
            manager.AddReferencedPreset(soundFont->Preset());
        }
    // Also reached when no preset was found, so that the update is closed with an empty list.
    manager.EndUpdateReferencedPresets();
}

} // namespace ostra
