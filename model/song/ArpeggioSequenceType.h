#pragma once
// The order in which an instrument channel's arpeggio walks its notes.
#include <cstdint>

#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct ArpeggioSequenceType {
    static constexpr int32_t Up = 0;
    static constexpr int32_t Down = 1;
    static constexpr int32_t UpDown = 2;
    static constexpr int32_t DownUp = 3;
    static constexpr int32_t Count = 4;
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

// Whether an arpeggio's rate is a fraction of a quarter note or a divider
// of the project's update rate.
struct ArpeggionFrequencyUnit {
    static constexpr int32_t QuarterNotes = 0;
    static constexpr int32_t ProjectUpdateRate = 1;
    static constexpr int32_t Count = 2;
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
