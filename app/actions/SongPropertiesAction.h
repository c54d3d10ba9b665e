#pragma once
// A song's length and time signature in one small dialog at the pointer.
#include <functional>

#include "app/ParameterActionBase.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Song;

class SongPropertiesAction : public ParameterActionBase {
public:
    static inline LocalizedString Title;
    static inline LocalizedString LengthLabel;
    static inline LocalizedString TimeSignatureUpperLabel;
    static inline LocalizedString TimeSignatureLowerLabel;
    static inline LocalizedString LengthTooltip;
    static inline LocalizedString TimeSignatureTooltip;
    static const LocalizedTexts Texts;

    // The longest song the dialog offers when the song's parameters give no
    // range of their own.
    static constexpr int32_t MaxLengthInBars = 1000;

    using ParameterActionBase::ParameterActionBase;

    void ExecuteAsync(std::function<void()> callback) override;

    // The dialog for the song; the callback runs on OK, changed or not.
    static void ShowDialog(ControlWindow& window, Song& song, std::function<void()> callback);
};

} // namespace ostra
