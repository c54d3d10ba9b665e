#pragma once
// Whether an envelope restarts with every note or runs in step with the song.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct EnvelopeMode {
    static constexpr int32_t Trigger = 0;
    static constexpr int32_t Sync = 1;
    static constexpr int32_t Count = 2;
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
