#pragma once
// The channel kinds by their stored hash.
#include <memory>

#include "model/HashName.h"

namespace ostra {

class Channel;

struct ChannelType {
    static constexpr HashName Master{"Master"};
    static constexpr HashName EffectChain{"EffectChain"};
    static constexpr HashName Instrument{"Instrument"};
    static constexpr HashName Sample{"Sample"};

    // A new, empty channel of the kind, for loading; none for an unknown kind.
    static std::unique_ptr<Channel> CreateForName(HashName type);
};

} // namespace ostra
