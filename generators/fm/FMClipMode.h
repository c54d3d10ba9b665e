#pragma once
// What the FM voice clips: nothing, each carrier's output, or the sum.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct FMClipMode {
    static constexpr int32_t None = 0;
    static constexpr int32_t EachCarrier = 1;
    static constexpr int32_t FinalResult = 2;
    static constexpr int32_t Count = 3;

    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
