#pragma once
// How the pan effect moves the sound: balance attenuates one side, pan
// moves the stereo image.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct PanModeType {
    static constexpr int32_t Balance = 0;
    static constexpr int32_t Pan = 1;
    static constexpr int32_t Count = 2;
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
