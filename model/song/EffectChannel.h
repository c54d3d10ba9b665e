#pragma once
#include "model/song/Channel.h"

namespace ostra {

// A bus that only processes what other channels send into it.
class EffectChannel : public Channel {
public:
    using Channel::Channel;
    static constexpr HashName Type{"EffectChain"};
    HashName TypeName() const override { return Type; }
    std::string IconName() const override { return "EffectChain"; }
    ParameterSet& Parameters() const override;
    static void BuildParameterTable();
};

} // namespace ostra
