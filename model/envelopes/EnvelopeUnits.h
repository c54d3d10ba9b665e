#pragma once
// The unit of a curve envelope's duration.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct EnvelopeUnits {
    static constexpr int32_t QuarterNote = 0;
    static constexpr int32_t Seconds = 1;
    static constexpr int32_t Phase = 2;
    // The units offered where the phase unit is not allowed.
    static constexpr int32_t CountNoPhase = 2;
    static constexpr int32_t Count = 3;
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
