#pragma once
// The noise channel's modes: the long white-noise sequence and the two
// short, metallic-sounding ones.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct NesNoiseMode {
    static constexpr int32_t Normal = 0;
    static constexpr int32_t MetallicLong = 1;
    static constexpr int32_t MetallicShort = 2;
    static constexpr int32_t Count = 3;

    // Defined beside the texts' table, so that a user of the names links it.
    static LocalizedString LocalizedNames[Count];
    static LocalizedString LocalizedShortNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
