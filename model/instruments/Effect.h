#pragma once
// One stage of a channel's effect chain. Every effect kind derives from it
// and is created through the EffectType table.
#include <cstdint>
#include <string>

#include "model/base/HashName.h"
#include "model/parameters/ParameterController.h"

namespace ostra {

class Channel;

class Effect : public ParameterController {
public:
    // For loading: Serialize fills everything.
    Effect() = default;
    // A new effect of `channel`, with a new parameters player version.
    Effect(ostra::Channel* channel, int32_t id);

    ostra::Channel* Channel() const { return channel_; }
    // Position in the channel's chain, -1 when the channel does not hold it.
    int32_t IndexInChannel() const;
    Color ParameterColor() const override;
    std::string IconName() const;
    const std::string& LocalizedTypeName() const;

    virtual HashName TypeName() const = 0;
    virtual int32_t NativeType() const;

    void SerializePreParameterValues(ProjectBuffer& buffer) override;

private:
    ostra::Channel* channel_ = nullptr;
};

} // namespace ostra
