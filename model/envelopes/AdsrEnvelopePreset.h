/*
 * Lists the ADSR preset names in a fixed order, beside a localized name array of the same length,
 * and turns a name hash into its position.
 */
#pragma once
// The named starting shapes of an ADSR envelope.
#include <cstdint>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct AdsrEnvelopePreset {
    static constexpr int32_t Count = 6;
    static constexpr HashName Lead{"Lead"};
    static constexpr HashName Bell{"Bell"};
    static constexpr HashName Piano{"Piano"};
    static constexpr HashName Pad{"Pad"};
    static constexpr HashName Sequence{"Sequence"};
    static constexpr HashName Custom{"Custom"};
    static constexpr HashName Names[Count] = {Lead, Bell, Piano, Pad, Sequence, Custom};
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;

    // Searches Names from the front; the hash of Piano gives 2, an unknown hash -1.
    static int32_t GetIndexForName(int32_t hash);
};

} // namespace ostra
