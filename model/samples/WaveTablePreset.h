/*
 * Keeps the presets in one fixed order: a position in Names is the number the preset parameter
 * carries, and LocalizedNames runs parallel to it.
 */
#pragma once
// The built-in wave shapes a wave table can be filled with, in list order.
#include <array>
#include <cstdint>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class WaveTablePreset {
public:
    // Must equal the number of entries in Names; a new shape also needs its own branch in
    // FillWave.
    static constexpr int32_t Count = 11;
    static constexpr HashName Sine{"Sine"};
    static constexpr HashName Triangle{"Triangle"};
    static constexpr HashName SawUp{"SawUp"};
    static constexpr HashName SawDown{"SawDown"};
    static constexpr HashName Pulse50{"Pulse50"};
    static constexpr HashName Pulse25{"Pulse25"};
    static constexpr HashName PWM1{"PWM1"};
    static constexpr HashName PWM2{"PWM2"};
    static constexpr HashName PWM3{"PWM3"};
    static constexpr HashName PWM4{"PWM4"};
    // Stands for content that no shape formula made, such as waves cut from a sample;
    // SetFromPreset fills nothing for it.
    static constexpr HashName Custom{"Custom"};
    static constexpr std::array<HashName, Count> Names{Sine,    Triangle, SawUp, SawDown, Pulse50, Pulse25,
                                                       PWM1,    PWM2,     PWM3,  PWM4,    Custom};
    static inline LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;

    static int32_t GetIndexForName(HashName name);
};

} // namespace ostra
