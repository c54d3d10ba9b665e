#pragma once
// The settings of the sample-data kinds that the sample editor shows: one
// set per kind and side (source data "Input", target data "Output").
#include <cstdint>
#include <functional>

#include "model/base/HashName.h"
#include "model/parameters/ParameterSet.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class SampleData;

class SampleDataParameters {
public:
    static constexpr HashName SampleRate{"SampleRate"};
    static constexpr HashName Mono{"Mono"};
    static constexpr HashName DacInitialValue{"DacInitialValue"};
    static constexpr HashName ReverseBits{"ReverseBits"};
    static constexpr HashName PadMode{"PadMode"};

    static inline LocalizedString SampleRateLabel, SampleRateTooltip, MonoLabel, MonoTooltip, DacInitialValueLabel,
        DacInitialValueTooltip, ReverseBitsLabel, ReverseBitsTooltip, PadModeLabel, PadModeTooltip;
    static inline LocalizedString PadModeNames[3];
    static const LocalizedTexts Texts;

    // Eight hexadecimal digits of the format's hash, then "Input" or "Output".
    static int32_t SetId(HashName format, bool input);

    // Builds a kind's set for one side once; the set lives for the process.
    static ParameterSet& Build(HashName format, bool input, const std::function<void(ParameterSet&)>& fill);

    // A float sample-rate entry reading and writing the data's rate.
    static ParameterInfo& AddSampleRate(ParameterSet& set, float defaultRate, float minRate, float maxRate,
                                        bool editable, std::function<void(SampleData&, float)> store);
};

} // namespace ostra
