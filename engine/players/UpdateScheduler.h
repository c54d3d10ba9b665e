#pragma once
// Spreads model updates over audio frames: with an update ratio N/D of the
// audio-frame rate, an update frame comes every D/N audio frames and covers
// the audio frames since the previous one. The product frame x N is 64-bit:
// in 32 bits it overflows after about 24 minutes at ratios like 997/1500.
#include <cstdint>

#include "platform/Rational.h"

namespace ostra {

class UpdateScheduler {
public:
    void Reset(Rational ratio, int32_t sampleRate);

    // Audio frames covered when this frame is an update frame, else 0. The
    // first call returns the whole first update period at once.
    int32_t GetNumFramesToAdvance();

    Rational Ratio() const { return ratio_; }
    int32_t FrameNumber() const { return frameNumber; }
    int32_t FrequencyCounter() const { return frequencyCounter; }

private:
    Rational ratio_{1, 1};
    bool fastPath_ = true;
    int32_t frameNumber = 0;
    int32_t frequencyCounter = 0;
    int32_t lastUpdateFrame = 0;
};

} // namespace ostra
