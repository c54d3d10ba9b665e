#pragma once
// Plays one single-cycle wave of 16-bit values, stepping through it at the
// generator's frequency. Values map from the range min..max onto -1..1. The
// wave is copied when it arrives, since the caller's buffer lives only for
// the call. Without interpolation each value is held, like wave RAM on a
// chip, and the edges are band-limited.
#include <array>
#include <cstdint>

#include "generators/BandLimitedOscillator.h"

namespace oc {

class WaveTableGenerator final : public BandLimitedOscillator {
public:
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 256;

    explicit WaveTableGenerator(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;
    bool SetPointer(uint32_t id, const void* data) override;
    bool Get(uint32_t id, float& out) const override;

private:
    void Draw(int n, double increment) override;
    void BuildEdges();
    double LevelOf(int index) const;
    double InterpolatedAt(double phase) const;

    std::array<int16_t, kMaxSize> wave_{};
    int size_ = 32;     // values per wave, as last announced
    int dataSize_ = 0;  // values held; 0 = no wave
    float minValue_ = 0.0f, maxValue_ = 255.0f;
    bool interpolate_ = false;
};

} // namespace oc
