#pragma once
// The sound font of a sound-font generator: a menu of the loaded fonts and
// a file dialog, and on right click a way back to the built-in font.
// Choosing a font also repairs the other generators whose font was missing.
#include <string>

#include "app/ParameterActionBase.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class SoundFontGenerator;

class OpenSoundFontAction : public ParameterActionBase {
public:
    static inline LocalizedString ResetDefaultSoundFont;
    static inline LocalizedString NumOtherGeneratorsFixedToast;
    static const LocalizedTexts Texts;
    static constexpr const char* Icon = "FolderOpen";

    using ParameterActionBase::ParameterActionBase;

    void ExecuteAsync(std::function<void()> callback) override;
    void ExecuteContextMenu() override;

    // One undo step on the generator's instrument; the number of other
    // generators that had lost their font and play again.
    static int SetSoundFont(SoundFontGenerator& generator, const std::string& uri, const std::string& fileName);
    static void ResetBuiltInSoundFont(SoundFontGenerator& generator);
};

} // namespace ostra
