#pragma once
// The 16 playback rates of the DMC channel (NTSC), slowest first, and their
// list labels.
#include <array>
#include <cstdint>
#include <string>

#include "generators/samples/Dpcm1BitSampleData.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct NesDpcmSampleRate {
    static constexpr int32_t Count = 16;
    static constexpr int32_t Fastest = Count - 1;
    // The CPU clock (1789772.7 Hz) over the DMC period of each rate index;
    // the 1-bit sample data keeps the one table.
    static constexpr const std::array<float, Count>& Frequencies = Dpcm1BitSampleData::Frequencies;

    static inline LocalizedString HzLabel;
    static const LocalizedTexts Texts;

    // "33143.9 Hz (+0.0 Semi)": each rate with its offset in semitones from
    // the fastest. Built on first use, in the language active then.
    static const std::array<std::string, Count>& GetLocalizedFrequencyStrings();
    // The label of a rate index; an index outside the table gets the label
    // of the nearest rate.
    static const std::string& GetLocalizedFrequencyString(int32_t index);
};

} // namespace ostra
