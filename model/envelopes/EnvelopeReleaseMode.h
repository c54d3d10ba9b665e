#pragma once
// When an instrument's envelopes enter their release.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct EnvelopeReleaseMode {
    static constexpr int32_t OnNoteEnd = 0;
    static constexpr int32_t OnManualRelease = 1;
    static constexpr int32_t Count = 2;
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
