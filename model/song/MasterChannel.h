#pragma once
#include "model/song/EffectChannel.h"

namespace ostra {

class AutomationTrack;

// The song's output bus and the holder of its tempo and final high-pass
// filter.
class MasterChannel : public EffectChannel {
public:
    MasterChannel() = default;
    MasterChannel(Song* song, int32_t id);
    static constexpr HashName Type{"Master"};
    HashName TypeName() const override { return Type; }
    std::string IconName() const override { return "MasterChannel"; }
    ParameterSet& Parameters() const override;
    static void BuildParameterTable();

    // Stored as given; the ranges live in the parameter table.
    float Bpm() const { return bpm_; }
    void SetBpm(float bpm) { bpm_ = bpm; }
    float FinalHighPassFilterFreq() const { return finalHighPassFreq_; }
    void SetFinalHighPassFilterFreq(float freq) { finalHighPassFreq_ = freq; }
    // The automation track of the tempo, or none.
    AutomationTrack* BpmTrack() const;

protected:
    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    float bpm_ = 120.0f;
    float finalHighPassFreq_ = 3.0f;
};

} // namespace ostra
