#pragma once
// How the delay routes its echoes between the two sides.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct DelayMode {
    static constexpr int32_t Normal = 0;
    static constexpr int32_t Cross = 1;
    static constexpr int32_t PingPing = 2;
    static constexpr int32_t Count = 3;
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
