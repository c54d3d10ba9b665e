#pragma once
// What a snap grid's resolution is a fraction of.
#include <cstdint>

#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct SnapUnit {
    static constexpr int32_t Beat = 0;
    static constexpr int32_t QuarterNote = 1;
    static constexpr int32_t Bar = 2;
    static constexpr int32_t Count = 3;

    static inline LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
