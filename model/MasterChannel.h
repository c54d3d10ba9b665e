#pragma once
#include "model/EffectChannel.h"

namespace ostra {

class AutomationTrack;

// The song's output bus and the holder of its tempo. The tempo track does
// not exist yet: BpmTrack is always none so far.
class MasterChannel : public EffectChannel {
public:
    using EffectChannel::EffectChannel;
    static constexpr HashName Type{"Master"};
    HashName TypeName() const override { return Type; }

    float Bpm() const { return bpm_; }
    void SetBpm(float bpm) { bpm_ = bpm; }
    float FinalHighPassFilterFreq() const { return finalHighPassFreq_; }
    AutomationTrack* BpmTrack() const { return nullptr; }

protected:
    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    float bpm_ = 120.0f;
    float finalHighPassFreq_ = 3.0f;
};

} // namespace ostra
