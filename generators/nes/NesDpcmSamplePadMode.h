#pragma once
// How encoded DPCM data is brought to a length the DMC can play (16k + 1
// bytes): grown, cut, or ended there by the encoder itself.
#include <cstdint>

#include "generators/samples/Dpcm1BitSampleData.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct NesDpcmSamplePadMode {
    static constexpr int32_t Pad = 0;
    static constexpr int32_t Trim = 1;
    static constexpr int32_t Round = 2;
    static constexpr int32_t Count = 3;

    // Defined beside the texts' table, so that a user of the names links it.
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

// The sample format stores the same numbers.
static_assert(NesDpcmSamplePadMode::Pad == DpcmPadMode::Pad && NesDpcmSamplePadMode::Trim == DpcmPadMode::Trim &&
              NesDpcmSamplePadMode::Round == DpcmPadMode::Round);

} // namespace ostra
