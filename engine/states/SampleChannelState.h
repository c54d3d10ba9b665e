#pragma once
// The state of a sample channel: holds its sample track states and
// releases its notes at their end. Notes reach it only through TriggerNote.
#include <memory>
#include <vector>

#include "engine/states/SampleTrackState.h"
#include "engine/states/SynthChannelState.h"

namespace ostra {

class SampleChannel;

class SampleChannelState : public SynthChannelState {
public:
    SampleChannelState(BasePlayer* player, SampleChannel* channel);

    void CheckForUserModifications(const AdvanceContext& context) override;
    using SynthChannelState::CheckForUserModifications;
    void ValidateIntegrity() override {}
    void Advance(const AdvanceContext& context) override;

    const std::vector<std::unique_ptr<SampleTrackState>>& SampleTrackStates() const { return sampleTrackState; }

private:
    std::vector<std::unique_ptr<SampleTrackState>> sampleTrackState;
};

} // namespace ostra
