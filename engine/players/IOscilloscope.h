#pragma once
// What an audio player hands the oscilloscope display: every rendered
// frame, once. The oscilloscope takes its own reference on a buffer it keeps.
#include <cstdint>

namespace ostra {

class AlignedAudioBuffer;

class IOscilloscope {
public:
    virtual ~IOscilloscope() = default;
    virtual void AddSamples(AlignedAudioBuffer* samples, bool clipped, int32_t triggerSample) = 0;
};

} // namespace ostra
