#pragma once
// The channel kinds that the user can add, in the order of the UI lists.
// The sample kind has a stored hash but no row: it is made only by code
// that asks for it, yet files holding it must load.
#include <array>
#include <memory>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Channel;

struct ChannelType {
    using Factory = std::unique_ptr<Channel> (*)();

    static constexpr HashName Master{"Master"};
    static constexpr HashName Instrument{"Instrument"};
    static constexpr HashName EffectChain{"EffectChain"};
    static constexpr HashName Sample{"Sample"};
    static constexpr std::array<HashName, 3> Names{Master, Instrument, EffectChain};
    static const std::array<Factory, 3> Types;
    static constexpr std::array<const char*, 3> LargeIcons{nullptr, "ChannelTypeInstrument", "ChannelTypeEffectChain"};
    static inline LocalizedString LocalizedNames[3];
    static inline LocalizedString LocalizedDescriptions[3];
    static const LocalizedTexts Texts;

    // Row lookups: the sample kind is not a row.
    static int GetIndexForName(HashName type);
    // Throws std::out_of_range for a hash without a row.
    static Factory GetTypeForName(HashName type);
    static const std::string& GetLocalizedNameForName(HashName type);

    // A new, empty channel of any kind the program saves (the sample kind
    // included), for loading; none for an unknown kind.
    static std::unique_ptr<Channel> CreateForName(HashName type);
};

} // namespace ostra
