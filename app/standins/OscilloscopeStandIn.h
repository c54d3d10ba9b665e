#pragma once
// Stand-in for the oscilloscope display until it is built: the type the
// application routes between its players, of which none is ever made, so
// every path runs as it does without an oscilloscope.
#include <memory>
#include <span>

#include "engine/players/IOscilloscope.h"

namespace ostra {

class OscilloscopeRenderer : public IOscilloscope {
public:
    void Start() {}
    void Stop() {}
    void AddSamples(AlignedAudioBuffer*, bool, int32_t) override {}
    std::span<const float> GetGeometry(double& lastClipTime) const
    {
        lastClipTime = -1000.0;
        return {};
    }
};

inline std::unique_ptr<OscilloscopeRenderer> CreateOscilloscopeRenderer() { return nullptr; }

} // namespace ostra
