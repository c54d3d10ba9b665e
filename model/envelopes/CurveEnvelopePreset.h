/*
 * Presets are known by the hash of their name, and the tables here turn such a name into a list
 * position and a display text. One master list holds each shape once, while two family lists pick
 * from it in their own order. A position therefore means something only together with the list it
 * came from.
 */
#pragma once
// The named starting shapes of curve and sequence envelopes, in two
// families: the general shapes and the FM operator shapes.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct CurveEnvelopePreset {
    // Seven general shapes, seven FM shapes and the shared Custom make 15. A new shape changes
    // this count, AllNames and the list of its family together.
    static constexpr int32_t Count = 15;
    // Both families have the same length, seven shapes plus Custom, so one array type serves the
    // localized names of either.
    static constexpr int32_t FamilyCount = 8;

    static constexpr HashName Sine{"Sine"};
    static constexpr HashName SineCenter{"SineCenter"};
    static constexpr HashName Triangle{"Triangle"};
    static constexpr HashName SawUp{"SawUp"};
    static constexpr HashName SawDown{"SawDown"};
    static constexpr HashName Square50{"Square50"};
    static constexpr HashName Square25{"Square25"};
    static constexpr HashName FMSine{"FMSine"};
    static constexpr HashName FMSineClamp{"FMSineClamp"};
    static constexpr HashName FMSineAbs{"FMSineAbs"};
    static constexpr HashName FMSineHalfAbs{"FMSineHalfAbs"};
    static constexpr HashName FMSine2x{"FMSine2x"};
    static constexpr HashName FMSineAbs2x{"FMSineAbs2x"};
    static constexpr HashName FMSquare50{"FMSquare50"};
    static constexpr HashName Custom{"Custom"};

    // Custom is at position 14 here but at position 7 in both family lists, so an index must not
    // be carried from one list to another.
    static constexpr HashName AllNames[Count] = {
        Sine,        SineCenter, Triangle,      SawUp,    SawDown,     Square50,   Square25, FMSine,
        FMSineClamp, FMSineAbs,  FMSineHalfAbs, FMSine2x, FMSineAbs2x, FMSquare50, Custom};
    static constexpr HashName DefaultPresetNames[FamilyCount] = {Sine,    SineCenter, Triangle, SawUp,
                                                                 SawDown, Square50,   Square25, Custom};
    static constexpr HashName FMPresetNames[FamilyCount] = {FMSine,   FMSineClamp, FMSineAbs,  FMSineHalfAbs,
                                                            FMSine2x, FMSineAbs2x, FMSquare50, Custom};

    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
    // The localized names in the order of each family's list, rebuilt by
    // BuildLocalizedNamesForFamily.
    static std::array<std::string, FamilyCount> LocalizedDefaultPresetNames;
    static std::array<std::string, FamilyCount> LocalizeFMPresetNames;

    static std::span<const HashName> GetPresetNamesForFamily(int32_t family);
    static int32_t GetIndexForName(int32_t hash);
    // The same hash can give different results per family: FMSine is at position 0 of the FM list
    // and is not in the general list at all.
    static int32_t GetFamilyIndexForName(int32_t hash, int32_t family);
    // Builds the family's names on first use.
    static const std::array<std::string, FamilyCount>& GetLocalizedNamesForFamily(int32_t family);
    static const std::array<std::string, FamilyCount>& BuildLocalizedNamesForFamily(int32_t family);
};

} // namespace ostra
