#pragma once
// Which precedence rules a formula follows: those of C++, or the
// alternative convention of other formula players.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct ExpressionOperatorPrecedence {
    static constexpr int32_t Cpp = 0;
    static constexpr int32_t Caustic = 1;
    static constexpr int32_t Count = 2;

    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
