#pragma once
// The filter shapes, named by hash so that stored projects keep their
// filter whatever the order of the list.
#include <cstdint>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct FilterType {
    static constexpr int32_t Count = 5;

    // No filtering.
    static constexpr HashName Nop{"Nop"};
    static constexpr HashName Lowpass{"Lowpass"};
    static constexpr HashName Highpass{"Highpass"};
    static constexpr HashName Bandpass{"Bandpass"};
    static constexpr HashName Notch{"Notch"};

    static constexpr HashName Names[Count] = {Nop, Lowpass, Highpass, Bandpass, Notch};
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;

    // The position of `hash` in Names, -1 when it names no filter.
    static int32_t GetIndexForName(int32_t hash);
};

} // namespace ostra
