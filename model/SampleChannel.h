#pragma once
#include "model/Channel.h"

namespace ostra {

// A channel that plays samples directly.
class SampleChannel : public Channel {
public:
    using Channel::Channel;
    static constexpr HashName Type{"Sample"};
    HashName TypeName() const override { return Type; }
};

} // namespace ostra
