#pragma once
// The decoded PCM of one channel of a sample's source and target data, kept
// until the sample, either version or the channel asked for changes, so
// waveforms are drawn without decoding every frame. Each array carries its
// min/max pyramid, built once with it, for the waveform's column bands.
#include <cstdint>
#include <optional>
#include <vector>

#include "editors/frame/PcmMinMaxPyramid.h"
#include "editors/frame/SampleWaveformBands.h"

namespace ostra {

class Sample;

class SamplePcmDataCache {
public:
    SamplePcmDataCache() = default;
    // The pyramids point into the arrays, so a copy would point into the original.
    SamplePcmDataCache(const SamplePcmDataCache&) = delete;
    SamplePcmDataCache& operator=(const SamplePcmDataCache&) = delete;

    void ConditionalUpdate(const Sample& sample, int32_t channel);

    const std::vector<float>* SourcePcmData() const { return cachedSourcePcmData ? &*cachedSourcePcmData : nullptr; }
    const std::vector<float>* TargetPcmData() const { return cachedTargetPcmData ? &*cachedTargetPcmData : nullptr; }
    const PcmMinMaxPyramid& SourcePyramid() const { return sourcePyramid; }
    const PcmMinMaxPyramid& TargetPyramid() const { return targetPyramid; }
    // The bands last drawn from each array; dropped with the array.
    SampleWaveformBands& SourceBands() { return sourceBands; }
    SampleWaveformBands& TargetBands() { return targetBands; }
    // Makes the next waveform find every band anew, as after a change of view.
    void ForgetWaveformBands()
    {
        sourceBands.Clear();
        targetBands.Clear();
    }
    int32_t CachedSampleId() const { return cachedSampleId; }
    // How many arrays were decoded so far; tells a redraw from a rebuild.
    int32_t Builds() const { return builds; }

private:
    void Drop();

    int32_t cachedSampleId = -1;
    int32_t cachedSourceVersion = 0;
    int32_t cachedTargetVersion = 0;
    // The channel argument each array was decoded for (-1 is the mono mix).
    int32_t cachedSourceChannel = 0;
    int32_t cachedTargetChannel = 0;
    std::optional<std::vector<float>> cachedSourcePcmData;
    std::optional<std::vector<float>> cachedTargetPcmData;
    PcmMinMaxPyramid sourcePyramid;
    PcmMinMaxPyramid targetPyramid;
    SampleWaveformBands sourceBands;
    SampleWaveformBands targetBands;
    int32_t builds = 0;
};

} // namespace ostra
