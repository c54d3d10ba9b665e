#pragma once
// How a generator combines with the generators below it in the stack.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct GeneratorBlendMode {
    static constexpr int32_t Add = 0;
    static constexpr int32_t Mix = 1;
    static constexpr int32_t Count = 2;
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
