#pragma once
// The built-in formulas of the expression generator, and Custom for a
// formula the user changed.
#include <cstdint>
#include <string>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct ExpressionGeneratorPreset {
    struct PresetData {
        std::string Expression;
        // 0 means 32.
        int32_t PeriodBits = 0;
        int32_t VarX = 0;
        int32_t Octave = 0;
    };

    static constexpr int32_t Count = 14;

    static constexpr HashName Saw{"Saw"};
    static constexpr HashName Ramp{"Ramp"};
    static constexpr HashName Triangle{"Triangle"};
    static constexpr HashName Pulse25{"Pulse25"};
    static constexpr HashName Pulse50{"Pulse50"};
    static constexpr HashName PulseVar{"PulseVar"};
    static constexpr HashName Sine{"Sine"};
    static constexpr HashName Noise{"Noise"};
    static constexpr HashName Bytebeat1{"Bytebeat1"};
    static constexpr HashName Bytebeat2{"Bytebeat2"};
    static constexpr HashName Bytebeat3{"Bytebeat3"};
    static constexpr HashName Bytebeat4{"Bytebeat4"};
    static constexpr HashName Bytebeat5{"Bytebeat5"};
    static constexpr HashName Custom{"Custom"};

    static constexpr HashName Names[Count] = {Saw,       Ramp,      Triangle,  Pulse25,   Pulse50,
                                              PulseVar,  Sine,      Noise,     Bytebeat1, Bytebeat2,
                                              Bytebeat3, Bytebeat4, Bytebeat5, Custom};
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
    // In the order of Names; the Custom entry is empty.
    static const PresetData PresetDatas[Count];

    // The position of `hash` in Names, -1 when it names no preset.
    static int32_t GetIndexForName(int32_t hash);
    // The data of a hash of Names; any other hash gives the empty entry.
    static const PresetData& GetPresetDataForName(int32_t hash);
};

} // namespace ostra
