#pragma once
// The sampler voice: float PCM samples chosen by key through its own sample
// map, with its own pan and one resonant filter.
#include <cstdint>
#include <memory>

#include "generators/effects/FilterType.h"
#include "generators/pcm/PcmGeneratorParameters.h"
#include "generators/pcm/PcmSampleMap.h"
#include "model/instruments/Generator.h"
#include "model/instruments/ISampleMapGenerator.h"

namespace ostra {

class PcmGenerator : public Generator, public ISampleMapGenerator {
public:
    // For loading: no envelope and no sample map until the file's arrive.
    PcmGenerator() = default;
    // A new sampler with an ADSR volume envelope and an empty sample map.
    PcmGenerator(ostra::Instrument* instrument, int32_t id);

    static PcmGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void ValidateIntegrity() override {}

    ostra::SampleMap* SampleMap() const override { return sampleMap_.get(); }
    float Pan() const override { return pan_; }
    // Clamps to -1..1.
    void SetPan(float value) override;
    // A FilterType name; a stored hash that names no filter is kept as it is.
    HashName FilterMode() const { return filterMode_; }
    void SetFilterMode(HashName value) { filterMode_ = value; }
    float FilterFrequency() const { return filterFreq_; }
    void SetFilterFrequency(float hertz) { filterFreq_ = hertz; }
    float FilterQ() const { return filterQ_; }
    void SetFilterQ(float value) { filterQ_ = value; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;
    // The controller's part, then the owned sample map.
    void Serialize(ProjectBuffer& buffer) override;

private:
    std::unique_ptr<PcmSampleMap> sampleMap_;
    float pan_ = 0.0f;
    HashName filterMode_ = FilterType::Nop;
    float filterFreq_ = 2000.0f;
    float filterQ_ = 1.0f;
};

} // namespace ostra
