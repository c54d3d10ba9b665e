#pragma once
#include "model/song/Channel.h"

namespace ostra {

class SampleTrack;

// A channel that plays samples from its sample tracks.
class SampleChannel : public Channel {
public:
    SampleChannel() = default;
    SampleChannel(Song* song, int32_t id, std::string name);
    static constexpr HashName Type{"Sample"};
    HashName TypeName() const override { return Type; }
    std::string IconName() const override { return "GeneratorSample"; }
    ParameterSet& Parameters() const override;
    static void BuildParameterTable();

    SampleTrack* CreateSampleTrack();
};

} // namespace ostra
