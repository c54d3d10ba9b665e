#pragma once
// The decoded PCM of one channel of a sample's source and target data, kept
// until the sample or either version changes, so waveforms are drawn without
// decoding every frame.
#include <cstdint>
#include <optional>
#include <vector>

namespace ostra {

class Sample;

class SamplePcmDataCache {
public:
    void ConditionalUpdate(const Sample& sample, int32_t channel);

    const std::vector<float>* SourcePcmData() const { return cachedSourcePcmData ? &*cachedSourcePcmData : nullptr; }
    const std::vector<float>* TargetPcmData() const { return cachedTargetPcmData ? &*cachedTargetPcmData : nullptr; }
    int32_t CachedSampleId() const { return cachedSampleId; }

private:
    int32_t cachedSampleId = -1;
    int32_t cachedSourceVersion = 0;
    int32_t cachedTargetVersion = 0;
    std::optional<std::vector<float>> cachedSourcePcmData;
    std::optional<std::vector<float>> cachedTargetPcmData;
};

} // namespace ostra
